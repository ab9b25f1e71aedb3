"""The fight HUD prefab assets/prefabs/FightUI.json, its pictures under assets/ui/, and a preview
scene that shows the HUD open over a small arena (tests/ui/data/).

The HUD is its own canvas (1280 x 720 reference, matched half by width, half by height), so one
layout serves a 360 x 640 phone held upright and a 1920 x 1080 screen. It sits below the level
panel at the top centre: the squad's six slots in the top-left corner, the enemies' six in the
top-right, three to a row, a "VS" badge between. Slot 0 of each side is the one nearest the
badge, so a small fight gathers around the middle. Nothing in it catches touches: digging goes
on under the HUD.
"""
import math

from ..drawing import capsule, cover, mix, over, unit_square
from ..scene import FIGHT_EFFECTS, camera_fields, component, manager, sky
from ..ui import SAFE_AREA, STRETCH, canvas, image, rect

WRITER = "scripts/make-fight-ui-prefabs"

SLOTS = 6          # per side
COLUMNS = 3
SLOT = 72          # canvas units, a slot's width and height
GAP = 8
MARGIN = 20        # from the screen's side edges
TOP = 112          # below the level panel (24 + 72 from the top) with a little air
BLINK_TIME = 0.12  # seconds, each half of a flash

SIDES = {
    # Squad: teal to blue behind a white head with a dark outline and a tuft of hair.
    "squad": {"inner": (0.16, 0.82, 0.76), "outer": (0.12, 0.36, 0.78), "head": (0.93, 0.94, 0.96),
              "line": (0.14, 0.16, 0.22), "peak": [1, 1, 1, 0.85]},
    # Enemies: red behind a dark red head with a light outline and angry brows.
    "enemy": {"inner": (0.95, 0.36, 0.3), "outer": (0.66, 0.1, 0.12), "head": (0.42, 0.07, 0.08),
              "line": (0.98, 0.86, 0.82), "peak": [1, 0.95, 0.85, 0.85]},
}
PICTURE = 128  # pixels square


def portrait_pixel(side, x, y, px):
    """A round portrait in the unit square, y up: a ring, a shaded disc, a stick figure's head,
    neck and shoulders."""
    s = SIDES[side]
    d_centre = math.hypot(x - 0.5, y - 0.5)
    px_out = (0.0, 0.0, 0.0, 0.0)
    # The ring: dark slate, so a portrait reads over sky and over ground alike.
    px_out = over(px_out, (0.1, 0.11, 0.16), cover(d_centre - 0.5, px))
    # The disc, lighter towards the top left.
    k = max(0.0, min(1.0, math.hypot(x - 0.34, y - 0.7) / 0.75))
    px_out = over(px_out, mix(s["inner"], s["outer"], k), cover(d_centre - 0.445, px))
    inside = cover(d_centre - 0.445, px)  # the figure stays inside the disc

    # Shoulders and neck: strokes as thick as the game's stick limbs look at this size.
    body = min(capsule(x, y, 0.5, 0.36, 0.5, 0.2, 0.045),    # neck
               capsule(x, y, 0.26, 0.12, 0.5, 0.2, 0.05),    # left shoulder
               capsule(x, y, 0.74, 0.12, 0.5, 0.2, 0.05))    # right shoulder
    px_out = over(px_out, s["line"], cover(body - 0.02, px) * inside)
    px_out = over(px_out, s["head"], cover(body, px) * inside)
    head = math.hypot(x - 0.5, y - 0.55) - 0.2
    px_out = over(px_out, s["line"], cover(head - 0.025, px) * inside)
    px_out = over(px_out, s["head"], cover(head, px) * inside)
    # Eyes.
    eyes = min(math.hypot(x - 0.43, y - 0.57), math.hypot(x - 0.57, y - 0.57)) - 0.028
    px_out = over(px_out, (0.08, 0.08, 0.1) if side == "squad" else (1.0, 0.92, 0.6), cover(eyes, px) * inside)
    if side == "squad":
        # A tuft of hair, the squad's coloured hair in one colour.
        hair = min(capsule(x, y, 0.42, 0.73, 0.5, 0.8, 0.035), capsule(x, y, 0.5, 0.8, 0.6, 0.74, 0.035))
        px_out = over(px_out, (0.95, 0.62, 0.16), cover(hair, px) * inside)
    else:
        brows = min(capsule(x, y, 0.37, 0.67, 0.46, 0.62, 0.022), capsule(x, y, 0.63, 0.67, 0.54, 0.62, 0.022))
        px_out = over(px_out, (1.0, 0.92, 0.6), cover(brows, px) * inside)
    return px_out


def cross_pixel(x, y, px):
    """The dead mark: a red cross with a white rim."""
    d = min(capsule(x, y, 0.18, 0.18, 0.82, 0.82, 0.085), capsule(x, y, 0.18, 0.82, 0.82, 0.18, 0.085))
    c = over((0.0, 0.0, 0.0, 0.0), (1.0, 1.0, 1.0), cover(d - 0.04, px))
    return over(c, (0.86, 0.1, 0.1), cover(d, px))


def slot(side, index):
    """One widget: the portrait, the flash over it and the dead mark over both."""
    ident = "%s%d" % (side.capitalize(), index)
    row, column = divmod(index, COLUMNS)
    # Slot 0 sits nearest the badge: the squad counts from its grid's right edge, enemies from
    # their grid's left edge.
    inner = column * (SLOT + GAP) + SLOT / 2
    x = -inner if side == "squad" else inner
    y = -(row * (SLOT + GAP) + SLOT / 2)
    anchor = [1, 1] if side == "squad" else [0, 1]
    peak = SIDES[side]["peak"]
    return {
        "id": ident, "name": ident,
        "components": [rect(anchor, anchor, [x, y], [SLOT, SLOT], [0.5, 0.5]),
                       {"type": "CharacterHealthWidget",
                        "fields": {"main": {"ref": ident + "Main"}, "blink": {"ref": ident + "Blink"},
                                   "dead": {"ref": ident + "Dead"}, "blinkTime": BLINK_TIME,
                                   "colorBlinkMax": peak}}],
        "children": [
            {"id": ident + "Main", "name": "Main",
             "components": [STRETCH, image([1, 1, 1, 1], "ui/fight-%s.png" % side)]},
            # The flash covers the disc inside the ring.
            {"id": ident + "Blink", "name": "Blink",
             "components": [rect([0, 0], [1, 1], [0, 0], [-SLOT * 0.11, -SLOT * 0.11], [0.5, 0.5]),
                            image(peak[:3] + [0], None, SLOT * 0.45)]},
            {"id": ident + "Dead", "name": "Dead", "active": False,
             "components": [rect([0, 0], [1, 1], [0, 0], [-SLOT * 0.12, -SLOT * 0.12], [0.5, 0.5]),
                            image([1, 1, 1, 1], "ui/fight-dead.png")]},
        ],
    }


def grid(side):
    width = COLUMNS * SLOT + (COLUMNS - 1) * GAP
    rows = math.ceil(SLOTS / COLUMNS)
    height = rows * SLOT + (rows - 1) * GAP
    if side == "squad":
        place = rect([0, 1], [0, 1], [MARGIN, -TOP], [width, height], [0, 1])
    else:
        place = rect([1, 1], [1, 1], [-MARGIN, -TOP], [width, height], [1, 1])
    return {"id": side.capitalize() + "Slots", "name": side.capitalize() + "Slots",
            "components": [place], "children": [slot(side, i) for i in range(SLOTS)]}


def badge():
    rows = math.ceil(SLOTS / COLUMNS)
    middle = TOP + (rows * SLOT + (rows - 1) * GAP) / 2
    return {"id": "Versus", "name": "Versus",
            "components": [rect([0.5, 1], [0.5, 1], [0, -middle], [88, 56], [0.5, 0.5]),
                           image([0.1, 0.12, 0.18, 0.8], None, 22)],
            "children": [{"name": "VersusText",
                          "components": [STRETCH, {"type": "Text", "fields": {
                              "text": "VS", "fontSize": 38, "color": [1, 0.86, 0.3, 1], "raycastTarget": False}}]}]}


def fight_ui(open_hud=False):
    hud = {"id": "HUD", "name": "HUD", "active": open_hud,
           "components": [STRETCH, {"type": "CanvasGroup", "fields": {"blocksRaycasts": False, "interactable": False}},
                          SAFE_AREA],
           "children": [grid("squad"), badge(), grid("enemy")]}
    return {
        "id": "FightUI", "name": "FightUI",
        "components": [canvas(1),
                       {"type": "FightUI", "fields": {
                           "fightUI": {"ref": "HUD"},
                           "players": [{"ref": "Squad%d" % i} for i in range(SLOTS)],
                           "enemies": [{"ref": "Enemy%d" % i} for i in range(SLOTS)]}}],
        "children": [hud],
    }


def find(node, ident):
    if node.get("id") == ident:
        return node
    for child in node.get("children", []):
        found = find(child, ident)
        if found:
            return found
    return None


def arena_pieces():
    """A camera, the sky, a plain floor on the ground layer and the effects manager, for the
    preview and the test scene."""
    floor = {"name": "Floor", "layer": "Ground", "transform": {"position": [0, -10, 0], "scale": [40, 20, 4]},
             "components": [{"type": "PrimitiveShape", "fields": {"shape": "Box"}},
                            {"type": "MeshRenderer", "fields": {"color": [0.8, 0.62, 0.4, 1]}},
                            {"type": "BoxCollider"}]}
    camera = {"name": "Main Camera", "transform": {"position": [0, 1.6, -9], "rotation": [8, 0, 0]},
              "components": [component("Camera", camera_fields(50))]}
    # Blows raise hit sparks.
    effects = manager("VFXManager", {"fightVFXTemplates": [{"prefab": "vfx/" + name} for name in FIGHT_EFFECTS]})
    return [camera, sky(), floor, effects]


def figure(prefab, ident, x):
    return {"id": ident, "name": ident, "prefab": prefab,
            "transform": {"position": [x, 0.02, 0], "rotation": [0, 90 if x < 0 else -90, 0]}}


def fight_scene():
    """The HUD prefab with a duel in the middle (Hero0 against Foe0, close enough to trade blows
    at once) and one more fighter a side standing off, for the headless HUD tests."""
    figures = [figure("PlayerCharacter", "Hero0", -0.6), figure("EnemyCharacter", "Foe0", 0.6),
               figure("PlayerCharacter", "Hero1", -6), figure("EnemyCharacter", "Foe1", 6)]
    return {"objects": arena_pieces() + figures + [{"id": "FightUI", "prefab": "FightUI"}]}


def preview():
    """The HUD open mid-fight over a plain floor: three of the squad against four enemies, one of
    each side down (dead mark, dimmed), one enemy caught mid-flash. The HUD is written out whole
    (not as a prefab instance) because a prefab's inner objects keep their own active flags."""
    hud = fight_ui(open_hud=True)
    for side, shown, dead, flashing in (("Squad", 3, 2, None), ("Enemy", 4, 0, 1)):
        for i in range(SLOTS):
            widget = find(hud, "%s%d" % (side, i))
            widget["active"] = i < shown
        find(hud, "%s%dDead" % (side, dead))["active"] = True
        find(hud, "%s%dMain" % (side, dead))["components"][1]["fields"]["color"] = [1, 1, 1, 0.5]
        if flashing is not None:
            peak = SIDES["enemy"]["peak"]
            find(hud, "%s%dBlink" % (side, flashing))["components"][1]["fields"]["color"] = peak[:3] + [0.6]
    figures = [figure("PlayerCharacter", "Hero%d" % i, -0.9 * (i + 1)) for i in range(3)]
    figures += [figure("EnemyCharacter", "Foe%d" % i, 0.9 * (i + 1)) for i in range(4)]
    # The level panel of the game's overlay, to see that the two stay clear of each other.
    overlay = {"name": "Overlay",
               "components": [canvas()],
               "children": [{"name": "LevelPanel",
                             "components": [rect([0.5, 1], [0.5, 1], [0, -24], [260, 72], [0.5, 1]),
                                            image([0.1, 0.12, 0.18, 0.72], None, 22)],
                             "children": [{"name": "LevelText", "components": [STRETCH, {"type": "Text", "fields": {
                                 "text": "Level 1", "fontSize": 40, "color": [1, 1, 1, 1], "raycastTarget": False}}]}]}]}
    return {"objects": arena_pieces() + figures + [overlay, hud]}


def generate(tree):
    for side in SIDES:
        tree.write_png("assets/ui/fight-%s.png" % side, PICTURE, PICTURE,
                       unit_square(PICTURE, PICTURE, lambda x, y, px, side=side: portrait_pixel(side, x, y, px)))
    tree.write_png("assets/ui/fight-dead.png", PICTURE, PICTURE, unit_square(PICTURE, PICTURE, cross_pixel))
    for path, comment, document in (
            ("assets/prefabs/FightUI.json",
             "FightUI: the fight HUD, six slots a side around a \"VS\" badge, hidden until a fight", fight_ui()),
            ("tests/ui/data/hud-preview.json", "The fight HUD open over a small arena, for looking at it", preview()),
            ("tests/ui/data/hud-fight.json", "The fight HUD prefab over a duel, for the headless HUD tests",
             fight_scene())):
        tree.write_json(path, "%s (made by %s)." % (comment, WRITER), document)
