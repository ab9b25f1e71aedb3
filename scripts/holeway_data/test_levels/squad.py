"""The squad test levels (tests/squad/data): a squad behind a gate runs along one block into an
arena. The figures, the ground block, the gate and the scene basics are those of the character
test levels."""
from ..scene import basics, block, camera_fields, component, manager, volume
from . import characters, common

FOLDER = "tests/squad/data"
ARENA_X = 14.0
MAX_D_TO_NOT_FIGHT = 4.0  # tests/squad/LevelTest.cpp counts on it


def camera_rig(position):
    """The rig follows the leader; its camera is a child, posed by the rig."""
    offset = [0, 0.6, -9]
    return {"name": "CameraRig", "transform": {"position": [position[0], 0, 0]},
            "components": [component("CameraController", {
                "cameraT": {"ref": "camera"}, "cam": {"ref": "camera"},
                "smoothPlayerFollow": 4, "fightModeChangeTime": 0.5, "tryGetNewCooldown": 0.3,
                "blockTimeOnTeleport": 1.0,
                "normalCameraPos": offset, "normalCameraEuler": [8, 0, 0],
                "fightCameraPos": [0, 1.2, -7], "fightCameraEuler": [10, 0, 0],
                "normalFieldOfView": 50, "fightFieldOfView": 45})],
            "children": [{"id": "camera", "name": "Main Camera",
                          "transform": {"position": offset, "rotation": [8, 0, 0]},
                          "components": [component("Camera", camera_fields(50))]}]}


def scene_basics(camera_position):
    """The character levels' basics with the rig in place of the bare camera, and the books tuned."""
    return [camera_rig(camera_position), manager("GameC")] + basics(
        books={"maxDToNotFight": MAX_D_TO_NOT_FIGHT, "maxDToNotFinish": 3})


def arena(enemies, enemy_health):
    """The arena: a volume the squad walks into, four waiting points short of the enemies."""
    foes = [{"prefab": "EnemyCharacter", "name": "Enemy%d" % (i + 1),
             "transform": {"position": [x, 0.02, z], "rotation": [0, -90, 0]},
             "overrides": [{"type": "EnemyCharacter", "fields": {"health": enemy_health}}]}
            for i, (x, z) in enumerate(enemies)]
    return {"name": "Arena", "transform": {"position": [ARENA_X, 0, 0]},
            "components": [component("FightZone", {
                "triggerDetector": {"ref": "arenaVolume"}, "waitPointBases": {"ref": "arenaBase"},
                "offsets": [[0, 0, 0], [-0.8, 0, 0.6], [-0.8, 0, -0.6], [-1.6, 0, 0]],
                "CamPoint": {"ref": "arenaCam"}})],
            "children": [volume("arenaVolume", "Volume", "Detector", [-2.5, 0.8, 0], [0.6, 1.6, 3], ["Player"]),
                         {"id": "arenaBase", "name": "WaitPoints", "transform": {"position": [-0.5, 0, 0]}},
                         {"id": "arenaCam", "name": "CamPoint", "transform": {"position": [0, 0, 0]}}] + foes}


def level(squad_size, enemies, enemy_health):
    return (scene_basics([3, 0.2, -9]) + [block("Ground", -8, 30, -1, 0, depth=4), common.gate_post(0.6, 0),
                                          arena(enemies, enemy_health)]
            + common.squad(squad_size, 0, 0.02))


LEVELS = {
    # Four run into an arena of two; the squad wins and runs on.
    "arena": ("Four behind a gate run into an arena with two enemies, win the fight and run on.",
              level(4, [(1.0, 0.0), (1.6, 0.7)], 3)),
    # One runs into an arena of three tough enemies and loses.
    "lost": ("One behind a gate runs into an arena with three tough enemies and loses the level.",
             level(1, [(1.0, 0.0), (1.6, 0.7), (1.6, -0.7)], 20)),
}


def generate(tree):
    common.write(tree, FOLDER, "Project of the squad test levels.",
                 common.with_scenes(characters.project(tree), LEVELS), LEVELS)
