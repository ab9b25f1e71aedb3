"""The pieces every level generator builds its scenes from: ground blocks, the scene's managers,
the camera rig, the start gate and squad, the arena, the finish helicopter and the overlays.

Used by the campaign (campaign.py) and the story test level (test_levels/story.py). Positions
are world units; levels run along +x on the plane z = 0, the floor of a block is its top face.
"""
import math

from ..prefabs import hazards
from ..prefabs import screens as screen_prefabs
# The campaign and the story level build from at, ball, block and stair too, through this module.
from ..scene import at, ball, block, stair  # noqa: F401
from ..scene import GRASS, GRASS_DARK, SAND, SAND_WALL, basics, camera_fields, component, effects_manager, slab, volume
from ..ui import SAFE_AREA, canvas, rect

FACE_PLUS_X = [0, 90, 0]   # a figure's yaw looking along the run
FACE_MINUS_X = [0, -90, 0]


def pool(name, x0, x1, floor):
    """A pool of deadly water from x0 to x1 (4 wide) sunk into the floor at `floor`, on its bed."""
    return [{"prefab": "DeathGround", "name": name, "transform": {"position": [(x0 + x1) / 2, floor - 0.3, 0]}},
            slab(name + "Bed", x0, x1, floor - 2.5, floor - 1.8)]


def marker(id_, position):
    """An empty object whose position something reads."""
    return {"id": id_, "name": id_, "transform": {"position": position}}


def detector(id_, position, size, mask=("Player",)):
    """A trigger box on the "Detector" layer whose detector relays the listed layers."""
    return volume(id_, id_, "Detector", position, size, mask)


def managers(fight_distance, finish_distance, level_type="Common", touch_span=(0, 0, 200, 100)):
    """Sky, game controller (with the watcher that ends a stuck level and the coin collector), dig
    controller, effects, the squad's books and the touch catcher.
    The dig controller casts from the camera of the rig (id "camera"); the overlay's menu passes
    a win's stars on to its win screen."""
    game = {"levelType": level_type}
    objects = basics(game=game, effects=effects_manager(templates=True),
                     books={"maxDToNotFight": fight_distance, "maxDToNotFinish": finish_distance}, catcher=touch_span)
    # Beside the controller: a squad that stands for good ends the level in about three seconds.
    controller = next(o for o in objects if o["name"] == "GameC")
    controller["components"].append(component("StuckSquadWatcher", {"stillTime": 2.5, "stillRadius": 0.75, "restSpeed": 0.2}))
    # And the coins picked up go into the save, each flying to the counter.
    controller["components"].append(component("CoinCollector", {"flyerTemplate": {"prefab": "CoinFlyer"}}))
    return objects


def camera_rig(follow, rig_position, normal, fight, smooth=3.0):
    """The camera rig following squad member `follow`, its camera (id "camera") a child at the
    normal pose. `normal` and `fight` are (local position, local Euler angles, field of view)."""
    (npos, neuler, nfov), (fpos, feuler, ffov) = normal, fight
    return {"id": "cameraRig", "name": "CameraRig", "transform": {"position": rig_position},
            "components": [{"type": "CameraController", "fields": {
                "playerCharacter": {"ref": follow}, "cameraT": {"ref": "camera"}, "cam": {"ref": "camera"},
                "smoothPlayerFollow": smooth, "fightModeChangeTime": 0.8, "tryGetNewCooldown": 0.3,
                "blockTimeOnTeleport": 1.5,
                "normalCameraPos": npos, "normalCameraEuler": neuler, "normalFieldOfView": nfov,
                "fightCameraPos": fpos, "fightCameraEuler": feuler, "fightFieldOfView": ffov,
                "fightCameraEulerCurve": "easeInOut", "fightCameraPosCurve": "easeInOut"}}],
            "children": [{"id": "camera", "name": "Main Camera",
                          "transform": {"position": npos, "rotation": neuler},
                          "components": [component("Camera", camera_fields(nfov))]}]}


def camera_zone(name, x0, x1, y0, y1, fixed_y=None, offset_x=0.0, offset_y=0.0):
    """A volume that, when a squad member enters it, sets the rig's rules: x follows with
    `offset_x`; y fixed at `fixed_y` (or follows with `offset_y`); z follows."""
    zone = {"type": "CameraZone", "fields": {"OffsetX": offset_x, "OffsetY": offset_y}}
    if fixed_y is not None:
        zone["fields"].update({"NeedFixedY": True, "PositionY": fixed_y})
    o = detector(name, [(x0 + x1) / 2, (y0 + y1) / 2, 0], [x1 - x0, y1 - y0, 3])
    o["components"].append(zone)
    return o


def gate(x, floor):
    """The start gate: a brick wall standing on the floor at x; a tap on it releases the squad."""
    return {"prefab": "StartGate", "name": "StartGate", "transform": {"position": [x, floor + 1.2, 0]}}


def squad(count, x, floor, spacing=0.7, prefix="Player"):
    """`count` squad members in a file ending at x, waiting at the start and looking ahead."""
    return [{"prefab": "PlayerCharacter", "id": "%s%d" % (prefix, i + 1), "name": "%s%d" % (prefix, i + 1),
             "transform": {"position": [x - spacing * i, floor + 0.02, 0], "rotation": FACE_PLUS_X}}
            for i in range(count)]


def arena(x0, x1, floor, enemies, wait_x, cam_point, spacing=0.8, places=4):
    """The fight arena over the floor from x0 to x1: its volume, the squad's waiting points in a
    file ending at wait_x, the camera's fight target `cam_point` (x, y) and the enemies standing
    at the given x, looking back at the squad."""
    offsets = [[-spacing * i, 0, 0] for i in range(places)]
    return {"id": "fightZone", "name": "FightZone", "transform": {"position": [(x0 + x1) / 2, floor, 0]},
            "components": [{"type": "FightZone", "fields": {
                "triggerDetector": {"ref": "fightVolume"}, "waitPointBases": {"ref": "fightWaitBase"},
                "offsets": offsets, "CamPoint": {"ref": "fightCamPoint"}}}],
            "children": [
                detector("fightVolume", [x0 - (x0 + x1) / 2 + 0.5, 1.0, 0], [1.0, 2.0, 3]),
                marker("fightWaitBase", [wait_x - (x0 + x1) / 2, 0.02, 0]),
                marker("fightCamPoint", [cam_point[0] - (x0 + x1) / 2, cam_point[1] - floor, 0]),
            ] + [{"prefab": "EnemyCharacter", "name": "Enemy%d" % (i + 1),
                  "transform": {"position": [ex - (x0 + x1) / 2, 0.02, 0], "rotation": FACE_MINUS_X}}
                 for i, ex in enumerate(enemies)]}


def helicopter(x, floor):
    """The finish helicopter hovering over the floor at x, its rope down to the floor."""
    return {"prefab": "Helicopter", "id": "helicopter", "name": "Helicopter", "transform": {"position": [x, floor, 0]}}


def fight_hud():
    """The fight HUD (the prefab brings its own canvas), hidden until a fight starts."""
    return {"prefab": "FightUI", "name": "FightUI"}


def panel(name, anchor, position, size, color, radius, text, font, text_color, pivot):
    return {"name": name + "Panel", "components": [
        rect(anchor, anchor, position, size, pivot),
        {"type": "Image", "fields": {"color": color, "cornerRadius": radius, "raycastTarget": False}}, SAFE_AREA],
        "children": [{"name": name + "Text", "components": [
            rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5]),
            {"type": "Text", "fields": {"text": text, "fontSize": font, "color": text_color, "raycastTarget": False}}]}]}


# The win screen inside the overlay's screens.


def screens():
    """The level's screens (scripts/make-screens-prefabs): pause button and panel, coins, and the
    win and lose screens with the menu that opens them. They cover the rest, so they come last."""
    return [{"id": "screens", "prefab": "Screens"}]


def overlay(title, hint, hand=None):
    """The level's overlay: its title on top (the level label, which shows the level's number,
    with the one-tap restart button at its right end), a hint line at the bottom in a pill that
    grows to hold it (its graphics gone once the level ends), when `hand` gives ((x, y) canvas
    units from the centre, world point) the animated hand showing where to press and drag down
    (it stands over the world point wherever the view shows it), and the screens over everything.
    It draws over the fight HUD, so a pause or an end screen covers that too. The label and the
    hint line are the HUD's bands an upright view keeps clear."""
    level_panel = panel("Level", [0.5, 1], [0, -24], [260, 72], [0.1, 0.12, 0.18, 0.72], 22, title, 40,
                        [1, 1, 1, 1], [0.5, 1])
    level_panel["id"] = "levelPanel"
    level_panel["children"][0]["id"] = "levelText"
    # The number on the left, the restart button at the right end.
    key = screen_prefabs.RESTART + screen_prefabs.RESTART_MARGIN
    level_panel["children"][0]["components"][0] = rect([0, 0], [1, 1], [-key / 2, 0], [-key, 0], [0.5, 0.5])
    level_panel["children"].append(screen_prefabs.restart_button("levelPanel"))
    level_panel["components"] += [{"type": "LevelUI", "fields": {"levelText": {"ref": "levelText"}}},
                                  {"type": "HudBand", "fields": {"atTop": True}}]
    hint_panel = panel("Hint", [0.5, 0], [0, 28], [460, 56], [1, 1, 1, 0.9], 28, hint, 28,
                       [0.16, 0.18, 0.24, 1], [0.5, 0])
    hint_panel["children"][0]["id"] = "hintText"
    hint_panel["children"][0]["components"][1]["fields"]["wrap"] = True
    hint_panel["components"] += [{"type": "TextPill", "fields": {"label": {"ref": "hintText"}, "maxWidth": 900,
                                                                 "edgeMargin": 24, "padding": [48, 20]}},
                                 {"type": "HudBand", "fields": {"atTop": False}}, {"type": "HideAtLevelEnd"}]
    children = [level_panel, hint_panel]
    children.insert(0, emoji_layer())  # under everything else on the overlay
    if hand:
        (hand_x, hand_y), point = hand
        children.append({"name": "TutorialHint", "components": [
            rect([0.5, 0.5], [0.5, 0.5], [hand_x, hand_y], [0, 0], [0.5, 0.5]),
            {"type": "TutorialCustomAnimation", "fields": {
                "sizerRT": {"ref": "hintSizer"}, "handImage": {"ref": "hintHand"}, "lineImage": {"ref": "hintLine"},
                "showHideTime": 0.4, "waitTime": 0.25, "fullLengthTime": 0.9, "fullLength": 110,
                "cam": {"ref": "camera"}, "worldPoint": list(point)}}],
            "children": [
                {"name": "Sizer", "id": "hintSizer", "transform": {"rotation": [0, 0, 180]}, "components": [
                    rect([0.5, 0.5], [0.5, 0.5], [0, 0], [24, 0], [0.5, 0])],
                 "children": [{"name": "Line", "id": "hintLine", "components": [
                     rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5]),
                     {"type": "Image", "fields": {"sprite": "ui/hint-line.png", "color": [1, 1, 1, 1],
                                                  "raycastTarget": False}}]}]},
                {"name": "Hand", "id": "hintHand", "components": [
                    rect([0.5, 0.5], [0.5, 0.5], [0, 6], [120, 150], [0.5, 1]),
                    {"type": "Image", "fields": {"sprite": "ui/hint-hand.png", "color": [1, 1, 1, 0],
                                                 "raycastTarget": False}}]}]})
    children += screens()
    return {"name": "Overlay", "layer": "UI", "components": [canvas(2)], "children": children}


EMOJI = {"startSprites": ["happy", "wink"], "rescueSprites": ["love", "happy"], "reachFightSprites": ["angry"],
         "reachFinishSprites": ["starry", "wink"], "deathSprites": ["scared", "sad"], "inactiveSprites": ["sleepy"]}
PHRASES = {"rescueTexts": ["Free at last!", "Thanks, friend!", "Wait for me!"],
           "reachFightTexts": ["Let's get them!", "Squad, charge!", "Fists up!"],
           "deathTexts": ["Noooo!", "Save the others!", "Oh no!"]}


def emoji_layer():
    """The squad's emoji (copies of the Emoji prefab, made by scripts/make-emoji-prefabs) over the
    whole overlay below the top bar, and the speech bubble above the hint line. Nothing in it
    catches touches, and all of it hides while the game is paused."""
    fields = {"cam": {"ref": "camera"}, "canvasRT": {"ref": "emojiLayer"}, "emojiTemplate": {"prefab": "Emoji"},
              "minEmojiDelay": 3.0, "inactiveTime": 7.0, "needEmojiOnStart": True,
              "phrazeRT": {"ref": "phrazeBubble"}, "phrazeLabel": {"ref": "phrazeLabel"},
              "minPhrazeDelay": 5.0, "fullPhrazeTime": 2.4, "maxEuler": 6.0,
              # Pops a little past full size, wobbles once, then shrinks away at the end.
              "sizeCurve": {"keys": [[0, 0], [0.08, 1.12], [0.16, 1], [0.86, 1], [1, 0]]},
              "eulerCurve": {"keys": [[0, 0], [0.08, 1], [0.16, -0.6], [0.24, 0.25], [0.32, 0], [1, 0]]},
              "alphaCurve": {"keys": [[0, 0], [0.1, 1], [0.86, 1], [1, 0]]},
              # No bubble rises into the top bar, the row of the level label.
              "hudRT": {"ref": "levelPanel"}}
    fields.update({k: ["ui/emoji-%s.png" % face for face in faces] for k, faces in EMOJI.items()})
    fields.update(PHRASES)
    bubble = {"id": "phrazeBubble", "name": "PhrazeBubble", "components": [
        rect([0.5, 0], [0.5, 0], [0, 132], [440, 64], [0.5, 0.5]),
        {"type": "Image", "fields": {"color": [0.12, 0.14, 0.22, 0.86], "cornerRadius": 30, "raycastTarget": False}}],
        "children": [{"id": "phrazeLabel", "name": "PhrazeText", "components": [
            rect([0, 0], [1, 1], [0, 0], [-24, 0], [0.5, 0.5]),
            {"type": "Text", "fields": {"text": "", "fontSize": 30, "color": [1, 1, 1, 0], "raycastTarget": False}}]}]}
    # The group's alpha hides the layer while the game is paused, so nothing shows through the panel.
    return {"id": "emojiLayer", "name": "Emoji", "components": [
        rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5]),
        {"type": "CanvasGroup", "fields": {"blocksRaycasts": False}},
        {"type": "EmojiManager", "fields": fields}], "children": [bubble]}


def tutorial(number, tip):
    """A level's tutorial: its own canvas with a tip card the controller hides when the level
    starts, and the number it records as passed when the level ends."""
    card = {"id": "tutorialTip", "name": "TutorialTip", "components": [
        rect([0.5, 0.5], [0.5, 0.5], [0, 120], [420, 64], [0.5, 0.5]),
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.85], "cornerRadius": 30, "raycastTarget": False}},
        {"type": "TutorialTip"}],
        "children": [{"name": "TutorialTipText", "components": [
            rect([0, 0], [1, 1], [0, 0], [-24, 0], [0.5, 0.5]),
            {"type": "Text", "fields": {"text": tip, "fontSize": 28, "color": [0.16, 0.18, 0.24, 1], "raycastTarget": False}}]}]}
    return {"name": "Tutorial", "layer": "UI", "components": [
        canvas(),
        {"type": "TutorialController", "fields": {"tutorialItems": [{"ref": "tutorialTip"}],
                                                  "currentTutorialNumber": number}}],
        "children": [card]}


def screen_point(camera, pitch, fov, point, screen=(1280, 720)):
    """Where a world point shows, in pixels from the bottom-left, for a camera at `camera`
    looking along +z, pitched down by `pitch` degrees, with a vertical field of view `fov`."""
    p, half = math.radians(pitch), math.tan(math.radians(fov) / 2)
    d = [point[i] - camera[i] for i in range(3)]
    forward = d[1] * -math.sin(p) + d[2] * math.cos(p)
    up = d[1] * math.cos(p) + d[2] * math.sin(p)
    w, h = screen
    return (round(w / 2 + d[0] / forward / (half * w / h) * w / 2), round(h / 2 + up / forward / half * h / 2))


def input_script(comment, strokes, screen=(1280, 720)):
    """An input script: `strokes` are (frames, held, pixel position) in play order."""
    lines = ["# " + comment, "screen %d %d" % screen]
    for frames, held, (x, y) in strokes:
        lines.append("%s%d %d %d" % ("%dx " % frames if frames > 1 else "", 1 if held else 0, x, y))
    return "\n".join(lines) + "\n"


# The themes: the sky's two colours, the ground's face, wall and strip colours; the level's
# `levelType` (GameC's, named as the theme) picks the matching dust.
THEMES = {
    "Common": (([0.36, 0.62, 0.93, 1], [0.86, 0.93, 0.99, 1]), (SAND, SAND_WALL, GRASS, GRASS_DARK)),
    "Night": (([0.05, 0.07, 0.2, 1], [0.25, 0.22, 0.45, 1]),
              ([0.36, 0.38, 0.52, 1], [0.24, 0.25, 0.36, 1], [0.55, 0.6, 0.85, 1], [0.4, 0.44, 0.66, 1])),
    "Bank": (([0.55, 0.78, 0.86, 1], [0.97, 0.93, 0.78, 1]),
             ([0.93, 0.84, 0.58, 1], [0.78, 0.66, 0.42, 1], [0.95, 0.95, 0.9, 1], [0.8, 0.8, 0.74, 1])),
    "Red": (([0.55, 0.18, 0.12, 1], [0.98, 0.66, 0.4, 1]),
            ([0.72, 0.32, 0.2, 1], [0.52, 0.22, 0.14, 1], [0.35, 0.18, 0.12, 1], [0.26, 0.13, 0.09, 1])),
    "Green": (([0.3, 0.6, 0.5, 1], [0.85, 0.98, 0.85, 1]),
              ([0.42, 0.33, 0.22, 1], [0.32, 0.25, 0.17, 1], [0.3, 0.75, 0.2, 1], [0.22, 0.58, 0.15, 1])),
}


def themed(objects, theme):
    """`objects` in the look of `theme`: its sky, its dust and the colours of every ground block."""
    (top, bottom), (face, wall, strip, strip_wall) = THEMES[theme]
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "SkyBackground":
                c["fields"].update({"topColor": top, "bottomColor": bottom})
            elif c["type"] == "GameC":
                c["fields"]["levelType"] = theme
            elif c["type"] == "Ground":
                for child, colors in zip(o["children"], ((face, strip), (wall, strip_wall))):
                    for cc in child["components"]:
                        if cc["type"] == "MeshRenderer":
                            cc["fields"].update({"color": colors[0], "stripColor": colors[1]})
    return objects


def star3(o):
    """`o` tagged as the level's third-star task: the third star is withheld while it is left."""
    o["tag"] = "Star3Content"
    return o


def start_hole(name, x, y, radius):
    """A hole the level starts with, punched before the first frame without dust."""
    return {"id": name, "name": name, "transform": {"position": [x, y, -1]},
            "components": [{"type": "SphereCollider", "fields": {"radius": radius, "isTrigger": True}},
                           {"type": "StartHallPoint", "fields": {"sphereCollider": {"ref": name}}}]}


LASER_BUTTON_DX = -1.6  # the laser prefab's button stands this far from its beam


def laser(name, x, floor, button=True):
    """A laser beam at x on the floor; without `button` it never switches off (the prefab's copy
    without its button, written into the level)."""
    if button:
        return at("Laser", x, floor, name)
    prefab = hazards.laser()
    prefab["children"] = [c for c in prefab["children"] if c.get("name") != "Button"]
    laser_fields = next(c for c in prefab["components"] if c["type"] == "Laser")["fields"]
    laser_fields["buttonTrigger"] = None
    laser_fields["buttonMeshRenderer"] = None
    prefab.update({"id": name, "name": name, "transform": {"position": [x, floor, 0]}})
    return _scoped(prefab, name)


def _scoped(o, scope):
    """A prefab's body written into a level: its ids and references put under `scope/` so two
    copies never share one."""
    if isinstance(o, dict):
        out = {}
        for k, v in o.items():
            if k == "id" and v != scope:
                out[k] = scope + "_" + v
            elif k == "ref":
                out[k] = scope if v == "Root" else scope + "_" + v
            else:
                out[k] = _scoped(v, scope)
        return out
    if isinstance(o, list):
        return [_scoped(v, scope) for v in o]
    return o


