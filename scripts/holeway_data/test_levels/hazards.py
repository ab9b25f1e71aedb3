"""The hazard test level (tests/level/hazard-data): the hazards and the start gate with the
game's own prefabs, for headless tests and pictures."""
from ..scene import GRASS, SAND_WALL, at, ball, basics, block, camera, component
from . import common

FOLDER = "tests/level/hazard-data"


def bed(name, x0, x1, top):
    """A plain solid floor (the bottom of a pit)."""
    return {"name": name, "layer": "Ground",
            "transform": {"position": [(x0 + x1) / 2, top - 0.5, 0], "scale": [x1 - x0, 1, 2]},
            "components": [component("PrimitiveShape", {"shape": "Box"}), component("MeshRenderer", {"color": SAND_WALL}),
                           component("BoxCollider")]}


GATE = (-2.8, 0)
LASER_X = 1.2
POOL_X = 7.0

LEVELS = {
    # Three behind a gate; ahead a laser whose button hangs under a ball, then a pool of water.
    "hazards": ("Three behind a gate, a laser whose button a dropped ball presses, a pool of water.",
                basics(camera([2.2, 1.2, -12.5])) + [
                    block("Start", -9, 5, -1, 0, strip_wall=GRASS), bed("PoolBed", 5, 9, -1.5),
                    block("Far", 9, 20, -1, 0, strip_wall=GRASS),
                    # The start gate: a brick wall in the squad's way; a tap breaks it and releases them.
                    at("StartGate", GATE[0], GATE[1] + 1.2, "Gate"),
                    at("Laser", LASER_X, 0),
                    ball("ButtonBall", LASER_X - 1.6, 2.45),  # over the laser's button
                    at("DeathGround", POOL_X, 0, "Water"),
                ] + common.squad(3, -4.0, 0.02)),
}


def generate(tree):
    # Volumes meet only what they report (bodies, pickups); the game's own pairs stay.
    common.write(tree, FOLDER, "Project of the hazard test level.",
                 common.project(tree, LEVELS, common.BODIES_AND_PICKUPS), LEVELS)
