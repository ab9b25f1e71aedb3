"""The finish helicopter, assets/prefabs/Helicopter.json: a red rescue helicopter hovering
over the goal, main and tail rotors spinning, a rope ladder it lets down when the first squad
member comes near, and a cabin door that swings open. Squad members climb the ladder (a finish
stair) into the cabin and are finished; on the win the ladder comes up, the door shuts and the
helicopter flies off up and ahead.
The prefab's origin is the foot of the ladder on the floor line the characters run along
(y = 0, z = 0). The helicopter hangs behind the play plane, where finish climbers go (z = 2), so
the squad runs under its tail and climbs with its back to the camera.
"""
from ..scene import primitive, volume

WRITER = "scripts/make-finish-prefabs"

HOVER = 4.6    # height of the cabin floor, where the ladder hangs from; its full length
ZB = 2.3       # depth of the helicopter's centre line; climbers pass just in front (z = 2)
BODY = [0.5, HOVER + 0.9, ZB]  # the fuselage's centre
HALF = [2.0, 1.0, 0.95]        # the fuselage's half sizes (an ellipsoid)

RED, RED_DARK = [0.86, 0.2, 0.13, 1], [0.7, 0.14, 0.1, 1]
WHITE, GLASS = [0.95, 0.95, 0.93, 1], [0.55, 0.8, 0.96, 1]
STEEL, DARK, INSIDE = [0.42, 0.43, 0.47, 1], [0.2, 0.2, 0.23, 1], [0.1, 0.1, 0.13, 1]
CORD, RUNG = [0.86, 0.74, 0.5, 1], [0.64, 0.44, 0.24, 1]


def shape(name, kind, position, scale, color, rotation=None, shading="lit"):
    return primitive(name, kind, position, scale, color, rotation, shading=shading, receiveShadows=False)


def group(name, position, children, components=None, id_=None, rotation=None, active=True):
    o = {"name": name, "transform": {"position": position}, "children": children}
    if rotation:
        o["transform"]["rotation"] = rotation
    if components:
        o["components"] = components
    if id_:
        o["id"] = id_
    if not active:
        o["active"] = False
    return o


def squad_volume(name, id_, position, size):
    """A trigger volume that reports squad members only."""
    return volume(id_, name, "Detector", position, size, ["Player"])


def fuselage():
    """The body around its centre: the shell, the nose glass, the cabin's doorway and door."""
    hx, hy, hz = HALF
    door_w, door_h = 1.1, 1.25
    hinge = [0.05, -0.1, -hz - 0.04]  # the doorway's front edge, on the side facing the camera
    return group("Body", BODY, [
        shape("Shell", "Sphere", [0, 0, 0], [2 * hx, 2 * hy, 2 * hz], RED),
        shape("Belly", "Sphere", [-0.2, -0.35, 0], [3.4, 1.2, 1.75], RED_DARK),
        shape("NoseGlass", "Sphere", [1.3, 0.22, 0], [1.7, 1.25, 1.55], GLASS),
        shape("Stripe", "Box", [-1.0, -0.05, -hz + 0.12], [1.6, 0.16, 0.2], WHITE),
        shape("Window", "Box", [-1.25, 0.35, -hz + 0.2], [0.45, 0.4, 0.2], GLASS),
        shape("Doorway", "Box", [hinge[0] - door_w / 2, hinge[1], -hz - 0.02], [door_w, door_h, 0.04], INSIDE),
        group("DoorHinge", hinge, [
            shape("DoorPanel", "Box", [-door_w / 2, 0, 0], [door_w, door_h, 0.06], RED_DARK),
            shape("DoorWindow", "Box", [-door_w / 2, 0.25, -0.02], [0.55, 0.4, 0.05], GLASS),
            shape("DoorHandle", "Box", [-door_w + 0.15, -0.1, -0.05], [0.14, 0.05, 0.05], WHITE),
        ], id_="Door"),
        shape("Cross", "Box", [-1.0, 0.32, -hz + 0.14], [0.3, 0.09, 0.2], WHITE),
        shape("CrossUp", "Box", [-1.0, 0.32, -hz + 0.15], [0.09, 0.3, 0.2], WHITE),
    ])


def tail():
    y = BODY[1] + 0.25
    blades = [shape("Blade%d" % i, "Box", [0, 0, 0], [1.3, 0.13, 0.04], DARK, rotation=[0, 0, 90 * i])
              for i in range(2)]
    return [
        shape("TailBoom", "Cylinder", [-2.9, y, ZB], [0.34, 1.65, 0.34], RED, rotation=[0, 0, 90]),
        shape("TailTip", "Sphere", [-4.5, y, ZB], [0.45, 0.45, 0.45], RED),
        shape("TailFin", "Box", [-4.45, y + 0.55, ZB], [0.55, 1.1, 0.1], RED_DARK, rotation=[0, 0, -18]),
        shape("Stabiliser", "Box", [-4.0, y, ZB], [0.5, 0.08, 1.1], RED_DARK),
        group("TailRotor", [-4.5, y + 0.15, ZB - 0.32], blades + [
            shape("TailHub", "Cylinder", [0, 0, 0], [0.18, 0.05, 0.18], STEEL, rotation=[90, 0, 0])],
            components=[{"type": "RotatingObject", "fields": {"rotateVector": [0, 0, 1100]}}]),
    ]


def main_rotor():
    top = BODY[1] + HALF[1]
    blades = [shape("Blade%d" % i, "Box", [0, 0, 0], [6.4, 0.05, 0.26], DARK, rotation=[0, 90 * i, 0])
              for i in range(2)]
    return [
        shape("Hump", "Sphere", [BODY[0] - 0.2, top - 0.1, ZB], [1.5, 0.5, 1.0], RED),
        shape("Mast", "Cylinder", [BODY[0], top + 0.2, ZB], [0.16, 0.2, 0.16], STEEL),
        group("MainRotor", [BODY[0], top + 0.42, ZB], blades + [
            shape("Hub", "Cylinder", [0, 0, 0], [0.38, 0.07, 0.38], STEEL)],
            components=[{"type": "RotatingObject", "fields": {"rotateVector": [0, 640, 0]}}]),
    ]


def skids():
    y = HOVER - 0.45
    parts = []
    for side, dz in (("L", -0.68), ("R", 0.68)):
        z = ZB + dz
        parts.append(shape("Skid" + side, "Box", [BODY[0], y, z], [3.6, 0.09, 0.09], DARK))
        parts.append(shape("SkidTip" + side, "Box", [BODY[0] + 1.92, y + 0.1, z], [0.36, 0.09, 0.09], DARK,
                           rotation=[0, 0, 35]))
        for i, dx in enumerate((-0.6, 1.5)):
            parts.append(shape("Strut%s%d" % (side, i), "Box", [BODY[0] + dx, y + 0.28, z - dz * 0.2],
                               [0.07, 0.55, 0.07], STEEL, rotation=[dz * 18, 0, 0]))
    return parts


def ladder():
    """The rope ladder: its object's local y scale is its length, its top at the cabin floor."""
    rungs = [shape("Rung%d" % i, "Box", [0, -(i + 0.5) / 10, 0], [0.5, 0.012, 0.05], RUNG) for i in range(10)]
    cords = [shape("Cord" + s, "Box", [dx, -0.5, 0], [0.05, 1, 0.05], CORD) for s, dx in (("L", -0.25), ("R", 0.25))]
    rope = group("Rope", [0, HOVER, ZB], cords + rungs, id_="Rope")
    rope["transform"]["scale"] = [1, HOVER, 1]
    return rope


def stair():
    """The finish stair along the ladder: climbers go up x = 0 on z = 2 and face the helicopter."""
    return group("RopeStair", [0, 0, 0], [
        {"id": "StairIn", "name": "In", "transform": {"position": [0, 0, 0]}},
        {"id": "StairOut", "name": "Out", "transform": {"position": [0, HOVER + 0.8, 0]}},
        squad_volume("Volume", "StairVolume", [-0.15, 0.6, 0.5], [0.3, 1.2, 3.0]),
    ], components=[{"type": "Stair", "fields": {"triggerDetector": {"ref": "StairVolume"}, "IsFinishStair": True,
                                                "pointIn": {"ref": "StairIn"}, "pointOut": {"ref": "StairOut"}}}],
        id_="RopeStair")


def helicopter():
    return {
        "id": "Root", "name": "Helicopter",
        "components": [{"type": "Helicopter", "fields": {
            "stairToDisable": {"ref": "RopeStair"},
            "throwRopeTriggerDetector": {"ref": "ApproachVolume"},
            "getPlayerTriggerDetector": {"ref": "CabinVolume"},
            "doorOpenedRotation": [0, -70, 0], "doorClosedRotation": [0, 0, 0], "doorCloseTime": 0.5,
            "door": {"ref": "Door"},
            "flySpeedCurve": {"keys": [[0, 0, 0, 0], [1, 1, 2, 2]]},
            "flyMaxOffset": [16, 9, 0], "flyTime": 3.5,
            "ropeT": {"ref": "Rope"}, "ropeMaxScale": HOVER, "ropeScaleDuration": 0.6}}],
        "children": [fuselage()] + tail() + main_rotor() + skids() + [
            ladder(), stair(),
            # Squad members coming near: 6 units ahead of the ladder, so it is down before they are.
            squad_volume("ApproachVolume", "ApproachVolume", [-3.0, 1.5, 0], [6.0, 3.0, 2.0]),
            # The doorway: a climber whose head reaches the cabin floor is aboard.
            squad_volume("CabinVolume", "CabinVolume", [0, HOVER + 0.3, 2.0], [1.2, 0.8, 1.0]),
        ]}


def generate(tree):
    tree.write_json("assets/prefabs/Helicopter.json",
                    "Helicopter: the finish helicopter, its rope ladder and the cabin door. Written by %s." % WRITER,
                    helicopter())
