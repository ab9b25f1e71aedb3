"""Levels 1 to 10 of the campaign, in play order (see campaign.py for the entries' shape): the
first chapter teaches digging, the gate, cages, water, coins and the gem, starting holes,
crates, the laser's button, bombs and walls, trampolines and teleports, one at a time."""
from . import pieces as lp
from .frames import run, old_holes, beam_on_ledge, dig
from .frames import CAVE, FIGHT_POSE, GATE_X, NORMAL_POSE, WIDE_POSE, cave, cave_view, drag, gate, level1, wait


# ------------------------------------------------------------------------------------------------
# Helpers of this chapter.

def scribble(x0, x1, y, frames=24):
    """A dig dragged right along y + 0.25 and back along y - 0.25: a slot through a floor about
    one unit thick that still goes through when the finger is off by a fingertip."""
    return [drag(x0, y + 0.25, x1, y + 0.25, frames), drag(x1, y - 0.25, x0, y - 0.25, frames)]


def slot(x, top, bottom, frames=30):
    """A dig dragged straight down through a floor from just above its top to just below its bottom."""
    return drag(x, top + 0.2, x, bottom - 0.2, frames)


def level_a(theme, number, hint, pieces, helicopter_x, end_x, squad=3, squad_gap=1.1, gate_x=GATE_X,
            hand=None, pose=NORMAL_POSE, follow=3.0, finish_floor=CAVE, tutorial=None):
    """A level of this chapter, as frames.level builds one, with the squad waiting `squad_gap`
    behind the gate (room to dig under it without the press reaching the gate); the start view
    keeps the gate where frames.level shows it."""
    first = gate_x - squad_gap
    (px, py, pz), euler, fov = pose
    pose = ([px + squad_gap - 1.1, py, pz], euler, fov)
    hand_at = None
    if hand:
        point = (hand[0], hand[1] + 0.4, -1)
        x, y = lp.screen_point([first + pose[0][0], pose[0][1], pose[0][2]], euler[0], fov, point)
        hand_at = ((x - 640, y - 360), point)
    objects = (lp.managers(fight_distance=10, finish_distance=8, touch_span=(end_x / 2, -2, 2 * end_x + 60, 140))
               + [lp.camera_rig("Player1", [first, 0, 0], pose, FIGHT_POSE, smooth=follow),
                  lp.overlay("Level %d" % number, hint, hand_at), lp.gate(gate_x, 0)]
               + pieces + ([lp.tutorial(number, tutorial)] if tutorial else [])
               + [lp.block("FarHill", end_x, end_x + 6, finish_floor - 5, finish_floor + 3),
                  lp.helicopter(helicopter_x, finish_floor),
                  lp.camera_zone("FinishView", helicopter_x - 5, end_x, finish_floor, finish_floor + 2.5,
                                 fixed_y=finish_floor + 5.6, offset_x=-3.0)]
               + lp.squad(squad, first, 0))
    return lp.themed(objects, theme)


def water(name, x0, x1, floor):
    """A pool of deadly water from x0 to x1 of any width, sunk into the floor at `floor`."""
    surface, bed = lp.pool(name, x0, x1, floor)
    surface["transform"]["scale"] = [(x1 - x0) / 4.0, 1, 1]
    return [surface, bed]


def cage(name, x, floor):
    return lp.at("PlayerRescueZone", x, floor + 0.02, name)


def coins(name, x, floor, count=3):
    return [lp.at("Coin", x + 0.8 * i, floor + 0.6, "%s%d" % (name, i)) for i in range(count)]


def gem(name, x, floor):
    return lp.star3(lp.at("Diamond", x, floor + 0.6, name))


# ------------------------------------------------------------------------------------------------
# The levels. Each returns (objects, solution, [losing presses, ...], two-star presses or None).

def gate_last():
    """The pool starts at the gate: a squad let out first runs straight in. Dug out from under
    it first, the squad drops into the cave and runs on under the pool."""
    objects = level_a("Common", 2, "Dig first, then tap the gate", [
        lp.block("Ledge", -16, -2.4, -1.0, 0), *lp.pool("Pool", -2.4, 1.6, 0), lp.block("Bank", 1.6, 4.6, -2.5, 0),
        cave(-16, 24), lp.camera_zone("StartView", -16, -3.0, CAVE, CAVE + 2.5, fixed_y=0.0),
        cave_view(-3.0, 14)], helicopter_x=19.0, end_x=24.0, squad_gap=2.2)
    dug = [slot(-5.5, 0, -1.0), slot(-6.7, 0, -1.0)]
    return objects, [wait(10), *dug, wait(30), gate()], [[wait(10), gate(), wait(10), *dug]], None


LEVELS = [
    # name, theme, idea, elements, build
    ("The first hole", "Common", "dig through the ledge before the squad runs into the pool",
     ["start gate", "water", "helicopter", "camera zones", "tutorial hint"],
     lambda: (level1(), [wait(10), slot(0.5, 0, -1.0), wait(20), gate()], [wait(30), gate()])),
    ("Gate last", "Common", "the pool starts at the gate: dig out from under the waiting squad, then open the gate",
     ["start gate", "water", "helicopter"], gate_last),
    # OLD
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
]
