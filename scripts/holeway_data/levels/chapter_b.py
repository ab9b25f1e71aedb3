"""Levels 11 to 20 of the campaign, in play order (see campaign.py for the entries' shape).

Most of these levels are built from thin plates (a dig's full size goes through them, so a
press a fingertip off still opens them) between thick ground no single press gets through: the
plates are the places to choose from, the thick ground keeps a careless press harmless."""
from . import pieces as lp
from .frames import *  # noqa: F401,F403 - the shared frames and presses

PLATE = 0.5        # a plate's thickness: a full dig pressed on its middle goes through with room
THICK = 2.2        # ground no single dig gets through
MID = -PLATE / 2   # where a press on a plate at y = 0 lands


def plate(name, x0, x1, top=0.0):
    return lp.block(name, x0, x1, top - PLATE, top)


def thick(name, x0, x1, top=0.0, depth=THICK):
    return lp.block(name, x0, x1, top - depth, top)


def floor_block(name, x0, x1, top):
    return lp.block(name, x0, x1, top - 5, top)


def water(name, x0, x1, floor):
    return lp.pool(name, x0, x1, floor)


def current(name, x0, x1, floor):
    """A pool from x0 to x1 (4 wide) with a current over it that carries the squad along +x."""
    return [*lp.pool(name, x0, x1, floor), lp.at("SwimZone", (x0 + x1) / 2, floor + 0.8, name + "Current")]


def cage(name, x, floor):
    return lp.at("PlayerRescueZone", x, floor + 0.02, name)


def gem(name, x, floor):
    return lp.star3(lp.at("Diamond", x, floor + 0.6, name))


def made(theme, number, hint, pieces, floor, end_x, squad=3, pose=NORMAL_POSE, fight=False, follow=3.0):
    return level(theme, "Level %d" % number, hint, GATE_X, squad, pieces, helicopter_x=end_x - 5, end_x=end_x,
                 pose=pose, finish_floor=floor, fight=fight, follow=follow)


def start_ledge(pool_at, plates):
    """The upper floor the squad starts on, thick but for `plates` ((x0, x1) each), ending in a
    pool at `pool_at`."""
    pieces, x = [], -16.0
    for k, (x0, x1) in enumerate(plates):
        pieces += [thick("Ledge%d" % k, x, x0), plate("Plate%d" % k, x0, x1)]
        x = x1
    return pieces + [thick("LedgeEnd", x, pool_at), *lp.pool("Pool", pool_at, pool_at + 4, 0),
                     lp.block("Bank", pool_at + 4, pool_at + 7, -2.5, 0)]


def go(*presses):
    return [wait(10)] + [p for press in presses for p in (press, wait(20))][:-1]


def hole(x, y=MID):
    return dig(x, y)


# ------------------------------------------------------------------------------------------------

def level11():
    """Islands: the plate over the first island drops the squad onto it; the current past it
    carries them over to the far island. The water under the gate swallows a careless hole."""
    low = -5.0
    objects = made("Green", 11, "The current carries them over", [
        *start_ledge(8.0, [(-3.0, 8.0)]),
        floor_block("Rock", -16, -5, low), *water("Lake", -5, 1.5, low), floor_block("Island", 1.5, 4.5, low),
        *current("Stream", 4.5, 8.5, low), floor_block("FarIsland", 8.5, 30, low),
        cave_view(-16, 12, low)], floor=low, end_x=30)
    return (objects, go(hole(3.0), gate()), [go(hole(-0.5), gate()), go(gate())], None)


def level12():
    """Two plates: the first drops the squad before the laser's button ball and the bomb, the
    second past them, where the wall stops them. Tap the ball and the bomb, dig the first."""
    low = -5.0
    bomb_x, laser_x = 6.0, 3.4
    ball = (laser_x + lp.LASER_BUTTON_DX, low + 2.45)
    objects = made("Green", 12, "Choose where to dig", [
        *start_ledge(10.5, [(-0.2, 1.4), (6.8, 8.4)]),
        floor_block("CaveFloor", -16, 32, low), lp.laser("Beam", laser_x, low), lp.ball("ButtonBall", *ball),
        lp.at("Bomb", bomb_x, low + 2.6, "Bomb"), lp.at("DestroyableBlock", bomb_x + 4.5, low + 1.5, "BrickWall"),
        cave_view(-16, 14, low)], floor=low, end_x=32)
    ball_tap, bomb_tap = tap(*ball), tap(bomb_x, low + 2.6)
    return (objects, go(ball_tap, bomb_tap, hole(0.6), gate()),
            [go(bomb_tap, hole(0.6), gate()), go(ball_tap, bomb_tap, hole(7.6), gate()), go(gate())], None)


def level13():
    """A long ledge with a beam that never goes off: while the squad runs, dig the plate before
    the beam (out of sight at the start) and they go under it. The ground before it hides water."""
    low = -4.0
    objects = made("Bank", 13, "No button for this beam", [
        plate("Ledge", -16, 19), lp.laser("LedgeBeam", 19.5, 0, button=False), thick("LedgeEnd", 19, 24),
        *lp.pool("Pool", 24, 28, 0), lp.block("Bank", 28, 31, -2.5, 0),
        floor_block("Rock", -16, -4, low), *water("Sump", -4, 14, low), floor_block("Tunnel", 14, 44, low),
        lp.block("Roof", 31, 44, -2.5, 0)], floor=low, end_x=44)
    return (objects, go(gate(), wait(60), hole(16.5)), [go(hole(2.0), gate()), go(gate())], None)


def level14():
    """Down through two floors: the first hole drops the squad into the amber zone on the middle
    floor, which holds it; dig under it there (the middle floor is out of sight at the start)."""
    mid, low = -6.0, -12.0
    objects = made("Bank", 14, "They wait in the amber zone", [
        *start_ledge(8.0, [(-0.5, 2.5)]),
        plate("Middle", -16, 9, mid), *water("MidPool", 9, 13, mid), lp.block("MidBank", 13, 16, mid - 2.5, mid),
        {**lp.at("RunlessZone", 4.0, mid + 1.0), "transform": {"position": [4.0, mid + 1.0, 0], "scale": [2.0, 1, 1]}},
        floor_block("Bottom", -16, 30, low), cave_view(-16, 16, low, y=low + 2.0)],
        floor=low, end_x=30)
    return (objects, go(hole(1.0), gate(), wait(150), hole(4.0, mid - PLATE / 2)), [go(hole(1.0), gate()), go(gate())], None)


LEVELS = [
    # name, theme, idea, elements, build
    ("Stream", "Green", "a current carries the squad from island to island", ["Swim force zone", "water"], level11),
    ("Two plates", "Green", "the ball, the bomb and the right plate", ["laser with button", "bomb", "wall", "water"], level12),
    ("Under the beam", "Bank", "a beam with no button: dig before it while they run", ["laser without button", "water"], level13),
    ("Hold on", "Bank", "the amber zone holds the squad; dig under it", ["no-run zone", "water"], level14),
] + [e for e in __import__("holeway_data.levels.chapter_b_old", fromlist=["LEVELS"]).LEVELS[4:]]
