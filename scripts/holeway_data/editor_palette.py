"""The level editor's palette, assets/editor/palette.json: the level frame every edited level
starts from (managers, camera rig, overlay, fight HUD), the five themes, and one template per
piece the player can place, each built by the same functions the campaign's levels use
(levels/pieces.py), so an edited level is made of the campaign's own objects.

A template stands at the origin; the editor copies it, moves it and gives its ids a scope of
their own. `match` says how the editor tells a placed piece in a scene file: by its prefab, by
a component of its root, or by its name. `resize` names what a resize changes: the root's scale
("scale"), its box collider ("box"), or nothing (null).
"""
from .levels import frames
from .levels import pieces as lp
from . import editor_scene
from .tree import header

WRITER = "scripts/make-editor-palette"
GRID = 0.5


def _piece(kind, label, obj, match, resize=None, size=None, unique=False, keep_ids=False):
    entry = {"kind": kind, "label": label, "match": match, "resize": resize, "unique": unique,
             "keepIds": keep_ids, "object": obj}
    if size:
        entry["size"] = size
    return entry


def _at(prefab, label, kind, size, y=0.0):
    return _piece(kind, label, lp.at(prefab, 0.0, y, prefab), {"prefab": prefab}, size=size)


def _squad():
    """The start gate and the squad behind it, one piece: the camera rig follows Player1."""
    members = lp.squad(3, frames.GATE_X - 1.1 - frames.GATE_X, 0)
    gate = lp.gate(0.0, 0)
    return {"name": "StartSquad", "transform": {"position": [0.0, 0.0, 0.0]}, "children": [gate] + members}


def _pool():
    """Deadly water 4 wide with its bed, one piece; its surface at the piece's height."""
    return {"name": "Water", "transform": {"position": [0.0, 0.0, 0.0]}, "children": lp.pool("Pool", -2.0, 2.0, 0.0)}


def _arena():
    return lp.arena(-4.5, 4.5, 0.0, enemies=[2.0, 3.1], wait_x=-0.1, cam_point=(0.3, 1.2))


def pieces():
    return [
        _piece("block", "Ground", lp.block("Block", -2.0, 2.0, -1.0, 1.0), {"component": "Ground"},
               resize="scale", size=[4.0, 2.0]),
        _piece("squad", "Gate and squad", _squad(), {"name": "StartSquad"}, size=[4.0, 2.5], unique=True, keep_ids=True),
        _piece("helicopter", "Helicopter", lp.helicopter(0.0, 0.0), {"prefab": "Helicopter"}, size=[3.0, 3.0], unique=True, keep_ids=True),
        _piece("water", "Water", _pool(), {"name": "Water"}, size=[4.0, 1.0]),
        _at("SwimZone", "Current", "current", [4.0, 1.6], 0.8),
        _at("FlyZone", "Updraft", "updraft", [2.0, 4.0], 2.0),
        _at("RunlessZone", "Stop zone", "runless", [2.0, 2.0], 1.0),
        _at("Trampoline", "Trampoline", "trampoline", [1.4, 0.8]),
        _at("Teleport", "Teleport", "teleport", [1.0, 1.6]),
        _piece("stairs", "Stairs", lp.stair("Stairs", 0.0, 0.0, 2.0), {"component": "Stair"}, size=[0.8, 2.0]),
        _at("Laser", "Laser", "laser", [1.0, 3.0]),
        _piece("button", "Ball", lp.ball("Ball", 0.0, 0.0), {"component": "Bonus"}, size=[0.6, 0.6]),
        _at("Bomb", "Bomb", "bomb", [0.8, 0.8], 0.5),
        _at("DestroyableBlock", "Wall", "wall", [1.2, 3.0], 1.5),
        _at("DestroyableBox", "Box", "box", [0.8, 0.8], 0.4),
        _at("Coin", "Coin", "coin", [0.6, 1.0], 0.6),
        _piece("gem", "Gem", lp.star3(lp.at("Diamond", 0.0, 0.6, "Diamond")), {"prefab": "Diamond"}, size=[0.6, 1.0]),
        _at("PlayerRescueZone", "Cage", "cage", [1.8, 1.4], 0.02),
        _piece("arena", "Arena", _arena(), {"component": "FightZone"}, size=[9.0, 2.5]),
        _piece("camera", "Camera zone", lp.camera_zone("CameraView", -4.0, 4.0, 0.0, 2.5, fixed_y=2.0),
               {"component": "CameraZone"}, resize="box", size=[8.0, 2.5]),
    ]


def frame():
    """Everything a level holds besides its pieces; the rig follows Player1 of the squad piece."""
    rig = lp.camera_rig("Player1", [-4.1, 0, 0], frames.NORMAL_POSE, frames.FIGHT_POSE)
    # Until the squad is placed the rig follows nobody (the editor sets the reference with it).
    rig["components"][0]["fields"]["playerCharacter"] = None
    return (lp.managers(fight_distance=10, finish_distance=8, touch_span=(40, -10, 240, 120))
            + [rig,
               lp.overlay("My level", "Dig a way through, then tap the gate"), lp.fight_hud()])


def themes():
    return {name: {"sky": list(sky), "ground": list(ground)} for name, (sky, ground) in lp.THEMES.items()}


def generate(tree):
    tree.write_json("assets/editor/palette.json",
                    header("The level editor's palette: the level frame, the themes and the pieces.", WRITER),
                    {"grid": GRID, "themes": themes(), "frame": frame(), "pieces": pieces()})
    tree.write_json("assets/editor/editor.json", header("The level editor's scene: its view, top bar and palette.", WRITER),
                    {"objects": editor_scene.scene(pieces())})
    tree.write_json("assets/editor/levels.json", header("The list of the player's own levels.", WRITER),
                    {"objects": editor_scene.levels_list()})
    tree.write_json("assets/editor/playtest.json", header("The play-test's overlay: the way back to the editor.", WRITER),
                    {"objects": editor_scene.playtest_overlay()})
