"""The camera test level (tests/camera/data). The rig, the zones, the teleport and the figures are
the game's own prefabs (prefabs/ and animation/ there link to assets/). No start gate: the test
releases the squad through the characters manager, as the gate does."""
from ..scene import basics, floor
from . import common

FOLDER = "tests/camera/data"


def runner(oid, x):
    return {"id": oid, "prefab": "PlayerCharacter", "name": oid, "transform": {"position": [x, 0.02, 0]}}


def zone(name, x, **rules):
    return {"prefab": "CameraZone", "name": name, "transform": {"position": [x, 2, 0]},
            "overrides": [{"type": "CameraZone", "fields": rules}]}


LEVELS = {
    # Three runners in a line; the rig starts on the last one. A zone holds the rig's height at 3,
    # a teleport sends each runner 6 units on, and a second zone gives the height back.
    "follow": ("Three runners, a rig that starts on the last, a zone fixing the height, a teleport, "
               "a zone giving the height back.", [
                   {"prefab": "CameraRig", "transform": {"position": [-3, 0, 0]},
                    "overrides": [{"type": "CameraController", "fields": {"playerCharacter": {"ref": "Last"}}}]},
                   *basics(dig=False, catcher=None),
                   floor("Floor", -8, 44, 0),
                   zone("HighZone", 6, NeedFixedY=True, PositionY=3.0),
                   {"prefab": "Teleport", "name": "Teleport", "transform": {"position": [12, 0, 0]}},
                   zone("PlainZone", 24),
                   runner("Lead", 0), runner("Middle", -1.5), runner("Last", -3),
               ]),
}


def generate(tree):
    common.write(tree, FOLDER, "Project of the camera test level.",
                 common.project(tree, LEVELS, common.SQUAD_AND_PICKUPS), LEVELS)
