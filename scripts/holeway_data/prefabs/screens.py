"""The level's screens as prefabs under assets/prefabs/ and their pictures under assets/ui/:

    Screens      the menu (MenuUI) over the four below; each level's overlay canvas holds one
                 (with the level label and its restart button, restart_button, beside it)
    CoinsCounter the saved coins, top right
    PauseMenu    the pause button (top left) and the pause panel: Resume, Restart, My levels (the
                 players' own levels and the editor) and Settings, whose button fades in the
                 sound and vibration toggles
    WinScreen    "Level complete!", three star slots that pop in one by one, "Next level"
    LoseScreen   "Level failed", "Try again"

Everything is laid out in the overlay's canvas units (1280 x 720 reference, matched half by
width, half by height). The narrowest canvas of the screens we aim at (a 19.5:9 phone, either
way up) is 652 units across, so a panel is at most 560 units wide and 556 high, and the top row
(pause button, level label, coins) fits in 652 units. The end and pause screens cover the whole
canvas with a dimmed backdrop that takes every touch, so nothing under them is dug by mistake.
"""
import math

from .. import ui
from ..drawing import arc, capsule, cover, inside, over, star, unit_square
from ..ui import SAFE_AREA, STRETCH, WHITE, at, image, rect

WRITER = "scripts/make-screens-prefabs"

# Colours: the dark slate of the level label, and the buttons' own.
SLATE = [0.1, 0.12, 0.18, 0.72]
PANEL = [0.13, 0.16, 0.26, 1]  # opaque: nothing under a panel shows through it
DIM = [0.02, 0.03, 0.06, 0.6]
GOLD = [1.0, 0.84, 0.3, 1]
GREEN = [0.2, 0.7, 0.36, 1]
BLUE = [0.24, 0.46, 0.86, 1]
ORANGE = [0.93, 0.5, 0.18, 1]
GREY = [0.32, 0.36, 0.48, 1]
TOGGLE = [0.24, 0.28, 0.4, 0]  # the toggles' backgrounds start clear: the panel opens closed

MARGIN = 20        # from the screen's edges
TOP = 24           # the top row's distance from the top edge, as the level label's
ROW = 72           # the top row's height
FADE = 0.25        # seconds of the end screens' fades
WAIT_BEFORE_STARS = 0.35
WAIT_DELAY_STARS = 0.3
STAR_DURATION = 0.45


# --- pictures -------------------------------------------------------------------------------

def star_distance(x, y):
    """The star of the win screen in the unit square, one point up."""
    return star(x, y, 0.5, 0.48, 0.46, 0.2)


def star_pixel(x, y, px):
    """An earned star: gold, lighter at the top, a warm dark rim and a shine."""
    d = star_distance(x, y) - 0.025
    c = over((0, 0, 0, 0), (0.5, 0.26, 0.04), cover(d, px))
    k = max(0.0, min(1.0, (y - 0.1) / 0.8))
    fill = (1.0, 0.62 + 0.3 * k, 0.1 + 0.35 * k)
    c = over(c, fill, cover(d + 0.045, px))
    shine = capsule(x, y, 0.4, 0.66, 0.46, 0.74, 0.03)
    return over(c, (1.0, 0.98, 0.85), 0.8 * cover(shine, px) * cover(d + 0.05, px))


def slot_pixel(x, y, px):
    """An empty slot: the star's outline sunk into the panel."""
    d = star_distance(x, y) - 0.025
    c = over((0, 0, 0, 0), (0.05, 0.06, 0.1), cover(d, px))
    return over(c, (0.27, 0.31, 0.43), cover(d + 0.04, px))


def flash_pixel(x, y, px):
    """The flash over a star: its shape in white, a little larger and soft at the edge."""
    d = star_distance(x, y) - 0.03
    return (1.0, 1.0, 1.0, max(0.0, min(1.0, 0.5 - d / (px * 6))))


def glow_pixel(x, y, px):
    """The light behind an earned star."""
    r = math.hypot(x - 0.5, y - 0.5) / 0.5
    a = max(0.0, 1.0 - r) ** 1.6
    return (1.0, 0.9, 0.45, 0.75 * a)


def pause_pixel(x, y, px):
    d = min(capsule(x, y, 0.36, 0.28, 0.36, 0.72, 0.075), capsule(x, y, 0.64, 0.28, 0.64, 0.72, 0.075))
    return (1.0, 1.0, 1.0, cover(d, px))


def gear_pixel(x, y, px):
    """A gear of eight teeth round a hole."""
    dx, dy = x - 0.5, y - 0.5
    r, a = math.hypot(dx, dy), math.atan2(dy, dx)
    tooth = 0.5 + 0.5 * math.cos(8 * a)
    outer = 0.3 + 0.08 * max(0.0, min(1.0, (tooth - 0.35) * 3))
    d = max(r - outer, 0.12 - r)
    return (1.0, 1.0, 1.0, cover(d, px))


def speaker(x, y):
    """A loudspeaker on the left half: a box and its cone."""
    box = max(abs(x - 0.24) - 0.07, abs(y - 0.5) - 0.1)
    # The cone: widening from the box to the right.
    t = (x - 0.3) / 0.18
    half = 0.1 + 0.14 * max(0.0, min(1.0, t))
    cone = max(abs(y - 0.5) - half, 0.3 - x, x - 0.48)
    return min(box, cone)


def sound_on_pixel(x, y, px):
    d = speaker(x, y)
    for radius in (0.12, 0.24):
        r = math.hypot(x - 0.5, y - 0.5)
        arc = max(abs(r - radius) - 0.03, -(x - 0.53), abs(y - 0.5) - radius * 0.8)
        d = min(d, arc)
    return (1.0, 1.0, 1.0, cover(d, px))


def sound_off_pixel(x, y, px):
    c = over((0, 0, 0, 0), (1, 1, 1), cover(speaker(x, y), px))
    cross = min(capsule(x, y, 0.6, 0.4, 0.8, 0.6, 0.04), capsule(x, y, 0.6, 0.6, 0.8, 0.4, 0.04))
    return over(c, (1.0, 0.42, 0.36), cover(cross, px))


def phone(x, y):
    """A phone's outline in the middle."""
    body = max(abs(x - 0.5) - 0.13, abs(y - 0.5) - 0.24) - 0.03
    screen = max(abs(x - 0.5) - 0.08, abs(y - 0.52) - 0.16)
    return max(body, -screen)


def vibration_on_pixel(x, y, px):
    d = phone(x, y)
    for side in (-1, 1):
        for k, reach in ((0, 0.23), (1, 0.31)):
            bx = 0.5 + side * reach
            d = min(d, capsule(x, y, bx, 0.5 - 0.09 + 0.03 * k, bx, 0.5 + 0.09 - 0.03 * k, 0.025))
    return (1.0, 1.0, 1.0, cover(d, px))


def vibration_off_pixel(x, y, px):
    c = over((0, 0, 0, 0), (1, 1, 1), cover(phone(x, y), px))
    slash = capsule(x, y, 0.24, 0.2, 0.76, 0.8, 0.045)
    c = over(c, (0.13, 0.16, 0.26), cover(slash - 0.035, px))
    return over(c, (1.0, 0.42, 0.36), cover(slash, px))


def restart_pixel(x, y, px):
    """A circular arrow: an open ring whose head, at the top, points clockwise into the gap."""
    cx, cy, r, end = 0.5, 0.47, 0.25, math.radians(100)
    d = arc(x, y, cx, cy, r, 100, 385, 0.055)
    ex, ey = cx + r * math.cos(end), cy + r * math.sin(end)
    tx, ty = math.sin(end), -math.cos(end)  # clockwise along the ring
    nx, ny = math.cos(end), math.sin(end)   # out of the ring
    head = [(ex + tx * 0.17, ey + ty * 0.17), (ex + nx * 0.14, ey + ny * 0.14), (ex - nx * 0.14, ey - ny * 0.14)]
    edge = min(capsule(x, y, *head[k], *head[(k + 1) % 3], 0.0) for k in range(3))
    d = min(d, -edge if inside(x, y, head) else edge)
    return (1.0, 1.0, 1.0, cover(d, px))


def coin_pixel(x, y, px):
    r = math.hypot(x - 0.5, y - 0.5)
    c = over((0, 0, 0, 0), (0.6, 0.36, 0.04), cover(r - 0.46, px))
    c = over(c, (1.0, 0.78, 0.22), cover(r - 0.4, px))
    c = over(c, (0.86, 0.58, 0.1), cover(abs(r - 0.3) - 0.025, px))
    mark = capsule(x, y, 0.5, 0.38, 0.5, 0.62, 0.05)
    return over(c, (1.0, 0.93, 0.6), cover(mark, px))


PICTURES = {
    "star.png": (256, star_pixel), "star-slot.png": (256, slot_pixel), "star-flash.png": (256, flash_pixel),
    "star-glow.png": (128, glow_pixel), "icon-pause.png": (128, pause_pixel),
    "icon-settings.png": (128, gear_pixel), "icon-sound-on.png": (128, sound_on_pixel),
    "icon-sound-off.png": (128, sound_off_pixel), "icon-vibration-on.png": (128, vibration_on_pixel),
    "icon-vibration-off.png": (128, vibration_off_pixel), "icon-coin.png": (128, coin_pixel),
    "icon-restart.png": (128, restart_pixel),
}


# --- objects --------------------------------------------------------------------------------

def text(words, size, color=WHITE):
    return ui.text(words, size, color, alignment="MiddleCenter")


def calls(*bindings):
    """Button click bindings: (target id, component type, operation)."""
    return [{"target": {"ref": target}, "type": kind, "operation": operation} for target, kind, operation in bindings]


def button(ident, place, color, label, bindings, corner=26, font=40, icon=None, label_id=None):
    """A rounded button with a label (and an icon on its left); `label_id` names the label for
    code that changes its words."""
    children = []
    if icon:
        children.append({"name": "Icon", "components": [at((0, 0.5), (20, 0), (56, 56), (0, 0.5)),
                                                         image(WHITE, icon)]})
    if label:
        inset = 76 if icon else 0
        children.append({"name": "Label", "components": [rect((0, 0), (1, 1), (inset / 2, 0), (-inset, 0)),
                                                          text(label, font)]} | ({"id": label_id} if label_id else {}))
    return {"id": ident, "name": ident[0].upper() + ident[1:],
            "components": [place, image(color, None, corner, touch=True),
                           {"type": "Button", "fields": {"targetGraphic": {"ref": ident}, "onClick": calls(*bindings)}}],
            "children": children}


def backdrop():
    """The dim over the whole canvas; it takes every touch."""
    return {"name": "Backdrop", "components": [STRETCH, image(DIM, touch=True)]}


def panel(size, children):
    return {"name": "Panel", "components": [at((0.5, 0.5), (0, 0), size), image(PANEL, None, 36, touch=True)],
            "children": children}


def title(words, y, width, size=54, color=GOLD):
    return {"name": "Title", "components": [at((0.5, 1), (0, y), (width - 40, 70), (0.5, 1)), text(words, size, color)]}


def screen(ident, component, size, children):
    """An end screen: closed (inactive, clear) until the menu opens it."""
    return {"id": ident, "name": ident, "active": False,
            "components": [STRETCH, {"type": "CanvasGroup", "fields": {"alpha": 0}},
                           {"type": component, "fields": {"fadeTime": FADE}}],
            "children": [backdrop(), panel(size, children)]}


def star_slot(index):
    """Slot `index` of the win screen: the middle one larger and higher. Its image shows the empty
    slot until the level earns it; the glow behind it shows when earned."""
    ident = "star%d" % index
    big = index == 1
    size = 150 if big else 124
    x = (index - 1) * 150
    y = 12 if big else -8
    grow = {"keys": [[0, 0, 0, 5], [0.6, 1.18, 0, 0], [1, 1, -0.8, 0]]}
    turn = {"keys": [[0, 1, 0, -1.5], [0.7, 0, 0, 0], [1, 0]]}
    flash = {"keys": [[0, 0, 0, 0], [0.45, 0.9, 0, 0], [1, 0, 0, 0]]}
    return {"id": ident, "name": "Star%d" % index,
            "components": [at((0.5, 0.5), (x, y), (size, size)),
                           {"type": "StarAnimation", "fields": {
                               "rectTransform": {"ref": ident}, "image": {"ref": ident + "Image"},
                               "starSprite": "ui/star.png", "starColor": WHITE,
                               "blinkImage": {"ref": ident + "Blink"}, "effect": {"ref": ident + "Glow"},
                               "sizeCurve": grow, "eulerCurve": turn, "alphaCurve": flash,
                               "maxEuler": -40 if index == 0 else (40 if index == 2 else 25),
                               "duration": STAR_DURATION}}],
            "children": [
                {"id": ident + "Glow", "name": "Glow", "active": False,
                 "components": [rect((0, 0), (1, 1), (0, 0), (size * 0.6, size * 0.6)), image(WHITE, "ui/star-glow.png")]},
                {"id": ident + "Image", "name": "Star%dImage" % index, "components": [STRETCH, image(WHITE, "ui/star-slot.png")]},
                {"id": ident + "Blink", "name": "Blink",
                 "components": [STRETCH, image([1, 1, 1, 0], "ui/star-flash.png")]},
            ]}


WIN_PANEL = (560, 470)


def win_screen():
    return screen("WinScreen", "WinUI", WIN_PANEL, [
        title("Level complete!", -34, WIN_PANEL[0]),
        {"name": "Stars", "components": [at((0.5, 0.5), (0, 26), (460, 170))],
         "children": [star_slot(i) for i in range(3)]},
        button("nextButton", at((0.5, 0), (0, 40), (340, 96), (0.5, 0)), GREEN, "Next level",
               [("WinScreen", "WinUI", "Hide")], label_id="nextLabel"),
    ]) | {"components": [STRETCH, {"type": "CanvasGroup", "fields": {"alpha": 0}},
                         {"type": "WinUI", "fields": {
                             "fadeTime": FADE, "starAnimations": [{"ref": "star%d" % i} for i in range(3)],
                             "waitBeforeStars": WAIT_BEFORE_STARS, "waitDelayStars": WAIT_DELAY_STARS,
                             "nextLabel": {"ref": "nextLabel"}}}]}


LOSE_PANEL = (560, 400)


def lose_screen():
    return screen("LoseScreen", "LoseUI", LOSE_PANEL, [
        title("Level failed", -34, LOSE_PANEL[0], color=[1.0, 0.55, 0.45, 1]),
        {"name": "Reason", "components": [at((0.5, 0.5), (0, 26), (500, 90)),
                                          text("Nobody reached the helicopter.", 30, [0.86, 0.89, 0.96, 1])]},
        button("retryButton", at((0.5, 0), (0, 40), (340, 96), (0.5, 0)), ORANGE, "Try again",
               [("LoseScreen", "LoseUI", "Hide")]),
    ])


PAUSE_PANEL = (480, 556)
TOGGLE_SIZE = 88
PAUSE_KEY = 76     # the panel's buttons: four of them and the toggles' row fit its height
PAUSE_STEP = 88
PAUSE_FIRST = -100
SETTINGS_Y = PAUSE_FIRST + 3 * -PAUSE_STEP
TOGGLES_Y = SETTINGS_Y - PAUSE_STEP
CUSTOM_LEVELS_SCENE = "editor/levels.json"


def toggle(ident, icon_ident, sprite, x, bindings, children=(), active=True):
    return {"id": ident, "name": ident[0].upper() + ident[1:], "active": active,
            "components": [at((0.5, 1), (x, TOGGLES_Y), (TOGGLE_SIZE, TOGGLE_SIZE), (0.5, 1)),
                           image(TOGGLE, None, 26, touch=True),
                           {"type": "Button", "fields": {"targetGraphic": {"ref": ident}, "onClick": calls(*bindings)}}],
            "children": [{"id": icon_ident, "name": "Icon",
                          "components": [rect((0, 0), (1, 1), (0, 0), (-16, -16)), image([1, 1, 1, 0], sprite)]}]
            + list(children)}


def pause_menu():
    """The pause button, always there at the top left, and the panel it opens. The sound toggle
    sits under the vibration toggle's object, so closing the settings hides both."""
    sound = toggle("soundButton", "soundIcon", "ui/icon-sound-on.png", 0, [("PauseMenu", "SettingsUI", "OnSoundClick")])
    sound["components"][0] = at((0.5, 0.5), (-120, 0), (TOGGLE_SIZE, TOGGLE_SIZE))
    vibration = toggle("vibrationButton", "vibrationIcon", "ui/icon-vibration-on.png", 60,
                       [("PauseMenu", "SettingsUI", "OnVibrationClick")], children=[sound], active=False)
    def key(row):
        return at((0.5, 1), (0, PAUSE_FIRST - PAUSE_STEP * row), (360, PAUSE_KEY), (0.5, 1))
    settings = button("settingsButton", key(3), GREY, "Settings",
                      [("PauseMenu", "SettingsUI", "OnClickOnSettings")], icon="ui/icon-settings.png")
    paused = {"id": "paused", "name": "Paused", "active": False, "components": [STRETCH],
              "children": [backdrop(), panel(PAUSE_PANEL, [
                  title("Paused", -24, PAUSE_PANEL[0], color=WHITE),
                  button("resumeButton", key(0), GREEN, "Resume", [("PauseMenu", "PauseMenu", "Resume")]),
                  button("restartButton", key(1), BLUE, "Restart", [("PauseMenu", "PauseMenu", "Restart")]),
                  button("myLevelsButton", key(2), ORANGE, "My levels", [("PauseMenu", "PauseMenu", "OpenCustomLevels")]),
                  settings, vibration])]}
    pause_button = button("pauseButton", at((0, 1), (MARGIN, -TOP), (ROW, ROW), (0, 1)), SLATE, None,
                          [("PauseMenu", "PauseMenu", "Pause")], corner=22)
    pause_button["components"].append(SAFE_AREA)
    pause_button["children"] = [{"name": "Icon", "components": [rect((0, 0), (1, 1), (0, 0), (-20, -20)),
                                                                 image(WHITE, "ui/icon-pause.png")]}]
    return {"id": "PauseMenu", "name": "PauseMenu",
            "components": [STRETCH, {"type": "PauseMenu", "fields": {"panel": {"ref": "paused"},
                                                                      "customLevelsScene": CUSTOM_LEVELS_SCENE}},
                           {"type": "SettingsUI", "fields": {
                               "soundOn": "ui/icon-sound-on.png", "soundOff": "ui/icon-sound-off.png",
                               "vibrationOn": "ui/icon-vibration-on.png", "vibrationOff": "ui/icon-vibration-off.png",
                               "soundButton": {"ref": "soundButton"}, "vibrationButton": {"ref": "vibrationButton"},
                               "settings": {"ref": "settingsButton"}, "sound": {"ref": "soundIcon"},
                               "vibration": {"ref": "vibrationIcon"}}}],
            "children": [pause_button, paused]}


RESTART = 64  # the level label's own restart button, square, at its right end
RESTART_MARGIN = (ROW - RESTART) / 2  # round it inside the label


def restart_button(target):
    """The one-tap restart at the right end of the level label (the overlay of each level puts it
    there): a blue key with a circular arrow, bound to the LevelUI on object `target`. It sits at
    the far side of the label from the pause button, so a thumb going for one never hits the
    other."""
    b = button("levelRestart", at((1, 0.5), (-RESTART_MARGIN, 0), (RESTART, RESTART), (1, 0.5)), BLUE, None,
               [(target, "LevelUI", "Restart")], corner=18)
    b["children"] = [{"name": "Icon", "components": [rect((0, 0), (1, 1), (0, 0), (-14, -14)),
                                                     image(WHITE, "ui/icon-restart.png")]}]
    return b


COINS = (150, ROW)


def coins_counter():
    return {"id": "CoinsCounter", "name": "CoinsCounter",
            "components": [at((1, 1), (-MARGIN, -TOP), COINS, (1, 1)), image(SLATE, None, 22),
                           {"type": "CoinsForm", "fields": {"coinsCount": {"ref": "coinsText"}}}, SAFE_AREA],
            # Picked-up coins fly to the icon's centre, its pivot (CoinMove finds it by its tag).
            "children": [{"name": "Coin", "tag": "CoinUI",
                          "components": [at((0, 0.5), (37, 0), (50, 50), (0.5, 0.5)), image(WHITE, "ui/icon-coin.png")]},
                         {"id": "coinsText", "name": "Count",
                          "components": [rect((0, 0), (1, 1), (31, 0), (-74, 0)), text("0", 38)]}]}


def screens():
    """The whole set, as each level's canvas holds it: the menu on the root."""
    return {"id": "Screens", "name": "Screens",
            "components": [STRETCH, {"type": "MenuUI", "fields": {"winUI": {"ref": "win"}, "loseUI": {"ref": "lose"}}}],
            "children": [{"id": "coins", "prefab": "CoinsCounter"}, {"id": "pause", "prefab": "PauseMenu"},
                         {"id": "win", "prefab": "WinScreen"}, {"id": "lose", "prefab": "LoseScreen"}]}


def generate(tree):
    for name, (size, pixel) in PICTURES.items():
        tree.write_png("assets/ui/" + name, size, size, unit_square(size, size, pixel))
    for name, comment, document in (
            ("CoinsCounter", "The saved coins, top right", coins_counter()),
            ("PauseMenu", "The pause button and the pause panel with its settings toggles", pause_menu()),
            ("WinScreen", "The win screen: three star slots and the next level's button", win_screen()),
            ("LoseScreen", "The lose screen and its retry button", lose_screen()),
            ("Screens", "The level's menu over its screens, placed in each level's canvas", screens())):
        tree.write_json("assets/prefabs/%s.json" % name, "%s (made by %s)." % (comment, WRITER), document)
