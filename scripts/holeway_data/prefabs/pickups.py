"""The prefabs of the breakable things and pickups under assets/prefabs/:
DestroyableBlock (a wall of bricks), DestroyableBox (a crate), Coin (and CoinFlyer, a picked-up
coin on its way to the counter), Bomb and Diamond.
A wall's object carries its size as its scale (the blast radius follows it); its bricks keep a
local scale of 1, since they shrink from 1 when the wall breaks.
"""
from ..scene import component, primitive

WRITER = "scripts/make-pickup-prefabs"
UPRIGHT_ON_THE_PLANE = ["FreezePositionZ", "FreezeRotation"]  # a body's constraints: no turning, no leaving z = 0


def look(shape, color, shading="lit"):
    return [component("PrimitiveShape", {"shape": shape}), component("MeshRenderer", {"color": color, "shading": shading})]


def part(name, shape, position, scale, color, rotation=None, extra=None):
    o = primitive(name, shape, position, scale, color, rotation, shading="lit")
    o["components"] += extra or []
    return o


def wall():
    """A wall 1.5 wide and 3 tall of 3 x 8 bricks in a running bond. The wall object is scaled 3
    (a blast radius of about 1, reaching most bricks); its parts are laid out in half units."""
    cols, rows = 3, 8
    bw, bh = 1.0 / cols, 2.0 / rows   # in units of half the wall's local size
    bricks, refs = [], []
    shades = [[0.72, 0.33, 0.24, 1], [0.66, 0.29, 0.21, 1], [0.78, 0.38, 0.27, 1]]
    for r in range(rows):
        offset = (bw / 2) if r % 2 else 0
        for c in range(cols):
            x = -0.5 + bw / 2 + c * bw + offset
            width = bw
            if offset and c == cols - 1:   # the half brick at the end of an offset row
                x, width = 0.5 - bw / 4, bw / 2
            if offset and c == 0:
                bricks.append(brick("BrickEdge%d" % r, [-0.5 + bw / 4, -1 + bh / 2 + r * bh, 0],
                                    [bw / 2, bh, 0.5], shades[(r + 2) % 3]))
                refs.append({"ref": "BrickEdge%d" % r})
                x = -0.5 + bw / 2 + bw / 2 + c * bw
            name = "Brick%d_%d" % (r, c)
            bricks.append(brick(name, [x, -1 + bh / 2 + r * bh, 0], [width, bh, 0.5], shades[(r + c) % 3]))
            refs.append({"ref": name})
    for b in bricks:  # half units to the wall's local units
        b["transform"]["position"] = [v / 2 for v in b["transform"]["position"]]
    return {
        "id": "Root", "name": "DestroyableBlock", "layer": "DestroyableDefault",
        "transform": {"scale": [3, 3, 3]},
        "components": [
            {"type": "BoxCollider", "fields": {"size": [0.5, 1, 0.25]}},
            {"type": "DestroyableBlock", "fields": {"collider": {"ref": "Root"}, "rigidbodies": refs,
                                                    "explosionForce": 150, "waitTimeBeforeDecrase": 1.2,
                                                    "decreaseDuration": 0.6}}],
        "children": bricks,
    }


def brick(name, position, size, color):
    """A brick: its look and collider as a child (so the brick object itself keeps scale 1)."""
    gap = 0.96 / 2  # half units, and a thin joint between bricks
    return {"id": name, "name": name, "layer": "Trash", "transform": {"position": position},
            "components": [{"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.3}},
                           {"type": "BoxCollider", "fields": {"size": [s * gap for s in size]}}],
            "children": [part("Look", "Box", [0, 0, 0], [s * gap for s in size], color)]}


def crate():
    """A wooden crate: a pale box with darker planks on its face and a diagonal brace."""
    wood, plank = [0.78, 0.56, 0.3, 1], [0.5, 0.32, 0.15, 1]
    trims = [part("Top", "Box", [0, 0.45, -0.51], [1.0, 0.1, 0.04], plank),
             part("Bottom", "Box", [0, -0.45, -0.51], [1.0, 0.1, 0.04], plank),
             part("Left", "Box", [-0.45, 0, -0.51], [0.1, 1.0, 0.04], plank),
             part("Right", "Box", [0.45, 0, -0.51], [0.1, 1.0, 0.04], plank),
             part("Brace", "Box", [0, 0, -0.52], [1.15, 0.1, 0.04], plank, [0, 0, 45])]
    return {"name": "DestroyableBox", "transform": {"scale": [0.8, 0.8, 0.8]},
            "components": look("Box", wood) + [
                {"type": "BoxCollider"},
                {"type": "Rigidbody", "fields": {"mass": 2, "constraints": UPRIGHT_ON_THE_PLANE}},
                {"type": "DestroyableBox", "fields": {"impulseToDestroy": 6}}],
            "children": trims}


def pickup(name, kind, children, radius, spin, phase=0):
    return {"id": "Root", "name": name, "layer": "Bonus",
            "components": [
                {"type": "SphereCollider", "fields": {"radius": radius}},
                {"type": "Rigidbody", "fields": {"isKinematic": True, "constraints": UPRIGHT_ON_THE_PLANE}},
                {"type": "Bomb" if kind == "Bomb" else "Bonus",
                 "fields": {"needEnableRigidbody": True, "rigidbody": {"ref": "Root"}, "bonusType": kind}}],
            "children": [{"name": "Spin", "transform": {"rotation": [0, phase, 0]}, "components": [{"type": "RotatingObject", "fields": {"rotateVector": spin}}],
                          "children": children}]}


def coin():
    gold, rim = [1.0, 0.8, 0.15, 1], [0.85, 0.6, 0.08, 1]
    return pickup("Coin", "Coin", [part("Disc", "Cylinder", [0, 0, 0], [0.5, 0.04, 0.5], gold, [90, 0, 0]),
                              part("Mark", "Cylinder", [0, 0, -0.045], [0.28, 0.02, 0.28], rim, [90, 0, 0])],
                  0.3, [0, 180, 0], 90)  # half a second in (the pictures), it faces the camera


def coin_flyer():
    """A picked-up coin on its way to the counter (the CoinCollector of each level sends one). It
    is drawn to the point behind the counter's coin, tagged "CoinUI", and switches itself off
    there; it is not drawn to the counter object itself (speed 0: that is a screen element, not a
    point of the level). It goes away after a while in any case."""
    gold, rim = [1.0, 0.86, 0.3, 1], [0.9, 0.66, 0.12, 1]
    return {"name": "CoinFlyer",
            "components": [{"type": "CoinMove", "fields": {"_distance": 0.2, "_moveSpeed": 0, "_targetTag": "CoinUI"}},
                           {"type": "AutoDestroy", "fields": {"sec": 2.5}}],
            "children": [{"name": "Spin", "components": [{"type": "RotatingObject", "fields": {"rotateVector": [0, 540, 0]}}],
                          # Smaller than a coin: it ends much nearer the camera than the coins stand.
                          "children": [part("Disc", "Cylinder", [0, 0, 0], [0.3, 0.03, 0.3], gold, [90, 0, 0]),
                                       part("Mark", "Cylinder", [0, 0, -0.03], [0.17, 0.015, 0.17], rim, [90, 0, 0])]}]}


def bomb():
    """The bomb hangs until a tap drops it; till then its ball glows warm and its spark bright,
    on and off, so the player sees it is there to be tapped."""
    black, fuse, spark = [0.12, 0.12, 0.14, 1], [0.6, 0.5, 0.35, 1], [1.0, 0.55, 0.1, 1]
    ball = part("Ball", "Sphere", [0, 0, 0], [0.6, 0.6, 0.6], black)
    ball["id"] = "BombBall"
    glint = part("Spark", "Sphere", [0.1, 0.52, 0], [0.12, 0.12, 0.12], spark)
    glint["id"] = "BombSpark"
    o = pickup("Bomb", "Bomb", [ball,
                                part("Shine", "Sphere", [-0.12, 0.12, -0.22], [0.12, 0.12, 0.06], [0.7, 0.7, 0.75, 1]),
                                part("Cap", "Cylinder", [0, 0.31, 0], [0.18, 0.05, 0.18], [0.35, 0.35, 0.38, 1]),
                                part("Fuse", "Cylinder", [0.05, 0.42, 0], [0.04, 0.09, 0.04], fuse, [0, 0, -25]),
                                glint],
               0.35, [0, 0, 0])
    o["components"].append({"type": "TapHint", "fields": {
        "bonus": {"ref": "Root"}, "renderers": [{"ref": "BombBall"}, {"ref": "BombSpark"}],
        "glow": [1.0, 0.78, 0.3, 1], "strength": 0.6, "period": 1.2}})
    return o


def diamond():
    blue = [0.35, 0.85, 1.0, 1]
    return pickup("Diamond", "Diamond", [part("Gem", "Box", [0, 0, 0], [0.35, 0.35, 0.35], blue, [45, 0, 45])], 0.3, [0, 120, 0])


PREFABS = {
    "DestroyableBlock": ("a brick wall that flies apart when broken", wall),
    "DestroyableBox": ("a wooden crate a player's touch or a hard hit breaks", crate),
    "Coin": ("a spinning gold coin", coin),
    "CoinFlyer": ("a picked-up coin flying to the coin counter", coin_flyer),
    "Bomb": ("a black bomb with a lit fuse that breaks the nearest wall", bomb),
    "Diamond": ("a spinning blue gem", diamond),
}


def generate(tree):
    for name, (comment, build) in PREFABS.items():
        tree.write_json("assets/prefabs/%s.json" % name, "%s: %s (made by %s)." % (name, comment, WRITER), build())
