"""Objects that prefabs, levels and test levels share. Positions are world units; levels run
along +x on the plane z = 0 and a ground block's floor is its top face."""

SAND, SAND_WALL, GRASS, GRASS_DARK = [0.8, 0.62, 0.4, 1], [0.62, 0.46, 0.29, 1], [0.38, 0.66, 0.24, 1], [0.3, 0.55, 0.19, 1]
ROCK, ROCK_WALL = [0.56, 0.5, 0.46, 1], [0.42, 0.37, 0.34, 1]
WOOD, WOOD_DARK = [0.55, 0.35, 0.2, 1], [0.5, 0.3, 0.18, 1]
SKY_TOP, SKY_BOTTOM = [0.36, 0.62, 0.93, 1], [0.86, 0.93, 0.99, 1]
CLEAR_COLOR = [0.55, 0.75, 0.95, 1]  # behind the sky, where it does not reach

# The effect templates the effects manager copies, by the names of assets/prefabs/vfx/.
EFFECT_TEMPLATES = {
    "boxDestroyVFXTemplate": "BoxDebris", "bonusVFXTemplate": "BonusSparkle", "bombVFXTemplate": "BombBlast",
    "groundCommonVFXTemplate": "GroundDustCommon", "groundNightVFXTemplate": "GroundDustNight",
    "groundBankVFXTemplate": "GroundDustBank", "groundRedVFXTemplate": "GroundDustRed",
    "groundGreenVFXTemplate": "GroundDustGreen", "runVFXTemplate": "RunPuff",
    "rescuePlayerVFXTemplate": "RescueBurst", "wallDestroyVFXTemplate": "BoxDebris"}
FIGHT_EFFECTS = ["HitSparks", "HitFlash"]


def component(kind, fields=None):
    return {"type": kind, "fields": fields} if fields is not None else {"type": kind}


def manager(name, fields=None):
    """An object holding one component of the type it is named after."""
    return {"name": name, "components": [component(name, fields)]}


def primitive(name, kind, position, scale, color, rotation=None, **look):
    """A primitive shape ("Box", "Sphere", "Capsule", "Cylinder") and its renderer; `look` adds
    renderer fields after the colour (shading, receiveShadows)."""
    transform = {"position": position, "scale": scale}
    if rotation:
        transform["rotation"] = rotation
    return {"name": name, "transform": transform,
            "components": [component("PrimitiveShape", {"shape": kind}),
                           component("MeshRenderer", dict({"color": color}, **look))]}


def volume(id_, name, layer, position, size, mask):
    """A trigger box whose detector reports the bodies of the listed layers."""
    return {"id": id_, "name": name, "layer": layer, "transform": {"position": list(position)},
            "components": [component("BoxCollider", {"size": list(size), "isTrigger": True}),
                           component("TriggerDetector", {"wishListLayerMask": list(mask)})]}


def ground_look(color, strip, extra=None):
    """The ground shading: the face colour with a strip of grass along the top edge."""
    fields = {"shading": "ground", "color": color, "stripColor": strip, "stripWidth": 0.25}
    fields.update(extra or {})
    return component("MeshRenderer", fields)


def block(name, x0, x1, y0, y1, depth=2, color=SAND, wall=SAND_WALL, strip=GRASS, strip_wall=GRASS_DARK):
    """A diggable ground block from x0 to x1 and y0 to y1, with its face and wall meshes."""
    return {
        "id": name, "name": name, "layer": "Ground",
        "transform": {"position": [(x0 + x1) / 2, (y0 + y1) / 2, 0], "scale": [x1 - x0, y1 - y0, depth]},
        "components": [
            component("Ground", {"faceMeshFilter": {"ref": name + "Face"}, "faceMeshCollider": {"ref": name, "index": 0},
                                 "borderMeshFilter": {"ref": name + "Walls"},
                                 "borderMeshCollider": {"ref": name, "index": 1}}),
            component("MeshCollider"), component("MeshCollider")],
        "children": [
            {"id": name + "Face", "name": "Face", "layer": "Ground",
             "components": [component("MeshFilter"), ground_look(color, strip)]},
            {"id": name + "Walls", "name": "Walls", "layer": "Ground",
             "components": [component("MeshFilter"), ground_look(wall, strip_wall, {"depthShade": 0.6})]},
        ],
    }


def slab(name, x0, x1, y0, y1, color=ROCK_WALL, depth=2):
    """Solid ground nobody digs (a pool's bed, a bedrock floor): a lit box with a box collider."""
    return {"name": name, "layer": "Ground",
            "transform": {"position": [(x0 + x1) / 2, (y0 + y1) / 2, 0], "scale": [x1 - x0, y1 - y0, depth]},
            "components": [component("PrimitiveShape", {"shape": "Box"}), component("MeshRenderer", {"color": color}),
                           component("BoxCollider")]}


def floor(name, x0, x1, top, depth=2.0):
    """A plain floor one unit thick whose top is at `top`, shaded as ground but not diggable."""
    return {"name": name, "layer": "Ground",
            "transform": {"position": [(x0 + x1) / 2, top - 0.5, 0], "scale": [x1 - x0, 1, depth]},
            "components": [component("BoxCollider"), component("PrimitiveShape", {"shape": "Box"}),
                           ground_look(SAND, GRASS)]}


def at(prefab, x, y, name=None, scale=None):
    """A copy of the shared prefab `prefab` standing at (x, y) on the play plane."""
    o = {"prefab": prefab, "name": name or prefab, "transform": {"position": [x, y, 0]}}
    if scale:
        o["transform"]["scale"] = scale
    return o


def stair(name, x, floor_y, height, ids=None):
    """A ladder up the face of a step `height` tall whose foot is at (x, floor_y); climbers go up
    the line x and step off onto the top. Its points and volume take the ids `ids` + "In",
    "Out" and "Volume" (`ids` is the name unless given)."""
    ids = ids or name
    rungs = [primitive("Rung%d" % i, "Box", [0, 0.3 + 0.5 * i, -0.6], [0.5, 0.06, 0.06], WOOD)
             for i in range(int(height / 0.5))]
    rails = [primitive("Rail" + side, "Box", [dx, height / 2, -0.6], [0.06, height, 0.06], WOOD_DARK)
             for side, dx in (("L", -0.25), ("R", 0.25))]
    return {"name": name, "transform": {"position": [x, floor_y, 0]},
            "components": [component("Stair", {"triggerDetector": {"ref": ids + "Volume"}, "pointIn": {"ref": ids + "In"},
                                               "pointOut": {"ref": ids + "Out"}})],
            "children": rungs + rails + [
                {"id": ids + "In", "name": "In", "transform": {"position": [0, 0, 0]}},
                {"id": ids + "Out", "name": "Out", "transform": {"position": [0.6, height + 0.1, 0]}},
                volume(ids + "Volume", "Volume", "Detector", [-0.2, 0.6, 0], [0.3, 1.2, 2], ["Player"]),
            ]}


def ball(name, x, y):
    """A yellow ball hanging in the air; a tap lets it drop (onto a laser's button, say). A pickup
    of no kind: a squad member that runs into it takes it away, but it is no coin."""
    return {"id": name, "name": name, "layer": "Bonus", "transform": {"position": [x, y, 0], "scale": [0.4, 0.4, 0.4]},
            "components": [component("PrimitiveShape", {"shape": "Sphere"}),
                           component("MeshRenderer", {"color": [1.0, 0.8, 0.15, 1]}),
                           component("Rigidbody", {"isKinematic": True, "mass": 0.3}),
                           component("SphereCollider", {"radius": 0.5}),
                           component("Bonus", {"needEnableRigidbody": True, "rigidbody": {"ref": name}, "bonusType": "Unknown"}),
                           # It glows on and off until the tap drops it.
                           component("TapHint", {"bonus": {"ref": name}, "renderers": [{"ref": name}],
                                                 "glow": [1.0, 1.0, 0.85, 1], "strength": 0.7, "period": 1.2})]}


def camera_fields(fov):
    return {"fieldOfView": fov, "nearClipPlane": 0.3, "farClipPlane": 200, "backgroundColor": CLEAR_COLOR}


def camera(position, pitch=8, fov=50, still_rig=False):
    """The scene's camera (id "camera") pitched down by `pitch` degrees. A `still_rig` holds it
    in place (it never follows anyone) yet notes teleports as a following rig would."""
    components = [component("Camera", camera_fields(fov))]
    if still_rig:
        components.append(component("CameraController", {"blockTimeOnTeleport": 1.5, "cameraT": {"ref": "camera"},
                                                          "cam": {"ref": "camera"}}))
    return {"id": "camera", "name": "Main Camera", "transform": {"position": position, "rotation": [pitch, 0, 0]},
            "components": components}


def sky(top=SKY_TOP, bottom=SKY_BOTTOM):
    return {"name": "Sky", "components": [component("SkyBackground", {"topColor": top, "bottomColor": bottom})]}


def effects_manager(templates=False):
    """The effects manager, with every effect template of the game or with none."""
    if not templates:
        return manager("VFXManager")
    fields = {field: {"prefab": "vfx/" + name} for field, name in EFFECT_TEMPLATES.items()}
    fields["fightVFXTemplates"] = [{"prefab": "vfx/" + name} for name in FIGHT_EFFECTS]
    return manager("VFXManager", fields)


def dig_controller():
    """The dig controller, casting from the camera with id "camera"."""
    return manager("TapHallManager", {
        "mainCamera": {"ref": "camera"}, "pressableLayerMask": ["Ground", "DestroyableDefault", "Bonus"],
        "mouseCatherLayerMask": ["TouchCatcher"], "startPressSize": 0.25, "fullPressSize": 0.8,
        "pressAnimationDuration": 0.2, "maxEffectsPerTick": 8})


def touch_catcher(x, y, width, height):
    """The plane touches land on, just before the blocks' faces (z = -1)."""
    return {"name": "TouchCatcher", "layer": "TouchCatcher",
            "transform": {"position": [x, y, -1], "scale": [width, height, 0.02]},
            "components": [component("BoxCollider", {"isTrigger": True})]}


def basics(camera_object=None, sky_object=None, game=None, dig=True, effects=None, books=None, catcher=(0, 0, 120, 60)):
    """What a playable scene holds besides its level: the camera (if given), the sky, the game
    controller (`game`: its fields, {} for none given, None for no controller), the dig
    controller, the effects manager, the squad's books (`books`: their fields) and the touch
    catcher (`catcher`: centre x, y and size; None for none)."""
    objects = [camera_object] if camera_object else []
    objects.append(sky_object or sky())
    if game is not None:
        objects.append(manager("GameC", game or None))
    if dig:
        objects.append(dig_controller())
    objects.append(effects or effects_manager())
    objects.append(manager("CharactersManager", books))
    if catcher:
        objects.append(touch_catcher(*catcher))
    return objects
