"""The stuck-squad test levels (tests/flow/stuck, for tests/flow/StuckLevelTest.cpp): small levels
carrying the game's managers, where a squad released from its start ends up standing for good,
or standing while something still under way will move it on. The tests release the squad
themselves, so there is no gate; the pieces are the game's prefabs (prefabs/, animation/ and
ui/ there link to assets/)."""
from ..levels import pieces as lp
from ..scene import at, block
from . import common

FOLDER = "tests/flow/stuck"
START_X = -3.0
WALL_X = 2.0          # the brick wall on the floor (y = 0); it stands 3 tall
WALL_Y = 1.5
STEP_X = 3.0          # the face of the step the squad cannot climb, at the end of the strip
POSE = ([2.0, 0.6, -12.0], [8, 0, 0], 50)


def frame(pieces, squad=3):
    """A level: the managers, the rig, the floor from -12 to 20 and `pieces`; the squad of
    `squad` waits at START_X."""
    return (lp.managers(fight_distance=10, finish_distance=8, touch_span=(0, 0, 80, 40))
            + [lp.camera_rig("Player1", [START_X, 0, 0], POSE, POSE)]
            + pieces + lp.squad(squad, START_X, 0))


def wall():
    return at("DestroyableBlock", WALL_X, WALL_Y, "Wall")


def levels():
    return {
        "wall": ("The squad runs into a brick wall nothing will break.",
                 frame([block("Floor", -12, 20, -1, 0), wall()])),
        "strip": ("The squad runs off the ledge onto a strip of ground at the foot of a step too high to climb.",
                  frame([block("Ledge", -12, 0, -1, 0), block("Strip", 0, STEP_X, -3, -2),
                         block("Step", STEP_X, 20, -3, 0)])),
        "bomb": ("The squad stands at the wall; a bomb high over it drops when the test taps it, and breaks the wall.",
                 frame([block("Floor", -12, 20, -1, 0), wall(),
                        at("Bomb", WALL_X - 1.0, 9.0, "Bomb")])),
        "home": ("The squad stands at a wall a few steps short of the helicopter; the test sends one member home.",
                 frame([block("Floor", -12, 20, -1, 0), wall(), lp.helicopter(WALL_X + 4.0, 0)])),
        "current": ("A current carries the squad against a step too high to swim over and holds it there.",
                    frame([block("Floor", -12, WALL_X, -1, 0), block("Step", WALL_X, 20, -1, 5),
                           at("SwimZone", WALL_X - 2.0, 0.8, "Current")])),
        "zone": ("The squad runs into an amber zone on the floor and waits there.",
                 frame([block("Floor", -12, 20, -1, 0), at("RunlessZone", WALL_X, 1.0, "Zone")])),
    }


def generate(tree):
    built = levels()
    common.write(tree, FOLDER, "Project of the stuck-squad test levels.", common.project(tree, built), built)
