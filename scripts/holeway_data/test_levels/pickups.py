"""The test level of the breakable things and pickups (tests/pickups/data)."""
from ..scene import at, basics, block, camera
from . import common

FOLDER = "tests/pickups/data"
WALL_Y = 1.5  # a wall prefab is 3 tall about its centre

LEVELS = {
    # Three runners meet a crate, a row of coins, a diamond, a bomb hanging over the path (a tap
    # drops it), and two brick walls: the bomb breaks the nearer one.
    "pickups": ("A crate, coins, a diamond, a hanging bomb and two brick walls on the squad's way.",
                basics(camera([7, 1.8, -14])) + [
                    block("Floor", -8, 40, -4, 0), common.gate_post(-3, 0),
                    at("DestroyableBox", 0, 0.4, "Crate"),
                    at("Coin", 2, 0.6, "Coin1"), at("Coin", 2.8, 0.6, "Coin2"),
                    at("Coin", 3.6, 0.6, "Coin3"), at("Diamond", 8, 0.6, "Diamond"),
                    at("Bomb", 5.5, 2.4, "Bomb"),
                    at("DestroyableBlock", 11, WALL_Y, "NearWall"),
                    at("DestroyableBlock", 17, WALL_Y, "FarWall"),
                ] + [at("PlayerCharacter", -4 - 1.0 * i, 0.02, "Player%d" % (i + 1)) for i in range(3)]),
}


def generate(tree):
    # Volumes meet only what they report (the squad, pickups); the game's own pairs stay.
    common.write(tree, FOLDER, "Project of the pickups test level.",
                 common.project(tree, LEVELS, common.SQUAD_AND_PICKUPS), LEVELS)
