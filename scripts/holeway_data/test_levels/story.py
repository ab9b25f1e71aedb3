"""The story test level (tests/squad/story): a level with a beginning and an end, for the headless
playthrough (tests/squad/StoryLevelTest.cpp) and the pictures docs/fight.png and
docs/helicopter.png. Four squad members wait behind the start gate on a ledge that ends in a pool
of water; a hole dug through the ledge drops them into the cave below, which runs under the pool
to an arena with two enemies and on to the finish helicopter. The pieces are the game's own
prefabs (prefabs/, animation/ and ui/ there link to assets/)."""
from ..levels import pieces as lp
from . import common

FOLDER = "tests/squad/story"
GATE_X = -3.0
HOLE = (0.5, -0.5)  # the solution digs here, on the ledge's face, before it taps the gate
LEDGE_END, POOL_END, BANK_END = 5.0, 9.0, 12.0  # the upper floor (y = 0) from -16 to BANK_END
CAVE = -5.0                                       # the cave floor under it, to the end wall
ARENA = (15.0, 24.0)
HELICOPTER_X = 31.0

NORMAL_POSE = ([4.0, 0.6, -12.0], [8, 0, 0], 50)
FIGHT_POSE = ([0.0, 0.6, -8.0], [6, 0, 0], 44)


def story():
    return [
        # Upper floor: the ledge the squad starts on, the pool it must not run into, the bank behind.
        lp.block("Ledge", -16, LEDGE_END, -1.0, 0),
        *lp.pool("Pool", LEDGE_END, POOL_END, 0),
        lp.block("Bank", POOL_END, BANK_END, -2.5, 0),
        # The cave floor, the arena on it, the helicopter and the wall at the far end.
        lp.block("CaveFloor", -16, 36, CAVE - 5, CAVE),
        lp.block("FarHill", 36, 42, CAVE - 5, CAVE + 3),
        lp.gate(GATE_X, 0),
        lp.arena(ARENA[0], ARENA[1], CAVE, enemies=[21.5, 22.6], wait_x=19.4, cam_point=(19.8, CAVE + 1.2)),
        lp.helicopter(HELICOPTER_X, CAVE),
        # In the cave the picture keeps both floors; at the finish it rises to show the helicopter.
        lp.camera_zone("CaveView", -16, 14, CAVE, CAVE + 2.5, fixed_y=CAVE + 2.0),
        lp.camera_zone("FinishView", 26, 36, CAVE, CAVE + 2.5, fixed_y=CAVE + 3.8, offset_x=-3.0),
        lp.fight_hud(),
    ] + lp.squad(4, GATE_X - 1.1, 0)


def levels():
    return {"story": ("From the start gate over a dug hole, through an arena fight, to the helicopter.",
                      lp.managers(fight_distance=10, finish_distance=8, touch_span=(14, -2, 200, 100))
                      + [lp.camera_rig("Player1", [GATE_X - 1.1, 0, 0], NORMAL_POSE, FIGHT_POSE)] + story())}


def generate(tree):
    built = levels()
    common.write(tree, FOLDER, "Project of the story test level.", common.project(tree, built), built)
