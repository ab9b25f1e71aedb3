"""The game's campaign from the level table below (CAMPAIGN), in play order:

    assets/levels/level<N>.json     each level, from the pieces of pieces.py
    assets/scenes/start.json        its sceneNames, the play order
    assets/project.json             its build list (the levels, then `sample`)
    docs/levels.md                  the table of the levels, with their pictures docs/levels/<N>.png

Each level's presses (the solution, and for a level that teaches something the presses that
lose) are recorded into assets/solutions/<N>.txt and <N>-lose.txt by scripts/record-solutions;
scripts/make-level-pictures renders the pictures.
"""
import os

from ..tree import header
from . import pieces as lp

CAVE = -5.0
NORMAL_POSE = ([4.0, -0.2, -12.0], [8, 0, 0], 50)
WIDE_POSE = ([5.0, -0.6, -15.0], [8, 0, 0], 50)
FIGHT_POSE = ([0.0, 0.6, -8.0], [6, 0, 0], 44)
GATE_X = -3.0


def start_camera(gate_x, pose=NORMAL_POSE):
    """Where the camera stands while the squad waits behind the gate: its world position, pitch
    and field of view."""
    (x, y, z), euler, fov = pose
    return [gate_x - 1.1 + x, y, z], euler[0], fov


# ------------------------------------------------------------------------------------------------
# Presses, in world units on the blocks' face plane; scripts/record-solutions turns them into
# screen positions through the level's start camera.

def dig(x, y, frames=20):
    return ("hold", (x, y), frames)


def drag(x0, y0, x1, y1, frames=30):
    return ("drag", (x0, y0), (x1, y1), frames)


def tap(x, y):
    return ("hold", (x, y), 2)


def wait(frames):
    return ("wait", frames)


def gate(gate_x=GATE_X):
    return ("hold", (gate_x, 1.9), 2)


# ------------------------------------------------------------------------------------------------
# The level frame: a ledge at y = 0 over a cave floor at CAVE; the squad waits behind the gate on
# the ledge, the helicopter at the cave's far end.

def level(theme, title, hint, gate_x, squad_size, pieces, helicopter_x, end_x, hand=None, pose=NORMAL_POSE,
          follow=3.0, finish_floor=CAVE, fight=False, cave_view=True):
    """A whole level: managers, camera rig, overlay (its hand over the world point `hand`), gate,
    squad, the level's own pieces, the helicopter on `finish_floor`, the finish view and the hill
    that ends the level at end_x."""
    first = gate_x - 1.1
    hand_at = None
    if hand:
        point = (hand[0], hand[1] + 0.4, -1)
        x, y = lp.screen_point(*start_camera(gate_x, pose), point)
        hand_at = ((x - 640, y - 360), point)
    objects = (lp.managers(fight_distance=10, finish_distance=8,
                           touch_span=(end_x / 2, -2, 2 * end_x + 60, 100))
               + [lp.camera_rig("Player1", [first, 0, 0], pose, FIGHT_POSE, smooth=follow),
                  lp.overlay(title, hint, hand_at), lp.gate(gate_x, 0)]
               + pieces
               + [lp.block("FarHill", end_x, end_x + 6, finish_floor - 5, finish_floor + 3),
                  lp.helicopter(helicopter_x, finish_floor),
                  lp.camera_zone("FinishView", helicopter_x - 5, end_x, finish_floor, finish_floor + 2.5,
                                 fixed_y=finish_floor + 5.6, offset_x=-3.0)]
               + ([lp.fight_hud()] if fight else [])
               + lp.squad(squad_size, first, 0))
    return lp.themed(objects, theme)


def ledge(pool_at, start=-16.0, bank=3.0):
    """The upper floor: the ledge the squad starts on, the pool it ends in, the bank behind."""
    return [lp.block("Ledge", start, pool_at, -1.0, 0), *lp.pool("Pool", pool_at, pool_at + 4, 0),
            lp.block("Bank", pool_at + 4, pool_at + 4 + bank, -2.5, 0)]


def cave(x0, x1, floor=CAVE, name="CaveFloor"):
    return lp.block(name, x0, x1, floor - 5, floor)


def cave_view(x0, x1, floor=CAVE, y=None):
    return lp.camera_zone("CaveView", x0, x1, floor, floor + 2.5, fixed_y=floor + 2.0 if y is None else y)


# ------------------------------------------------------------------------------------------------
# The campaign. Each entry: name, theme, the idea it teaches, the elements it holds (for
# docs/levels.md), the level's objects, the solution's presses and the presses that lose (None
# where the level teaches nothing new).

def level1():
    return level("Common", "Level 1", "Dig a hole, then tap the gate", GATE_X, 3, [
        *ledge(5), cave(-16, 22), cave_view(-16, 12), lp.tutorial(1, "Tap the gate to let the squad run")],
        helicopter_x=17.0, end_x=22.0, hand=(0.5, -0.5))


def level2():
    return level("Common", "Level 2", "Dig first, then tap the gate", -5.0, 4, [
        lp.block("Ledge", -16, 9, -1.0, 0), *lp.pool("Pool", 9, 13, 0), lp.block("Bank", 13, 16, -2.5, 0),
        lp.block("CaveFloorNear", -16, -1, CAVE - 5, CAVE), *lp.pool("CavePool", -1, 3, CAVE),
        lp.block("CaveFloorFar", 3, 26, CAVE - 5, CAVE), cave_view(-16, 16)], helicopter_x=21.0, end_x=26.0)


def run(theme, number, hint, features, squad=3, hole=0.5, pool_at=5.0, hand=None, top=(), ceiling=True, least_end=None):
    """A level of the usual frame: the ledge (with `top` on it) ends in a pool at `pool_at`; a hole
    dug at x = `hole` drops the squad into the cave, where `features` stand in a row. Each feature
    is (kind, x); the cave floor rises where a teleport or a ladder takes the squad up. The level
    ends 12 past the last feature (20 with an arena), or at `least_end` if that is further (the
    helicopter, 5 before the end, clear of the bank overhead). Returns the objects and the taps
    the features need before the gate opens."""
    floor, pieces, taps, start, fight = CAVE, [], [], -16.0, False
    for kind, x in features:
        if kind == "cage":
            pieces.append(lp.at("PlayerRescueZone", x, floor + 0.02, "Cage%d" % len(pieces)))
        elif kind == "coins":
            pieces += [lp.at("Coin", x + 0.8 * i, floor + 0.6, "Coin%d_%d" % (len(pieces), i)) for i in range(3)]
        elif kind == "crate":
            pieces.append(lp.at("DestroyableBox", x, floor + 0.4, "Crate%d" % len(pieces)))
        elif kind == "gem":
            pieces.append(lp.star3(lp.at("Diamond", x, floor + 0.6, "Gem%d" % len(pieces))))
        elif kind == "laser":
            pieces += [lp.laser("Laser%d" % len(pieces), x, floor),
                       lp.ball("ButtonBall%d" % len(pieces), x + lp.LASER_BUTTON_DX, floor + 2.45)]
            taps.append(tap(x + lp.LASER_BUTTON_DX, floor + 2.45))
        elif kind == "bomb":
            pieces += [lp.at("Bomb", x, floor + 2.6, "Bomb%d" % len(pieces)),
                       lp.at("DestroyableBlock", x + 3.5, floor + 1.5, "BrickWall%d" % len(pieces))]
            taps.append(tap(x, floor + 2.6))
        elif kind == "current":
            pieces += [cave(start, x, floor, "CaveFloor%d" % len(pieces)), *lp.pool("CavePool%d" % len(pieces), x, x + 4, floor),
                       lp.at("SwimZone", x + 2, floor + 0.8, "Current%d" % len(pieces))]
            start = x + 4
        elif kind == "teleport":
            pieces += [cave(start, x + 4, floor, "CaveFloor%d" % len(pieces)), lp.at("Teleport", x, floor, "Teleport%d" % len(pieces))]
            start, floor = x + 4, floor + 2
        elif kind.startswith("arena"):
            count = int(kind[5:] or 2)  # "arena4": four enemies
            enemies = [x + 6.5 + 1.1 * i for i in range(count)]
            pieces += [lp.arena(x, x + 9 + 1.1 * (count - 2), floor, enemies=enemies, wait_x=x + 4.4,
                                cam_point=(x + 4.8, floor + 1.2))]
            fight = True
        end = x
    end += 12 + (8 if fight else 0)
    if least_end is not None:
        end = max(end, least_end)
    # A trapped friend standing in the cave's camera zone would move the camera before the start.
    view_end = min([pool_at + 7] + [x - 1.5 for kind, x in features if kind == "cage"])
    pieces = ledge(pool_at) + list(top) + [cave(start, end, floor, "CaveEnd"), cave_view(-16, view_end)] + pieces
    objects = level(theme, "Level %d" % number, hint, GATE_X, squad, pieces, helicopter_x=end - 5, end_x=end,
                    hand=hand, finish_floor=floor, fight=fight)
    presses = [wait(10)] + [p for t in taps for p in (t, wait(20))]
    solution = presses + [dig(hole, -0.5), wait(20), gate()]
    # Without the dig (and the taps) the squad runs into the ledge's pool.
    return objects, solution, [wait(30), gate()]


def old_holes(theme, number, hint, gem=False, beam_x=None, stroke=(3.5, 4.5)):
    """A hole the level starts with drops the squad onto a middle floor that ends in water; a
    dug stroke through that floor drops it on to the bottom (the gem there). A laser at `beam_x`
    on the middle floor waits for its ball to be tapped onto the button first."""
    bottom, taps = -8.0, []
    extras = [lp.star3(lp.at("Diamond", 11.0, bottom + 0.6, "Gem"))] if gem else []
    if beam_x is not None:
        ball_at = (beam_x + lp.LASER_BUTTON_DX, -4.0 + 2.45)
        extras += [lp.laser("MiddleBeam", beam_x, -4.0), lp.ball("ButtonBall", *ball_at)]
        taps = [tap(*ball_at), wait(20)]
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        lp.block("Ledge", -16, 9, -1.0, 0), lp.start_hole("OldHole", 1.0, -0.5, 0.8),
        lp.block("Middle", -6, 8, -5.0, -4.0), *lp.pool("MidPool", 8, 12, -4.0),
        cave(-16, 28, bottom), cave_view(-16, 13.5, bottom, y=-5.0)] + extras,
        helicopter_x=23.0, end_x=28.0, pose=WIDE_POSE, finish_floor=bottom)
    dug = drag(stroke[0], -4.5, stroke[1], -4.5)
    return objects, [wait(10)] + taps + [dug, wait(20), gate()], [wait(30), gate()]


def beam_on_ledge(theme, number, hint, features, squad=3):
    """The ledge runs on to a laser that has no button; dig before it, under the beam."""
    return run(theme, number, hint, features, squad=squad, hole=1.0, pool_at=9.0,
               top=[lp.laser("LedgeBeam", 3.0, 0, button=False)])


def spring_up(theme, number, hint):
    """The ledge ends over a low floor at the foot of a cliff; a hole dug over the trampoline
    drops the squad onto it and it throws them up onto the cliff."""
    floor, cliff = -8.0, -5.0
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        *ledge(5), cave(-16, 3.5, floor), lp.block("Cliff", 3.5, 28, cliff - 5, cliff),
        lp.at("Trampoline", 1.5, floor), cave_view(-16, 3.5, floor, y=-5.0)],
        helicopter_x=23.0, end_x=28.0, pose=WIDE_POSE, finish_floor=cliff)
    return objects, [wait(10), dig(1.5, -0.5), wait(20), gate()], [wait(30), gate()]


def hold_zone(theme, number, hint):
    """The squad drops into a no-run zone and stands there until a second hole drops it on."""
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        *ledge(5), lp.block("Middle", -16, 12, -3.5, -3.0), cave(-16, 26, -8.0),
        {**lp.at("RunlessZone", 0.8, -2.0), "transform": {"position": [0.8, -2.0, 0], "scale": [2.0, 1, 1]}},
        cave_view(-16, 12, -8.0, y=-5.0)], helicopter_x=21.0, end_x=26.0, pose=WIDE_POSE, finish_floor=-8.0, follow=0.0)
    return objects, [wait(10), dig(0.5, -0.5), wait(20), gate(), wait(240), dig(-1.0, -3.25, 25), dig(0.5, -3.25, 25), dig(2.0, -3.25, 25)], [wait(30), gate()]


def ladder(theme, number, hint, x=13.5, height=2.0, gem=False):
    """The cave floor steps up at x (past the bank overhead); a ladder up the step's face takes
    the squad on, to the gem on top."""
    extras = [lp.star3(lp.at("Diamond", x + 4.0, CAVE + height + 0.6, "Gem"))] if gem else []
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        *ledge(5), cave(-16, x), lp.block("Step", x, 28, CAVE - 5, CAVE + height),
        lp.stair("Ladder", x - 0.3, CAVE, height), cave_view(-16, x - 1)] + extras,
        helicopter_x=23.0, end_x=28.0, finish_floor=CAVE + height)
    return objects, [wait(10), dig(0.5, -0.5), wait(20), gate()], [wait(30), gate()]


def updraft(theme, number, hint, cliff=3.0, x=13.5, zone_dx=0.8, current_x=None, cage_x=None):
    """The cave floor ends at a cliff (past the bank overhead); the updraft at its foot lifts the
    squad up it. On the way a current at `current_x` carries the squad over a pool and a friend
    waits in a cage at `cage_x`."""
    floors = [cave(-16, x)]
    if current_x is not None:
        floors = [cave(-16, current_x, name="CaveFloorNear"), *lp.pool("CavePool", current_x, current_x + 4, CAVE),
                  lp.at("SwimZone", current_x + 2, CAVE + 0.8, "Current"), cave(current_x + 4, x, name="CaveFloorFar")]
    friend = [lp.at("PlayerRescueZone", cage_x, CAVE + 0.02, "Cage")] if cage_x is not None else []
    # A trapped friend inside the cave's camera zone would move the camera before the start.
    view_end = min(x - 3, cage_x - 1.5) if cage_x is not None else x - 3
    objects = level(theme, "Level %d" % number, hint, GATE_X, 2 if friend else 3, [
        *ledge(5), *floors, lp.block("Cliff", x, 32, CAVE - 5, CAVE + cliff), lp.at("FlyZone", x - zone_dx, CAVE + 2.0),
        cave_view(-16, view_end)] + friend, helicopter_x=27.0, end_x=32.0, finish_floor=CAVE + cliff)
    return objects, [wait(10), dig(0.5, -0.5), wait(20), gate()], [wait(30), gate()]


CAMPAIGN = [
    # name, theme, idea, elements, build: () -> (objects, solution presses, losing presses)
    ("The first hole", "Common", "dig through the ledge before the squad runs into the pool",
     ["start gate", "water", "helicopter", "camera zones", "tutorial hint"],
     lambda: (level1(), [wait(10), dig(0.5, -0.5), wait(20), gate()], [wait(30), gate()])),
    ("Gate last", "Common", "open the gate with a tap once the way is dug: the squad runs at once",
     ["start gate", "water", "helicopter", "camera zones"],
     lambda: (level2(), [wait(10), dig(5.6, -0.5), wait(20), gate(-5.0)], [wait(10), dig(0.5, -0.5), wait(20), gate(-5.0)])),
    ("A friend in a cage", "Common", "free a trapped friend: the squad runs through the cage",
     ["trapped character", "rescue zone", "water", "helicopter"],
     lambda: run("Common", 3, "Run through the cage to free a friend", [("cage", 8.0)], squad=2, hand=(0.5, -0.5))),
    ("Pick it all up", "Common", "crates break at a touch; coins and the gem (the third star) are picked up on the run",
     ["box", "coins", "bonus", "Star3Content", "water"],
     lambda: run("Common", 4, "Pick up the gem for the third star", [("coins", 3.0), ("crate", 6.5), ("gem", 8.5)])),
    ("The button", "Common", "a tap drops the ball on the laser's button and switches the beam off",
     ["laser with button", "bonus", "water"],
     lambda: run("Common", 5, "Tap the ball onto the button", [("laser", 6.5)])),
    ("Through the wall", "Common", "a tap drops the bomb; a runner picks it up and it breaks the wall",
     ["bomb", "wall", "water"],
     lambda: run("Common", 6, "Tap the bomb down to break the wall", [("bomb", 2.5)], least_end=18.0)),
    ("Violet gate", "Green", "a teleport takes the squad up the cliff",
     ["teleport", "water", "camera zones"],
     lambda: run("Green", 7, "The teleport takes them up", [("teleport", 6.0)])),
    ("The current", "Green", "a current carries the squad over the water",
     ["Swim force zone", "water"],
     lambda: run("Green", 8, "The current carries them over", [("current", 5.0)])),
    ("Old holes", "Common", "a hole the level starts with drops the squad onto a middle floor; dig on through it",
     ["starting hole", "water", "camera zones"],
     lambda: old_holes("Common", 9, "Some holes are there already")),
    ("Under the beam", "Green", "a laser with no button: dig before it and go under",
     ["laser without button", "coins", "water"],
     lambda: beam_on_ledge("Green", 10, "No button for this beam: go under it", [("coins", 4.0)])),
    ("Two friends", "Green", "two cages on the way: free both for the third star",
     ["trapped characters", "rescue zones", "coins", "water"],
     lambda: run("Green", 11, "Free both friends", [("cage", 5.0), ("coins", 8.0), ("cage", 12.0)], squad=2)),
    ("Ladder", "Green", "a ladder carries the squad up the step, one after another",
     ["stairs", "water"],
     lambda: ladder("Green", 12, "Ladders carry them up")),
    ("Wall and cage", "Green", "break the wall with the bomb to reach the trapped friend",
     ["bomb", "wall", "trapped character", "rescue zone"],
     lambda: run("Green", 13, "Break the wall to reach your friend", [("bomb", 3.5), ("cage", 11.0)], squad=2)),
    ("Up and over", "Bank", "the teleport takes the squad up; coins below, the gem on the cliff",
     ["teleport", "coins", "Star3Content", "camera zones"],
     lambda: run("Bank", 14, "Coins below, a gem up the cliff", [("coins", 3.0), ("teleport", 7.5), ("gem", 14.0)])),
    ("Updraft", "Bank", "an updraft at the foot of the cliff lifts the squad up it",
     ["Fly force zone", "water"],
     lambda: updraft("Bank", 15, "The updraft lifts them up")),
    ("Guards", "Bank", "a small arena: four against two, then the helicopter",
     ["small arena fight", "coins", "water"],
     lambda: run("Bank", 16, "Beat the guards, then fly away", [("coins", 4.0), ("arena", 15.0)], squad=4)),
    ("Hold on", "Bank", "the amber zone holds the squad where it lands; dig again under it when ready",
     ["no-run zone", "water", "camera zones"],
     lambda: hold_zone("Bank", 17, "They wait in the amber zone: dig under them")),
    ("Spring", "Bank", "a hole over the trampoline: it throws the squad up onto the cliff",
     ["trampoline", "water"],
     lambda: spring_up("Bank", 18, "Drop them on the trampoline")),
    ("Swimming friend", "Night", "the friend waits past the current",
     ["Swim force zone", "trapped character", "rescue zone"],
     lambda: run("Night", 19, "Across the water to your friend", [("current", 3.0), ("cage", 10.0)], squad=2)),
    ("Bomb and teleport", "Night", "break the wall, then take the teleport up",
     ["bomb", "wall", "teleport"],
     lambda: run("Night", 20, "Break the wall, then go up", [("bomb", 3.0), ("teleport", 9.5)])),
    ("Gem behind the beam", "Night", "stop the laser; coins and the gem wait behind it",
     ["laser with button", "coins", "Star3Content"],
     lambda: run("Night", 21, "The gem is behind the beam", [("laser", 5.0), ("coins", 7.0), ("gem", 10.0)])),
    ("Caged under the beam", "Night", "go under the ledge's laser to the trapped friend",
     ["laser without button", "trapped character", "rescue zone"],
     lambda: beam_on_ledge("Night", 22, "Under the beam to your friend", [("cage", 8.0)], squad=2)),
    ("Beam in the old hole", "Night", "the starting hole drops the squad before a laser: tap its ball down, then dig on for the gem below",
     ["starting hole", "laser with button", "Star3Content", "water"],
     lambda: old_holes("Night", 23, "Stop the beam below, then dig on", gem=True, beam_x=4.0, stroke=(6.0, 7.0))),
    ("Swim, free, fly", "Night", "over the current, through the friend's cage, up the updraft to the cliff",
     ["Swim force zone", "trapped character", "rescue zone", "Fly force zone", "water"],
     lambda: updraft("Night", 24, "Swim, free your friend, ride the updraft", cliff=3.5, zone_dx=0.5,
                     current_x=2.0, cage_x=8.5)),
    ("Everything at once", "Red", "a crate, a laser, a friend and coins in a row",
     ["box", "laser with button", "trapped character", "rescue zone", "coins"],
     lambda: run("Red", 25, "Mind the beam, free your friend", [("crate", 3.0), ("laser", 6.5), ("cage", 10.0), ("coins", 12.0)], squad=2)),
    ("The big fight", "Red", "a large arena: eight against four, then the helicopter",
     ["large arena fight", "coins", "water"],
     lambda: run("Red", 26, "Eight against four: win the big fight", [("coins", 4.0), ("arena4", 15.0)], squad=8)),
    ("Guards and a friend", "Red", "free the friend first: three against two in the arena",
     ["trapped character", "rescue zone", "small arena fight"],
     lambda: run("Red", 27, "Free your friend, then fight", [("cage", 5.0), ("arena", 15.0)], squad=3)),
    ("Ladder to the gem", "Red", "up the ladder to the gem on the step",
     ["stairs", "Star3Content", "water"],
     lambda: ladder("Red", 28, "The gem waits up the ladder", gem=True)),
    ("Friends for the fight", "Red", "free two friends on the way: eight against three in a large arena",
     ["trapped characters", "rescue zones", "large arena fight", "coins"],
     lambda: run("Red", 29, "Free both friends, then fight", [("cage", 5.0), ("coins", 8.0), ("cage", 12.0), ("arena3", 17.0)],
                 squad=6)),
    ("The long road", "Red", "coins, a bomb and its wall, a teleport, a friend and the gem, all on one road",
     ["coins", "bomb", "wall", "teleport", "trapped character", "rescue zone", "Star3Content"],
     lambda: run("Red", 30, "All the way to the helicopter",
                 [("coins", 2.5), ("bomb", 4.3), ("teleport", 10.5), ("cage", 17.0), ("gem", 20.0)], squad=2)),
]


# ------------------------------------------------------------------------------------------------

WRITER = "scripts/make-levels"


def built():
    """Each level of the table built: (objects, solution presses, losing presses or None)."""
    return [entry[4]() for entry in CAMPAIGN]


def solutions():
    """The presses that win level N with three stars, by N."""
    return {n: level[1] for n, level in enumerate(built(), 1)}


def loses():
    """The presses that lose level N, by N, for the levels that teach something."""
    return {n: level[2] for n, level in enumerate(built(), 1) if level[2] is not None}


def write_lists(tree):
    """The play order in the first scene and the build list (levels first, so build index N is level N)."""
    names = ["Level%d" % (n + 1) for n in range(len(CAMPAIGN))]
    text = tree.read_text("assets/scenes/start.json")
    head, rest = text.split('"sceneNames": [', 1)
    tree.write_text("assets/scenes/start.json",
                    head + '"sceneNames": [' + ", ".join('"%s"' % n for n in names) + rest[rest.index("]"):])
    text = tree.read_text("assets/project.json")
    head, rest = text.split('"scenes": [', 1)
    scenes = ['{"name": "Start", "file": "scenes/start.json"}']
    scenes += ['{"name": "%s", "file": "levels/level%d.json"}' % (name, n + 1) for n, name in enumerate(names)]
    scenes += ['{"name": "sample", "file": "scenes/sample.json"}']
    tree.write_text("assets/project.json", head + '"scenes": [\n    ' + ",\n    ".join(scenes) + "\n  " + rest[rest.index("]"):])


def write_docs(tree):
    lines = ["# The levels", "",
             "The campaign in play order, written by `scripts/make-levels` from its level table; each is won",
             "with three stars by `assets/solutions/<N>.txt` (watch one: `holeway --replay assets/solutions/<N>.txt`).",
             "The pictures show each level as it opens (`scripts/make-level-pictures`, 640 x 360).", "",
             "| level | name | theme | idea | elements | picture |", "|---|---|---|---|---|---|"]
    for n, (name, theme, idea, elements, _build) in enumerate(CAMPAIGN, 1):
        lines.append("| %d | %s | %s | %s | %s | ![Level %d](levels/%d.png) |"
                     % (n, name, theme, idea, ", ".join(elements), n, n))
    tree.write_text("docs/levels.md", "\n".join(lines) + "\n")


def generate(tree):
    for n, ((name, _theme, idea, _elements, _build), (objects, _solution, _lose)) in enumerate(zip(CAMPAIGN, built()), 1):
        tree.write_json("assets/levels/level%d.json" % n, header("Level %d, %s: %s." % (n, name, idea), WRITER),
                        {"objects": objects})
    # Levels beyond the table's end are gone.
    n = len(CAMPAIGN) + 1
    while os.path.exists(tree.source_path("assets/levels/level%d.json" % n)):
        tree.remove_left_over("assets/levels/level%d.json" % n)
        n += 1
    write_lists(tree)
    write_docs(tree)
