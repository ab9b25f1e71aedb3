"""The character test levels (tests/characters/data): a squad running, falling through a dug hole
and climbing a ladder, and the benchmark's field. The figures are the game's own prefabs
(prefabs/ and animation/ there link to assets/)."""
from ..scene import basics, block, camera, stair
from . import common

FOLDER = "tests/characters/data"


def scene_basics(camera_position):
    """A still camera, the sky, the dig controller, the managers and the touch catcher."""
    return basics(camera(camera_position))


def ladder(x, top):
    """A ladder on the face of a wall whose top is at `top`; climbers go up the line x."""
    return stair("Stair", x, 0, top, ids="stair")


LEVELS = {
    # A squad of five behind a gate on a block; a hole dug ahead drops it onto the block below.
    "run": ("Five behind a gate on a block over a lower block: open the gate, dig through the upper block.",
            scene_basics([3, 0.2, -9]) + [block("Upper", -8, 10, -1, 0), block("Lower", -8, 40, -6.5, -3.5),
                                          common.gate_post(0.6, 0)] + common.squad(5, 0, 0.02)),
    # Three runners meet a wall with a ladder and climb it in file.
    "stair": ("Three runners reach a ladder up a wall and climb it in file.",
              scene_basics([1.0, 2.4, -9.5]) + [block("Foot", -10, 1.3, -1, 0), block("Wall", 1.3, 20, -1, 4),
                                                common.gate_post(-2.6, 0), ladder(1.05, 4)] + common.squad(3, -3.2, 0.02)),
    # The benchmark's field: thirty runners over three blocks.
    "bench": ("Thirty runners over three blocks.",
              scene_basics([10, 0.5, -20]) + [block("Left", -20, 0, -3, 0), block("Middle", 0, 15, -3, 0),
                                              block("Right", 15, 40, -3, 0)] + common.squad(30, 9, 0.02, 0.9)),
}


def project(tree):
    # Volumes meet only what they report (the squad, pickups); the game's own pairs stay.
    return common.project(tree, LEVELS, common.SQUAD_AND_PICKUPS)


def generate(tree):
    common.write(tree, FOLDER, "Project of the character test levels.", project(tree), LEVELS)
