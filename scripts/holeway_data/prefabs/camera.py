"""The camera prefabs in assets/prefabs/: CameraRig (the rig that follows the squad's leader,
with its camera as a child) and CameraZone (a volume that changes the rig's follow rules when a
squad member enters it). A level sets the rig's playerCharacter (and, for an arena, nothing
else: the arena names its own camera point) through an override."""
from ..scene import camera_fields, component

WRITER = "scripts/make-camera-prefabs"


def camera_rig():
    # The camera stands behind and a little ahead of the followed character, so more of the level
    # ahead shows; in a fight it comes nearer and looks down on the arena.
    return "CameraRig: follows the squad's leader; its child Main Camera eases into the fight pose.", {
        "id": "Root", "name": "CameraRig",
        "components": [component("CameraController", {
            "cameraT": {"ref": "Camera"}, "cam": {"ref": "Camera"},
            "smoothPlayerFollow": 3, "fightModeChangeTime": 0.8, "tryGetNewCooldown": 0.3,
            "blockTimeOnTeleport": 1.0,
            "normalCameraPos": [2.5, 1.8, -11], "normalCameraEuler": [8, 0, 0],
            "fightCameraPos": [0, 2.4, -8.5], "fightCameraEuler": [12, 0, 0],
            "normalFieldOfView": 50, "fightFieldOfView": 42,
            "fightCameraEulerCurve": "easeInOut", "fightCameraPosCurve": "easeInOut"})],
        "children": [
            {"id": "Camera", "name": "Main Camera",
             "transform": {"position": [2.5, 1.8, -11], "rotation": [8, 0, 0]},
             "components": [component("Camera", camera_fields(50))]},
        ]}


def camera_zone():
    size = [2, 6, 2]
    return ("CameraZone: an invisible volume; a squad member entering it sets the rig's follow rules "
            "(fields set per level through an override)."), {
        "id": "Root", "name": "CameraZone", "layer": "TriggerZone",
        "components": [component("BoxCollider", {"size": size, "isTrigger": True}),
                       component("TriggerDetector", {"wishListLayerMask": ["Player"]}),
                       component("CameraZone")]}


def generate(tree):
    for name, (comment, prefab) in {"CameraRig": camera_rig(), "CameraZone": camera_zone()}.items():
        tree.write_json("assets/prefabs/%s.json" % name, "%s (made by %s)." % (comment, WRITER), prefab)
