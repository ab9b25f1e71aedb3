"""The pieces chapter C's levels share beyond frames.py: a level of free-standing floors (no
ledge-over-cave frame), rock that cannot be dug, and the elements placed on a floor by kind."""
from ..scene import slab
from . import frames as fr
from . import pieces as lp


def rock(name, x0, x1, y0, y1):
    """Rock nobody digs: shaft walls, a floor the habit's hole cannot go through."""
    return slab(name, x0, x1, y0, y1)


def ground(name, x0, x1, top, thick=1.0):
    """A diggable floor `thick` deep whose top is at `top`."""
    return lp.block(name, x0, x1, top - thick, top)


def brick_wall(name, x, floor):
    """A brick wall standing on the floor at x: a bomb breaks it, nothing else does. It is made
    deep (front to back) so that no figure of a spread-out squad slips round its end."""
    return lp.at("DestroyableBlock", x, floor + 1.5, name, scale=[3, 3, 8])


def bomb(name, x, y):
    return lp.at("Bomb", x, y, name)


def gem(name, x, floor):
    return lp.star3(lp.at("Diamond", x, floor + 0.6, name))


def coins(name, x, floor, count=3):
    return [lp.at("Coin", x + 0.8 * i, floor + 0.6, "%s%d" % (name, i)) for i in range(count)]


def cage(name, x, floor):
    return lp.at("PlayerRescueZone", x, floor + 0.02, name)


def runless(name, x, floor, width=2.0):
    """A no-run zone standing on the floor at x, `width` wide."""
    return {**lp.at("RunlessZone", x, floor + 1.0, name), "transform": {"position": [x, floor + 1.0, 0], "scale": [width / 2, 1, 1]}}


def teleport(name, x, floor, out=None):
    """A teleport on the floor at x; its exit is 6 ahead and 2 up unless `out` (x, y) moves it."""
    o = lp.at("Teleport", x, floor, name)
    if out is None:
        return [o]
    exit_id = name + "Exit"
    o["overrides"] = [{"type": "Teleport", "fields": {"pointOut": {"ref": exit_id}}}]
    return [o, lp.marker(exit_id, [out[0], out[1], 0])]


def stage(theme, number, hint, pieces, squad=3, helicopter_x=20.0, end_x=25.0, finish_floor=fr.CAVE,
          pose=fr.NORMAL_POSE, fight=False, follow=3.0, hand=None):
    """A whole level around `pieces` (the floors and everything on them): the squad and the gate
    on the floor y = 0 at the left, the helicopter on `finish_floor`."""
    return fr.level(theme, "Level %d" % number, hint, fr.GATE_X, squad, pieces, helicopter_x=helicopter_x,
                    end_x=end_x, hand=hand, pose=pose, finish_floor=finish_floor, fight=fight, follow=follow)


def view(name, x0, x1, floor, y):
    """A camera zone over the floor from x0 to x1 that holds the camera's height at y."""
    return lp.camera_zone(name, x0, x1, floor, floor + 2.5, fixed_y=y)


def narrow_pool(name, x0, x1, floor):
    """Deadly water narrower than the usual pool: its volume scaled to the width x0 to x1."""
    water, bed = lp.pool(name, (x0 + x1) / 2 - 2, (x0 + x1) / 2 + 2, floor)
    water["transform"]["scale"] = [(x1 - x0) / 4, 1, 1]
    bed["transform"]["scale"][0] = x1 - x0
    return [water, bed]
