"""The movement-zone prefabs in assets/prefabs/: FlyZone, SwimZone (both ForceConstantZone),
RunlessZone, Trampoline, Teleport and PlayerRescueZone (a cage holding a trapped squad member).

Zones read as faint tinted volumes with particles drifting the way they push; the trampoline is a
bright pad on a spring; the teleport is a violet gate with a matching exit ring.
"""
from ..scene import primitive, volume

WRITER = "scripts/make-zone-prefabs"

FLY, SWIM, WAIT_RESCUE = "Fly", "Swim", "WaitRescue"
VELOCITY_CHANGE = "VelocityChange"
CARRIED = ["Player", "Enemy", "Default", "Bonus"]


def look(name, shape, position, scale, color, shading="unlit", rotation=None):
    return primitive(name, shape, position, scale, color, rotation, shading=shading)


def zone_volume(oid, size, mask, layer="TriggerZone", center=(0, 0, 0)):
    return volume(oid, "Volume", layer, center, size, mask)


def drift(direction, size, color, rate, speed):
    """Particles drifting through a volume of `size` the way it pushes."""
    return {"name": "Drift", "transform": {"position": [0, -size[1] / 2 if direction[1] > 0 else 0, 0]},
            "components": [{"type": "ParticleSystem", "fields": {
                "looping": True, "burstCount": 0, "rateOverTime": rate, "startLifetime": [1.2, 2.0],
                "startSpeed": speed, "startSize": 0.12, "endSize": 0.05, "startColor": color,
                "endColor": color[:3] + [0], "direction": direction, "spread": 12,
                "shapeRadius": min(size[0], size[1]) / 2, "maxParticles": 120, "destroyWhenDone": False}}]}


def force_zone(name, state, force, mode, size, tint, dots, direction, comment):
    return comment, {
        "id": "Root", "name": name,
        "components": [{"type": "ForceConstantZone", "fields": {
            "triggerDetector": {"ref": "Volume"}, "force": force, "forceMode": mode,
            "characterState": state}}],
        "children": [zone_volume("Volume", size, CARRIED),
                     look("Tint", "Box", [0, 0, 0], size, tint),
                     drift(direction, size, dots, 18, [1.2, 2.0])]}


def runless_zone():
    size = [2, 2, 2]
    return "RunlessZone: a faint amber volume; squad members inside get no run push.", {
        "id": "Root", "name": "RunlessZone", "layer": "TriggerZone",
        "components": [{"type": "BoxCollider", "fields": {"size": size, "isTrigger": True}},
                       {"type": "RunlessZone"}],
        "children": [look("Tint", "Box", [0, 0, 0], size, [1.0, 0.62, 0.12, 0.22]),
                     look("StopBar", "Box", [0, 0.02 - size[1] / 2, -0.9], [1.8, 0.06, 0.1], [1.0, 0.5, 0.05, 1])]}


def trampoline():
    pad = [1.4, 0.2, 1.6]
    spring = [look("Coil%d" % i, "Cylinder", [0, 0.1 + 0.085 * i, 0], [0.55, 0.035, 0.55], [0.78, 0.8, 0.85, 1], "lit")
              for i in range(4)]
    return "Trampoline: a bright red pad on a steel spring; it throws what lands on it up and ahead.", {
        "id": "Root", "name": "Trampoline",
        "components": [{"type": "Trampoline", "fields": {"triggerDetector": {"ref": "Pad"}, "force": [2.5, 9.5, 0],
                                                          "forceMode": VELOCITY_CHANGE}}],
        "children": [
            {"id": "Pad", "name": "Pad", "transform": {"position": [0, 0.5, 0], "scale": pad},
             "components": [{"type": "BoxCollider"},
                            {"type": "TriggerDetector", "fields": {"wishListLayerMask": CARRIED}},
                            {"type": "PrimitiveShape", "fields": {"shape": "Box"}},
                            {"type": "MeshRenderer", "fields": {"color": [0.95, 0.2, 0.25, 1]}}],
             "children": [look("Stripe", "Box", [0, 0.08, 0], [0.7, 0.9, 0.5], [1, 0.92, 0.2, 1])]},
            look("Base", "Box", [0, 0.03, 0], [1.2, 0.06, 1.2], [0.35, 0.35, 0.4, 1], "lit"),
        ] + spring}


def teleport():
    ring = [0.62, 0.3, 0.95, 0.35]
    return "Teleport: a violet gate; what enters comes out of the matching ring at Out.", {
        "id": "Root", "name": "Teleport",
        "components": [{"type": "Teleport", "fields": {"triggerDetectorIn": {"ref": "Volume"},
                                                        "pointOut": {"ref": "Out"}}}],
        "children": [
            zone_volume("Volume", [1.0, 1.6, 2], CARRIED, center=(0, 0.8, 0)),
            look("Gate", "Cylinder", [0, 0.8, 0], [1.2, 0.05, 1.2], ring, rotation=[90, 0, 0]),
            look("GateGlow", "Box", [0, 0.8, 0], [0.9, 1.6, 1.6], [0.7, 0.45, 1.0, 0.18]),
            drift([0, 1, 0], [0.9, 1.6, 1], [0.85, 0.7, 1, 0.9], 14, [0.6, 1.0]),
            {"id": "Out", "name": "Out", "transform": {"position": [6, 2, 0]},
             "children": [look("Ring", "Cylinder", [0, 0.8, 0], [1.2, 0.05, 1.2], ring, rotation=[90, 0, 0])]},
        ]}


def rescue_zone():
    bars = [look("Bar%d" % i, "Box", [-0.6 + 0.3 * i, 0.75, -0.7], [0.05, 1.5, 0.05], [0.3, 0.3, 0.34, 1], "lit")
            for i in range(5)]
    return ("PlayerRescueZone: a cage holding a trapped squad member; the first free one to touch it "
            "frees the prisoner."), {
        "id": "Root", "name": "PlayerRescueZone",
        "components": [{"type": "PlayerRescueZone", "fields": {"triggerDetector": {"ref": "Volume"},
                                                                "playerCharacterToActivate": {"ref": "Prisoner"}}}],
        "children": [
            zone_volume("Volume", [1.8, 1.4, 2], ["Player"], center=(0, 0.7, 0)),
            look("Roof", "Box", [0, 1.52, -0.2], [1.4, 0.06, 1.2], [0.3, 0.3, 0.34, 1], "lit"),
            look("Glow", "Box", [0, 0.75, 0], [1.3, 1.5, 1.0], [1.0, 0.85, 0.3, 0.15]),
            {"id": "Prisoner", "name": "Prisoner", "prefab": "PlayerCharacter",
             "overrides": [{"type": "PlayerCharacter", "fields": {"CharacterStateAtInit": WAIT_RESCUE}}]},
        ] + bars}


PREFABS = {
    "FlyZone": force_zone("FlyZone", FLY, [0, 16, 0], VELOCITY_CHANGE, [2, 4, 2], [0.75, 0.92, 1.0, 0.16],
                          [1, 1, 1, 0.9], [0, 1, 0],
                          "FlyZone (ForceConstantZone): a pale updraft that lifts bodies and carries squad members up in Fly."),
    "SwimZone": force_zone("SwimZone", SWIM, [4, 9.81, 0], VELOCITY_CHANGE, [4, 1.6, 2], [0.2, 0.55, 0.95, 0.28],
                           [0.75, 0.9, 1, 0.9], [1, 0, 0],
                           "SwimZone (ForceConstantZone): a blue current that floats bodies and carries squad members along in Swim."),
    "RunlessZone": runless_zone(),
    "Trampoline": trampoline(),
    "Teleport": teleport(),
    "PlayerRescueZone": rescue_zone(),
}


def generate(tree):
    for name, (comment, prefab) in PREFABS.items():
        tree.write_json("assets/prefabs/%s.json" % name, "%s Written by %s." % (comment, WRITER), prefab)
