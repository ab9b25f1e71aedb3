"""The finish test level (tests/finish/data): a squad behind a start gate, one block of ground
and the game's helicopter at its far end, for the pictures of its make_screenshots."""
from ..scene import GRASS, at, basics, block, camera
from . import common

FOLDER = "tests/finish/data"
GATE_X = -7.0
LADDER_X = 3.0  # the helicopter's origin: the ladder's foot
CAMERA = ([0.5, 4.2, -14.0], 8, 50)

LEVELS = {
    "finish": ("A squad behind a start gate, one block of ground, the helicopter at its far end.",
               # The win waits for members still on their way to the ladder.
               basics(camera(*CAMERA), game={"levelType": "Common"}, books={"maxDToNotFight": 6, "maxDToNotFinish": 8},
                      catcher=(0, 0, 160, 80)) + [
                   block("Ground", -14, 12, -8, 0, strip_wall=GRASS),
                   at("StartGate", GATE_X, 1.2, "Gate"), at("Helicopter", LADDER_X, 0),
               ] + [at("PlayerCharacter", GATE_X - 1.1 - 0.8 * i, 0.02, "Player%d" % (i + 1)) for i in range(3)]),
}


def generate(tree):
    # Volumes meet only what they report (bodies, pickups); the game's own pairs stay.
    common.write(tree, FOLDER, "Project of the finish test level.",
                 common.project(tree, LEVELS, common.BODIES_AND_PICKUPS), LEVELS)
