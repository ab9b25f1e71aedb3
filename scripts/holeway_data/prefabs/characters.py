"""The stick-figure prefabs assets/prefabs/PlayerCharacter.json and EnemyCharacter.json.

One table of bones (where each joint sits, how thick the limb is, its ragdoll body, collider and
joint) builds both figures; they differ in colour, layer, hair and the components on the root.
The root keeps the living body (Rigidbody, CapsuleCollider, Animator, RagdollController); the
game components and trigger detectors go in ROOT_COMPONENTS / ROOT_CHILDREN below.
"""
import json
import re

from ..scene import volume

WRITER = "scripts/make-character-prefabs"

# ------------------------------------------------------------------------------------------------
# Measures (world units). The root's origin is at the feet; the figure stands 1.15 tall, facing +z.

CAPSULE_HEIGHT = 1.1
CAPSULE_RADIUS = 0.25

LIMB_R = 0.06      # radius of arms (thick: a stick figure must read at 360 x 640)
LEG_R = 0.065      # radius of legs
TORSO_R = 0.095
HEAD_R = 0.125
HAND_R = 0.06

# name, parent, local position of the joint, the bone's length along its main direction
BONES = [
    ("Pelvis", "Rig", (0, 0.55, 0)),
    ("Torso", "Pelvis", (0, 0.04, 0)),
    ("Head", "Torso", (0, 0.36, 0)),
    ("UpperArm.L", "Torso", (0.16, 0.31, 0)),
    ("LowerArm.L", "UpperArm.L", (0, -0.19, 0)),
    ("Hand.L", "LowerArm.L", (0, -0.18, 0)),
    ("UpperArm.R", "Torso", (-0.16, 0.31, 0)),
    ("LowerArm.R", "UpperArm.R", (0, -0.19, 0)),
    ("Hand.R", "LowerArm.R", (0, -0.18, 0)),
    ("UpperLeg.L", "Pelvis", (0.075, -0.02, 0)),
    ("LowerLeg.L", "UpperLeg.L", (0, -0.25, 0)),
    ("Foot.L", "LowerLeg.L", (0, -0.24, 0)),
    ("UpperLeg.R", "Pelvis", (-0.075, -0.02, 0)),
    ("LowerLeg.R", "UpperLeg.R", (0, -0.25, 0)),
    ("Foot.R", "LowerLeg.R", (0, -0.24, 0)),
]


def down_capsule(length, radius, extra=0.0):
    """A capsule collider hanging from the joint along -y, `extra` reaching past the next joint."""
    total = length + extra
    return {"type": "CapsuleCollider",
            "fields": {"center": [0, -total / 2, 0], "radius": radius, "height": total + 0.0}}


# The ragdoll part of each limb bone: mass, collider (off while alive) and its joint to the parent
# limb. Hinge angles: negative x swings forward (elbows bend forward, knees backward).
def ragdoll(name):
    side = name[-1] if name.endswith((".L", ".R")) else ""
    if name == "Pelvis":
        return 0.2, {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [0.24, 0.14, 0.14]}}, None
    if name == "Torso":
        return 0.25, {"type": "CapsuleCollider",
                      "fields": {"center": [0, 0.17, 0], "radius": TORSO_R, "height": 0.34}}, \
            cone("Pelvis", (0, 1, 0), 40, 20, 15)
    if name == "Head":
        return 0.12, {"type": "SphereCollider", "fields": {"center": [0, 0.1, 0], "radius": HEAD_R}}, \
            cone("Torso", (0, 1, 0), 35, 25, 30)
    if name.startswith("UpperArm"):
        return 0.1, down_capsule(0.19, LIMB_R), cone("Torso", (0, -1, 0), 80, 70, 30)
    if name.startswith("LowerArm"):
        # reaches over the hand, which has no body of its own
        return 0.1, down_capsule(0.18, LIMB_R, HAND_R), hinge("UpperArm." + side, -135, 5)
    if name.startswith("UpperLeg"):
        return 0.15, down_capsule(0.25, LEG_R), cone("Pelvis", (0, -1, 0), 70, 30, 15)
    if name.startswith("LowerLeg"):
        # reaches down to the sole
        return 0.12, down_capsule(0.24, LEG_R, 0.04), hinge("UpperLeg." + side, -5, 135)
    return None


def cone(parent, axis, span1, span2, twist):
    return {"type": "ConeTwistJoint",
            "fields": {"connectedBody": {"ref": parent}, "anchor": [0, 0, 0], "axis": list(axis),
                       "swingAxis": [0, 0, 1], "swingSpan1": span1, "swingSpan2": span2, "twistSpan": twist}}


def hinge(parent, lo, hi):
    return {"type": "HingeJoint",
            "fields": {"connectedBody": {"ref": parent}, "anchor": [0, 0, 0], "axis": [1, 0, 0],
                       "useLimits": True, "minAngle": lo, "maxAngle": hi}}


# What each bone looks like: (shape, local position, Euler rotation, scale) of its mesh child.
def look(name):
    if name == "Pelvis":
        return [("Capsule", (0, -0.01, 0), (0, 0, 90), (0.15, 0.12, 0.15))]
    if name == "Torso":
        return [("Capsule", (0, 0.17, 0), (0, 0, 0), (TORSO_R * 2, 0.19, TORSO_R * 2))]
    if name == "Head":
        return [("Sphere", (0, 0.1, 0), (0, 0, 0), (HEAD_R * 2,) * 3)]
    if name.startswith(("UpperArm", "LowerArm")):
        length = 0.19 if "Upper" in name else 0.18
        return [("Capsule", (0, -length / 2, 0), (0, 0, 0), (LIMB_R * 2, length / 2 + LIMB_R, LIMB_R * 2))]
    if name.startswith(("UpperLeg", "LowerLeg")):
        length = 0.25 if "Upper" in name else 0.24
        return [("Capsule", (0, -length / 2, 0), (0, 0, 0), (LEG_R * 2, length / 2 + LEG_R, LEG_R * 2))]
    if name.startswith("Hand"):
        return [("Sphere", (0, -0.02, 0), (0, 0, 0), (HAND_R * 2,) * 3)]
    if name.startswith("Foot"):
        return [("Box", (0, -0.015, 0.04), (0, 0, 0), (0.11, 0.06, 0.2))]
    return []


# Hair styles under Head, one primitive each (the character shows one, tinted from hairMaterials).
HAIR = [
    ("Hair1", "Sphere", (0, 0.16, -0.01), (-10, 0, 0), (0.27, 0.17, 0.28)),   # a cap
    ("Hair2", "Box", (0, 0.21, -0.01), (0, 0, 0), (0.07, 0.12, 0.26)),        # a crest
    ("Hair3", "Sphere", (0, 0.11, -0.12), (0, 0, 0), (0.17, 0.17, 0.17)),     # a bun at the back
]
# Hair colours, for PlayerCharacter.hairMaterials.
HAIR_COLOURS = {
    "brown": [0.45, 0.26, 0.12, 1],
    "blond": [0.96, 0.78, 0.28, 1],
    "black": [0.13, 0.11, 0.12, 1],
    "red": [0.86, 0.32, 0.12, 1],
    "pink": [0.95, 0.45, 0.68, 1],
}

KINDS = {
    "PlayerCharacter": {"layer": "Player", "colour": [0.88, 0.89, 0.91, 1], "hair": True},
    "EnemyCharacter": {"layer": "Enemy", "colour": [0.55, 0.09, 0.08, 1], "hair": False},
}

# Tuning of the game components, tried on the character test levels (tests/characters/data):
# a squad runs along a block, falls through a dug hole, lands and runs on; characters hold back
# behind one another; a stair carries them up in file. Scenes override what they need.
CHARACTER_TUNING = {
    "checkGroundOffset": 0.05, "fightSpeed": 30, "fightRange": 0.7, "maxVelocity": 2.2,
    "capsuleNormalR": CAPSULE_RADIUS, "capsuleFightR": 0.3, "checkGroundMask": ["Ground", "GroundBorder"],
    "health": 3, "ANIM_COUNT_Fight": 3,
    "capsuleCollider": {"ref": "Root"}, "shadow": {"ref": "Shadow"}, "animator": {"ref": "Root"},
    "rigidbody": {"ref": "Root"}, "ragdollController": {"ref": "Root"},
    "rightHandForPunch": {"ref": "Hand.R"}, "leftHandForPunch": {"ref": "Hand.L"}, "rightLegForPunch": {"ref": "Foot.R"},
}
PLAYER_TUNING = {
    "CharacterStateAtInit": "WaitStart",  # trapped characters are set to WaitRescue in their scenes
    "runForce": [20, 0, 0], "stairSpeed": 2, "fightWaitRange": 0.1, "fightWaitSpeed": 30, "stairImpulse": [2, 1, 0],
    "playerTriggerDetector": {"ref": "AheadVolume"}, "catcherTriggerDetector": {"ref": "Catcher"},
    "hairMeshRenderers": [{"ref": "Hair1"}, {"ref": "Hair2"}, {"ref": "Hair3"}],
    "hairMaterials": list(HAIR_COLOURS.values()),
}
ENEMY_TUNING = {"CharacterStateAtInit": "WaitFight"}  # the arena starts only enemies in it


# Components the game adds on the root, and children such as trigger detectors, per kind.
ROOT_COMPONENTS = {
    "PlayerCharacter": [{"type": "PlayerCharacter", "fields": dict(CHARACTER_TUNING, **PLAYER_TUNING)}],
    "EnemyCharacter": [{"type": "EnemyCharacter", "fields": dict(CHARACTER_TUNING, **ENEMY_TUNING)}],
}
ROOT_CHILDREN = {
    # The hold-back volume sits just ahead of the figure (its facing is local +z): another squad
    # member closer than about 0.85 ahead holds it back. The catcher covers the body.
    "PlayerCharacter": [volume("AheadVolume", "AheadVolume", "Detector", (0, 0.55, 0.45), (0.3, 0.8, 0.3), ["Player"]),
                        volume("Catcher", "Catcher", "Detector", (0, 0.55, 0), (0.6, 1.1, 0.6), ["Bonus"])],
    "EnemyCharacter": [],
}

LIMB_LAYER = "Trash"  # hits the ground, not the living capsules (project.json noCollision)


def r(v):
    """Rounds for readable files."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, float):
        return round(v, 4)
    return v


def clean(o):
    if isinstance(o, dict):
        return {k: clean(v) for k, v in o.items()}
    if isinstance(o, list):
        return [clean(v) for v in o]
    return r(o)


def mesh(name, shape, pos, rot, scale, colour):
    return {"name": name, "layer": LIMB_LAYER,
            "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
            "components": [{"type": "PrimitiveShape", "fields": {"shape": shape}},
                           {"type": "MeshRenderer", "fields": {"color": colour}}]}


def build(kind):
    looks = KINDS[kind]
    colour = looks["colour"]
    objects = {}
    limb_bodies, limb_colliders = [], []
    for name, parent, pos in BONES:
        o = {"id": name, "name": name, "layer": LIMB_LAYER, "transform": {"position": list(pos)},
             "components": [], "children": []}
        part = ragdoll(name)
        if part:
            mass, collider, joint = part
            o["components"].append({"type": "Rigidbody",
                                    "fields": {"mass": mass, "isKinematic": True, "drag": 0.4, "angularDrag": 3.0}})
            o["components"].append(dict(collider, enabled=False))
            if joint:
                o["components"].append(joint)
            limb_bodies.append({"ref": name})
            limb_colliders.append({"ref": name})
        for i, (shape, p, rot, scale) in enumerate(look(name)):
            o["children"].append(mesh(name + " Mesh", shape, p, rot, scale, colour))
        objects[name] = o
        if parent != "Rig":
            objects[parent]["children"].append(o)
    if looks["hair"]:
        for name, shape, p, rot, scale in HAIR:
            h = mesh(name, shape, p, rot, scale, HAIR_COLOURS["brown"])
            h["id"] = name
            h["active"] = False
            objects["Head"]["children"].append(h)
    for o in objects.values():
        if not o["children"]:
            del o["children"]
        if not o["components"]:
            del o["components"]

    rig = {"id": "Rig", "name": "Rig", "layer": LIMB_LAYER, "children": [objects["Pelvis"]]}
    shadow = {"id": "Shadow", "name": "Shadow", "active": False,
              "components": [{"type": "BlobShadow", "fields": {"radius": 0.4, "opacity": 0.45}}]}
    root_components = [
        {"type": "Rigidbody", "fields": {"mass": 1, "constraints": "FreezeRotation"}},
        {"type": "CapsuleCollider",
         # Frictionless: a runner pressed against a wall by its own push must not hang on it.
         "fields": {"center": [0, CAPSULE_HEIGHT / 2, 0], "radius": CAPSULE_RADIUS, "height": CAPSULE_HEIGHT,
                    "friction": 0}},
        {"type": "Animator", "fields": {"controller": "animation/Character.controller.json"}},
        {"type": "RagdollController",
         "fields": {"needDisableAtStart": True, "mainRigidbody": {"ref": "Root"}, "mainCollider": {"ref": "Root"},
                    "mainAnimator": {"ref": "Root"}, "rigidbodiesInChildren": limb_bodies,
                    "collidersInChildren": limb_colliders}},
    ] + ROOT_COMPONENTS[kind]
    root = {"id": "Root", "name": kind, "layer": looks["layer"], "components": root_components,
            "children": [rig, shadow] + ROOT_CHILDREN[kind]}
    return clean(root)


def compact(text):
    """Number triples and references on one line each, for reading."""
    text = re.sub(r"\[\s+([-0-9.e]+),\s+([-0-9.e]+),\s+([-0-9.e]+)(?:,\s+([-0-9.e]+))?\s+\]",
                  lambda m: "[" + ", ".join(g for g in m.groups() if g is not None) + "]", text)
    return re.sub(r'\{\s+"ref": ("[^"]+")\s+\}', r'{"ref": \1}', text)


def generate(tree):
    for kind in KINDS:
        comment = [kind + ": a stick figure on bones Rig/Pelvis/... (made by %s)." % WRITER]
        if KINDS[kind]["hair"]:
            comment.append("Hair colours: " + ", ".join("%s %s" % (k, json.dumps(v)) for k, v in HAIR_COLOURS.items()))
        tree.write_json("assets/prefabs/%s.json" % kind, comment, build(kind), reformat=compact)
