"""The showcase level (tests/level/showcase): every level element once along one run, for a
headless test and the picture docs/elements-all.png."""
from ..scene import SAND_WALL, GRASS, at, basics, block, camera, effects_manager, slab, stair
from . import common

FOLDER = "tests/level/showcase"
GATE = (-3.0, 0)
STEP = (14.9, 17.0, 2.0)  # the stair's step: from, to, top
POOL_X = 19.0
TELEPORT_X = 26.5  # comes out 6 further and 2 higher, on the cliff
BOTTOM = -10.0  # deep enough that the ground fills the picture's lower part
CAMERA = ([15.2, 6.6, -26.0], 8, 50)


def ground(name, x0, x1, top):
    return block(name, x0, x1, BOTTOM, top, strip_wall=GRASS)


LEVELS = {
    # The squad waits behind the gate; ahead, in the order they meet them: a crate, coins, a laser
    # and its button, a trampoline, an updraft, a no-run zone, a bomb over a brick wall, a stair up
    # a step, a pool of water, a current, a teleport up a cliff and a cage with a trapped member.
    "showcase": ("Every level element once along one run, from the start gate to a rescue cage.",
                 basics(camera(*CAMERA, still_rig=True), game={"levelType": "Common"},
                        effects=effects_manager(templates=True), catcher=(0, 0, 160, 80)) + [
                     ground("Start", -9, STEP[0], 0), ground("Step", STEP[0], STEP[1], STEP[2]),
                     slab("PoolBed", STEP[1], 21, BOTTOM, -1.5, color=SAND_WALL), ground("Far", 21, 29.5, 0),
                     ground("Cliff", 29.5, 39, 2),
                     at("StartGate", GATE[0], GATE[1] + 1.2, "Gate"),
                     at("DestroyableBox", -1.6, 0.4, "Crate"),
                     at("Coin", -0.4, 0.6, "Coin1"), at("Coin", 0.3, 0.6, "Coin2"), at("Coin", 1.0, 0.6, "Coin3"),
                     at("Laser", 3.6, 0),
                     at("Trampoline", 5.6, 0),
                     at("FlyZone", 7.8, 2, "Updraft"),
                     at("RunlessZone", 10.3, 1),
                     at("Bomb", 12.2, 2.4),
                     at("DestroyableBlock", 13.4, 1.5, "BrickWall"),
                     stair("Stair", STEP[0] - 0.3, 0, STEP[2], ids="stair"),
                     at("DeathGround", POOL_X, 0, "Water"),
                     at("SwimZone", 23.2, 0.8, "Current"),
                     at("Teleport", TELEPORT_X, 0),
                     at("PlayerRescueZone", 34.0, 2.02, "Cage"),
                 ] + [at("PlayerCharacter", GATE[0] - 1.1 - 0.7 * i, 0.02, "Player%d" % (i + 1)) for i in range(3)]),
}


def generate(tree):
    # Volumes meet only what they report (bodies, pickups); the game's own pairs stay.
    common.write(tree, FOLDER, "Project of the showcase level.",
                 common.project(tree, LEVELS, common.BODIES_AND_PICKUPS), LEVELS)
