"""The hazard prefabs under assets/prefabs/:

    DeathGround.json     deadly water: a translucent blue pool, a rolling surface, rising bubbles
    WaterDropSplash.json the splash a body makes when it falls in (scaled by the body's mass)
    Laser.json           a red beam from a ceiling emitter to a floor receiver, and its button
    StartGate.json       the start gate: the brick wall of DestroyableBlock.json (pickups.py),
                         tapped open to release the squad

Every prefab's origin sits on the floor line the characters run along (y = 0, z = 0).
"""
from ..scene import primitive, volume
from . import pickups

WRITER = "scripts/make-hazard-prefabs"


def shape(name, kind, position, scale, color, shading="lit", extra=None, id_=None):
    o = primitive(name, kind, position, scale, color, shading=shading, receiveShadows=False)
    if id_:
        o["id"] = id_
    if extra:
        o["components"] += extra
    return o


def particles(name, position, fields):
    return {"name": name, "transform": {"position": position},
            "components": [{"type": "ParticleSystem", "fields": fields}]}


# ------------------------------------------------------------------------------------------------
# Water: 4 wide, 1.5 deep, its surface at y = 0. Scale the instance to fit a pit.

WATER_W, WATER_D = 4.0, 1.5
WATER_BLUE = [0.16, 0.48, 0.95, 0.55]
CREST = [0.72, 0.9, 1.0, 0.8]
CRESTS = 8


def death_ground():
    crests = [shape("Crest%d" % i, "Box", [-WATER_W / 2 + (i + 0.5) * WATER_W / CRESTS, -0.02, 0],
                    [WATER_W / CRESTS * 0.9, 0.07, 2.0], CREST, "unlit") for i in range(CRESTS)]
    return {
        "id": "Root", "name": "DeathGround", "layer": "Water",
        "components": [{"type": "DeathGround", "fields": {
            "collider": {"ref": "Swallow"}, "triggerDetector": {"ref": "Swallow"},
            "waterDropSplash": {"prefab": "WaterDropSplash"},
            # a 0.1-mass pebble makes a small splash, a 1-mass figure a full one, a crate a big one
            "massToScale": {"keys": [[0.1, 0.35], [1, 1], [10, 2.2]]}}}],
        "children": [
            shape("Pool", "Box", [0, -WATER_D / 2, 0], [WATER_W, WATER_D, 2.0], WATER_BLUE),
            shape("Deep", "Box", [0, -WATER_D * 0.8, 0.3], [WATER_W * 0.98, WATER_D * 0.4, 1.2],
                  [0.08, 0.25, 0.65, 0.5]),
            {"name": "Surface", "components": [{"type": "WaterSurface", "fields": {
                "amplitude": 0.05, "speed": 3.0, "wavelength": 1.6}}], "children": crests},
            particles("Bubbles", [0, -WATER_D + 0.1, -0.5], {
                "looping": True, "duration": 1, "burstCount": 0, "rateOverTime": 6,
                "startLifetime": [1.0, 1.6], "startSpeed": [0.6, 0.9], "startSize": 0.07, "endSize": 0.04,
                "startColor": [0.85, 0.95, 1, 0.8], "endColor": [0.85, 0.95, 1, 0.0],
                "direction": [0, 1, 0], "spread": 8, "shapeRadius": WATER_W / 2 - 0.2,
                "destroyWhenDone": False}),
            # The volume that swallows bodies: the whole pool, from just under the surface. Debris
            # ("Trash") removes itself and makes no splash.
            volume("Swallow", "Swallow", "Water", [0, -WATER_D / 2 - 0.05, 0], [WATER_W, WATER_D, 2.0],
                   ["Default", "Player", "Enemy", "Bonus"]),
        ],
    }


def water_drop_splash():
    """Droplets thrown up, and a ring with a spout of white water. Particles keep their own size;
    the ring and the spout grow with the copy's scale, so a heavier body's splash reads larger."""
    foam = [0.92, 0.97, 1, 0.85]
    return {
        "name": "WaterDropSplash",
        "components": [{"type": "ParticleSystem", "fields": {
            "duration": 0.3, "burstCount": 40, "rateOverTime": 0, "startLifetime": [0.5, 0.9],
            "startSpeed": [2.6, 4.2], "startSize": 0.2, "endSize": 0.08,
            "startColor": [0.92, 0.97, 1, 1], "endColor": [0.45, 0.72, 1, 0.0], "gravity": 9,
            "direction": [0, 1, 0], "spread": 35, "shapeRadius": 0.2, "maxParticles": 60,
            # the water removes each copy after its second
            "destroyWhenDone": False}}],
        "children": [
            shape("Ring", "Cylinder", [0, 0.04, 0], [0.9, 0.04, 0.9], foam, "unlit"),
            shape("Spout", "Cylinder", [0, 0.3, 0], [0.22, 0.6, 0.22], [0.92, 0.97, 1, 0.7], "unlit"),
            shape("Crown", "Cylinder", [0, 0.12, 0], [0.5, 0.2, 0.5], [0.85, 0.94, 1, 0.55], "unlit"),
        ],
    }


# ------------------------------------------------------------------------------------------------
# Laser: the beam crosses the running line at x = 0, from the emitter at the top (y = 2.6) to the
# receiver on the floor. The button hangs 1.6 ahead of the beam, above a runner's head: what
# falls on it (a pickup dropped by a tap, a thrown character) switches the laser off.

BEAM_TOP = 2.45
RED = [1.0, 0.12, 0.08, 1]
BUTTON_AT = [-1.6, 1.45, 0]


def laser():
    beam_h = BEAM_TOP
    return {
        "id": "Root", "name": "Laser",
        "components": [{"type": "Laser", "fields": {
            "buttonTrigger": {"ref": "ButtonVolume"}, "killTrigger": {"ref": "KillVolume"},
            "laserObject": {"ref": "Beam"}, "buttonMeshRenderer": {"ref": "ButtonTop"},
            "buttonMaterialGreen": [0.15, 0.85, 0.3, 1]}}],
        "children": [
            shape("Emitter", "Box", [0, BEAM_TOP + 0.2, 0], [0.55, 0.32, 0.7], [0.22, 0.22, 0.26, 1]),
            # A gantry behind the beam holds the emitter up.
            shape("Post", "Box", [0.45, (BEAM_TOP + 0.36) / 2, 0.5], [0.14, BEAM_TOP + 0.36, 0.14], [0.3, 0.3, 0.34, 1]),
            shape("Arm", "Box", [0.22, BEAM_TOP + 0.3, 0.5], [0.6, 0.12, 0.14], [0.3, 0.3, 0.34, 1]),
            shape("Lens", "Sphere", [0, BEAM_TOP + 0.03, 0], [0.26, 0.16, 0.26], [1, 0.35, 0.25, 1], "unlit"),
            shape("Receiver", "Box", [0, 0.04, 0], [0.45, 0.08, 0.7], [0.22, 0.22, 0.26, 1]),
            {"id": "Beam", "name": "Beam", "children": [
                shape("Core", "Box", [0, beam_h / 2, 0], [0.07, beam_h, 0.07], [1, 0.55, 0.45, 1], "unlit"),
                shape("Glow", "Box", [0, beam_h / 2, 0], [0.2, beam_h, 0.2], [1, 0.08, 0.04, 0.45], "unlit"),
                shape("Halo", "Box", [0, beam_h / 2, 0], [0.42, beam_h, 0.42], [1, 0.1, 0.05, 0.16], "unlit"),
                particles("Sparks", [0, 0.1, 0], {
                    "looping": True, "duration": 1, "burstCount": 0, "rateOverTime": 24,
                    "startLifetime": [0.2, 0.4], "startSpeed": [1.0, 2.0], "startSize": 0.06, "endSize": 0.0,
                    "startColor": [1, 0.75, 0.3, 1], "endColor": [1, 0.1, 0.05, 0], "gravity": 6,
                    "direction": [0, 1, 0], "spread": 70, "destroyWhenDone": False}),
                # The kill volume sits inside the beam object: switching the beam off stops the kills.
                volume("KillVolume", "KillVolume", "Kill", [0, beam_h / 2, 0], [0.16, beam_h, 2.0],
                       ["Player", "Enemy"]),
            ]},
            {"name": "Button", "transform": {"position": BUTTON_AT}, "children": [
                shape("Bracket", "Box", [0, 0.35, 0.45], [0.12, 0.7, 0.12], [0.3, 0.3, 0.34, 1]),
                shape("Plate", "Box", [0, 0, 0], [0.7, 0.1, 0.9], [0.25, 0.25, 0.3, 1]),
                shape("ButtonTop", "Cylinder", [0, 0.09, 0], [0.45, 0.08, 0.45], RED, id_="ButtonTop"),
                # Debris ("Trash") flying about does not press it.
                volume("ButtonVolume", "ButtonVolume", "Detector", [0, 0.25, 0], [0.6, 0.35, 1.0],
                       ["Default", "Player", "Enemy", "Bonus"]),
            ]},
        ],
    }


# ------------------------------------------------------------------------------------------------
# Start gate: the breakable brick wall, tagged for the tap and carrying the activator. It stands
# 2.4 tall on its origin's floor line shifted down: place it at the floor height + 1.2.

GATE_SCALE = [2.4, 2.4, 3]


def start_gate():
    wall = pickups.wall()
    wall["name"] = "StartGate"
    wall["tag"] = "DestroyOnTap"
    wall["transform"]["scale"] = GATE_SCALE
    wall["components"].append({"type": "PlayerActivator", "fields": {"destroyableBlock": {"ref": "Root"}}})
    return wall


PREFABS = {
    "DeathGround": ("DeathGround: deadly water, 4 wide and 1.5 deep, surface at y = 0", death_ground),
    "WaterDropSplash": ("WaterDropSplash: the splash of a body falling into the water", water_drop_splash),
    "Laser": ("Laser: a beam over x = 0 from a ceiling emitter to the floor, its button ahead of it", laser),
    "StartGate": ("StartGate: a brick wall 1.2 wide and 2.4 tall around its origin; a tap breaks it and "
                  "releases the squad", start_gate),
}


def generate(tree):
    for name, (comment, build) in PREFABS.items():
        tree.write_json("assets/prefabs/%s.json" % name, "%s (made by %s)." % (comment, WRITER), build())
