"""The movement-zone test levels (tests/level/data): one runner through each zone, and one level
with every element for the picture. The zones and figures are the game's own prefabs. No start
gate: the tests release the squad through the characters manager, as the gate does."""
from ..scene import at, basics, camera, floor
from . import common

FOLDER = "tests/level/data"
WAIT_RESCUE = "WaitRescue"


def scene_basics(camera_position):
    return basics(camera(camera_position, still_rig=True), dig=False, catcher=None)


def runner(name, x, y):
    return {"prefab": "PlayerCharacter", "name": name, "transform": {"position": [x, y, 0]}}


def prisoner_on_ledge(x, top):
    """A trapped squad member on a ledge that a test (or a dig) takes away."""
    return [floor("Ledge", x - 0.6, x + 0.6, top),
            {"prefab": "PlayerCharacter", "name": "Prisoner", "transform": {"position": [x, top + 0.02, 0]},
             "overrides": [{"type": "PlayerCharacter", "fields": {"CharacterStateAtInit": WAIT_RESCUE}}]}]


LEVELS = {
    # An updraft on the runner's way, and a second one under a trapped squad member's ledge.
    "fly": ("A runner meets an updraft; a trapped squad member waits on a ledge over another.",
            scene_basics([6, 2.5, -13]) + [floor("Floor", -6, 16, 0), at("FlyZone", 3, 2, "Updraft"),
                                           at("FlyZone", 10, 2, "UpdraftUnderLedge")]
            + prisoner_on_ledge(10, 5) + [runner("Runner", -2, 0.02)]),
    # A bank drops the runner into a current that carries it along a channel and lets it go.
    "swim": ("A runner drops into a current, is carried along the channel and runs on after it.",
             scene_basics([5, 0.5, -11]) + [floor("Bank", -6, 2, 0), floor("Channel", 2, 22, -1.6),
                                            at("SwimZone", 5, -0.8, "Current", [1.5, 1, 1])]
             + [runner("Runner", -1, 0.02)]),
    # A runner reaches a cage holding a trapped squad member.
    "rescue": ("A runner reaches a caged squad member and frees it.",
               scene_basics([2, 1.5, -9]) + [floor("Floor", -6, 20, 0), at("PlayerRescueZone", 4, 0.02, "Cage")]
               + [runner("Runner", -1, 0.02)]),
    # A trampoline on the floor throws the runner over a wall.
    "trampoline": ("A runner meets a trampoline, flies up and comes down further on.",
                   scene_basics([4, 2, -12]) + [floor("Floor", -6, 20, 0), at("Trampoline", 3, 0)]
                   + [runner("Runner", -1, 0.02)]),
    # A gate at the foot of a cliff sends the runner to the cliff's top.
    "teleport": ("A runner enters a teleport gate and comes out on top of the cliff.",
                 scene_basics([5, 2, -12]) + [floor("Floor", -6, 3, 0), floor("Cliff", 6, 20, 2),
                                              at("Teleport", 2, 0)] + [runner("Runner", -1, 0.02)]),
    # Every element side by side, for the picture.
    "all": ("Every movement element side by side.",
            scene_basics([9, 2.6, -15]) + [floor("Floor", -4, 22, 0), at("FlyZone", 1.5, 2),
                                           floor("ChannelBank", 4, 4.2, 0), at("SwimZone", 6.3, 0.8, scale=[1, 1, 1]),
                                           at("RunlessZone", 10.5, 1), at("Trampoline", 13, 0),
                                           at("Teleport", 15.2, 0), at("PlayerRescueZone", 19.5, 0.02, "Cage")]
            + [runner("Runner", -2, 0.02)]),
}


def generate(tree):
    # A character's own volumes meet only what they report (the squad, pickups).
    common.write(tree, FOLDER, "Project of the movement-zone test levels.",
                 common.project(tree, LEVELS, common.SQUAD_AND_PICKUPS), LEVELS)
