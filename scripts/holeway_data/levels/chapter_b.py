"""Levels 11 to 20 of the campaign, in play order (see campaign.py for the entries' shape).

Most of these levels are built from thin plates (a dig's full size goes through them, so a
press a fingertip off still opens them) between thick ground no single press gets through: the
plates are the places to choose from, the thick ground keeps a careless press harmless."""
from . import pieces as lp
from .frames import GATE_X, NORMAL_POSE, cave_view, dig, gate, level, tap, wait

PLATE = 0.5        # a plate's thickness: a full dig pressed on its middle goes through with room
THICK = 2.2        # ground no single dig gets through
MID = -PLATE / 2   # where a press on a plate at y = 0 lands
ROAD = 0.4         # a road over a tunnel, dug while the squad runs on it
HELD_X = 2.3       # where the amber zone (x 2 to 6) stops a squad coming from the left: at its edge


def plate(name, x0, x1, top=0.0):
    return lp.block(name, x0, x1, top - PLATE, top)


def thick(name, x0, x1, top=0.0, depth=THICK):
    return lp.block(name, x0, x1, top - depth, top)


def floor_block(name, x0, x1, top):
    return lp.block(name, x0, x1, top - 5, top)


def water(name, x0, x1, floor):
    return lp.pool(name, x0, x1, floor)


def lake(name, x0, x1, floor):
    """Water from x0 to x1, a whole number of pools (each 4 wide) side by side."""
    count = round((x1 - x0) / 4)
    assert count >= 1 and abs(x0 + 4 * count - x1) < 1e-6, "a lake is a whole number of pools"
    return [piece for k in range(count) for piece in lp.pool("%s%d" % (name, k), x0 + 4 * k, x0 + 4 * k + 4, floor)]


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


def tunnel(name, top, x0, x1, end_x, prize):
    """A road on a plate from x0 to x1 at `top` over a tunnel whose floor runs on to end_x; the
    road drops into the tunnel at x1, the tunnel holds `prize` (a function of its floor). A hole
    through the road (dug while the squad runs) takes the squad through the tunnel, past the
    prize; the road alone passes over it."""
    low = top - 3.2
    return [lp.block(name + "Road", x0, x1, top - ROAD, top), floor_block(name + "Floor", x0, end_x, low), prize(low)], low


def go(*presses):
    return [wait(10)] + [p for press in presses for p in (press, wait(20))][:-1]


def hole(x, y=MID):
    return dig(x, y)


# ------------------------------------------------------------------------------------------------







def level11():
    """Islands: of the five plates only the last drops the squad onto the island, from which the
    current carries them over to the far island; the others drop them into the lake (the one just
    before the island catches a careless stroke that reaches for the last), and past it
    the ledge ends in a pool over the current. The last plate is beyond the start view: dug while
    they run. The gem lies in a tunnel under the far island's road, for a second dig."""
    low = -5.0
    far, end_floor = tunnel("Gem", low, 15.0, 23.0, 36.0, lambda f: gem("Gem", 19.5, f))
    objects = made("Green", 11, "The current carries them over", [
        *start_ledge(11.0, [(-2.6, -1.0), (1.4, 2.6), (5.0, 6.2), (7.2, 8.4), (9.5, 10.5)]),
        floor_block("Rock", -16, -7, low), *lake("Lake", -7, 9, low), floor_block("Island", 9, 11, low),
        *current("Stream", 11, 15, low), *far, cave_view(-16, 16, low)], floor=end_floor, end_x=36)
    # Each dig waits till the camera, running ahead of the squad, shows its plate whole.
    two = go(gate(), wait(240), hole(10.0))
    return (objects, two + [wait(260), hole(17.0, low - ROAD / 2)], [go(gate(), wait(90), hole(5.6)), go(gate())], two)


def level12():
    """Two plates: the first drops the squad before the laser's button ball and the bomb, the
    second past them, where the wall stops them. Tap the ball, dig the first, tap the bomb. Past
    the wall a gem lies in a tunnel under the road, for a dig while they run."""
    low = -5.0
    bomb_x, laser_x = 4.8, 3.4
    ball = (laser_x + lp.LASER_BUTTON_DX, low + 2.45)
    pieces, end_floor = tunnel("Gem", low, 13.0, 21.0, 34.0, lambda f: gem("Gem", 16.5, f))
    objects = made("Green", 12, "Choose where to dig", [
        *start_ledge(10.5, [(-0.2, 1.4), (6.8, 8.4)]),
        floor_block("CaveFloor", -16, 13, low), *pieces, lp.laser("Beam", laser_x, low), lp.ball("ButtonBall", *ball),
        lp.at("Bomb", bomb_x, low + 2.6, "Bomb"), lp.at("DestroyableBlock", bomb_x + 4.5, low + 1.5, "BrickWall"),
        cave_view(-16, 14, low)], floor=end_floor, end_x=34)
    # The start view shows the ball but not the bomb: the bomb is tapped once the camera,
    # following the squad, has shown it a while; the far plate too is dug once it shows.
    ball_tap, bomb_tap = tap(*ball), tap(bomb_x, low + 2.6)
    two = go(ball_tap, hole(0.6), gate(), wait(120), bomb_tap)
    return (objects, two + [wait(250), hole(14.0, low - ROAD / 2)],
            [go(hole(0.6), gate(), wait(120), bomb_tap), go(ball_tap, gate(), wait(150), hole(7.6), bomb_tap), go(gate())], two)


def level13():
    """A long ledge with a beam that never goes off: while the squad runs, dig the plate before
    the beam (out of sight at the start) and they go under it. The ground before it hides water;
    the gem lies in a tunnel under the road they land on, for a second dig."""
    low = -4.0
    pieces, end_floor = tunnel("Gem", low, 20.0, 28.0, 44.0, lambda f: gem("Gem", 23.5, f))
    objects = made("Bank", 13, "No button for this beam", [
        plate("Ledge", -16, 19), lp.laser("LedgeBeam", 19.5, 0, button=False), thick("LedgeEnd", 19, 24),
        *lp.pool("Pool", 24, 28, 0), lp.block("Bank", 28, 31, -2.5, 0),
        floor_block("Rock", -16, -3.2, low), *lake("Sump", -3.2, 16.8, low), floor_block("Tunnel", 16.8, 20, low),
        *pieces,
        lp.block("Roof", 31, 44, -2.5, 0)], floor=end_floor, end_x=44)
    # The plate is dug once the camera, running ahead of the squad, has shown the beam a while.
    start = go(gate(), wait(480), hole(18.0))
    return (objects, start + [wait(120), hole(21.0, low - ROAD / 2)], [go(hole(2.0), gate()), go(gate())], start)


def level14():
    """Down through two floors: the first hole drops the squad into the amber zone on the middle
    floor, which holds it; dig under it there (the middle floor is out of sight at the start).
    The gem lies in a tunnel under the bottom floor's road, for a third dig."""
    mid, low = -6.0, -12.0
    pieces, end_floor = tunnel("Gem", low, 8.0, 17.0, 38.0, lambda f: gem("Gem", 11.5, f))
    objects = made("Bank", 14, "They wait in the amber zone", [
        *start_ledge(8.0, [(-2.6, -1.0)]),
        plate("Middle", -16, 9, mid), *water("MidPool", 9, 13, mid), lp.block("MidBank", 13, 16, mid - 2.5, mid),
        {**lp.at("RunlessZone", 4.0, mid + 1.0), "transform": {"position": [4.0, mid + 1.0, 0], "scale": [2.0, 1, 1]}},
        floor_block("Bottom", -16, 8, low), *pieces, cave_view(-16, 8, low, y=low + 2.0)],
        floor=end_floor, end_x=38)
    two = go(hole(-1.8), gate(), wait(150), hole(HELD_X, mid + MID))
    # The road is dug once the camera, following the drop, shows it well clear of the edge.
    return (objects, two + [wait(140), hole(9.0, low - ROAD / 2)], [go(hole(-1.8), gate()), go(gate())], two)


def level15():
    """Zig-zag: the squad must land past the sink on the floor below, where a ladder takes them
    up a step and on down to the bottom floor; the plates before it drop them into water. The
    right plate is beyond the start view: dug while they run."""
    low, step, bottom = -4.5, -2.5, -9.0
    objects = made("Bank", 15, "Ladders carry them up", [
        *start_ledge(18.0, [(-2.4, -0.8), (3.0, 4.4), (7.4, 8.6), (14.5, 15.7)]),
        *lake("Drain", -6, 6, low), lp.block("FloorB", 6, 10, low - 2.5, low), *water("Sink", 10, 14, low),
        lp.block("FloorB2", 14, 26, low - 2.5, low), lp.stair("Ladder", 25.7, low, 2.0),
        lp.block("Step", 26, 32, bottom - 5, step), floor_block("Bottom", 32, 50, bottom),
        cave_view(-16, 26, low)], floor=bottom, end_x=50)
    # Both plates are dug while they run, once the camera running ahead has shown them whole.
    return (objects, go(gate(), wait(400), hole(15.1)), [go(gate(), wait(200), hole(8.0)), go(gate())], None)


def level16():
    """A small arena: one runner against two guards loses; the friends in the cages on the ledge
    make it three. The plate before the cages is the careless hole; past the arena a gem lies in a
    tunnel under the road, for a dig after the fight."""
    low, arena_x = -5.0, 10.5
    enemies = [arena_x + 6.5, arena_x + 7.6]
    # The road starts well past the arena: the fight's length varies, and the gem's dig must
    # fall after the fight's view lets the road show and before the winner gets there.
    pieces, end_floor = tunnel("Gem", low, 26.0, 34.0, 47.0, lambda f: gem("Gem", 29.5, f))
    objects = made("Bank", 16, "Free your friends before the fight", [
        *start_ledge(9.8, [(-0.8, 0.8), (7.6, 9.0)]),
        cage("Cage0", 1.9, 0), cage("Cage1", 3.7, 0),
        floor_block("CaveFloor", -16, 26, low), *pieces, cave_view(-16, arena_x - 1, low),
        lp.arena(arena_x, arena_x + 9, low, enemies=enemies, wait_x=arena_x + 4.4, cam_point=(arena_x + 4.8, low + 1.2))],
        floor=end_floor, end_x=47, squad=1, fight=True)
    # The plate past the cages is beyond an upright phone's start view: dug once the camera follows.
    two = go(gate(), wait(160), hole(8.3))
    # The fight's view hides the road on a wide screen: the gem is dug once the camera follows
    # the winner out of the arena, before he reaches the road.
    return (objects, two + [wait(658), hole(27.0, low - ROAD / 2)], [go(hole(0.0), gate()), go(gate())], two)


def level17():
    """A shaft far along the ledge: the plate over its foot drops the squad onto the updraft,
    which lifts them up onto the road; the plate before it drops them into the well beside it,
    the plates before that into the sump. The gem lies in the tunnel under the road."""
    foot, road = -9.0, -6.0
    pieces, low = tunnel("Gem", road, 27.0, 38.0, 58.0, lambda f: gem("Gem", 30.5, f))
    objects = made("Bank", 17, "The updraft lifts them up", [
        *start_ledge(28.0, [(-2.6, -1.0), (3.4, 4.6), (8.4, 9.6), (15.8, 17.6), (19.6, 21.4)]),
        floor_block("Rock", -16, -4, -5.0), *lake("Sump", -4, 12, -5.0), lp.block("Divide", 12, 15.2, foot - 5, -THICK),
        *water("Well", 15.2, 19.2, foot), lp.block("ShaftFloor", 19.2, 21.5, foot - 5, foot),
        lp.at("FlyZone", 20.7, foot + 2.0), lp.block("RightWall", 21.5, 27.0, foot - 5, road), *pieces],
        floor=low, end_x=58)
    # The plates lie far along the ledge: each is dug once the camera following the squad shows
    # it, with time to spare before the first runner gets there (the squad runs slowly).
    start = go(gate(), wait(590), hole(20.5))
    return (objects, start + [wait(300), hole(28.5, road - ROAD / 2)],
            [go(gate(), wait(445), hole(16.7)), go(hole(-1.8), gate())], start)


def level18():
    """A chamber far along the ledge: the plate over the pillar drops the squad on the trampoline,
    which throws them up onto the cliff; the plates before it drop them into the moat. A friend
    waits in the chamber under the cliff's road, which needs its own hole."""
    pool_floor, cliff = -8.0, -5.0
    pieces, low = tunnel("Chamber", cliff, 28.0, 37.0, 59.0, lambda f: cage("Cage", 32.0, f))
    objects = made("Bank", 18, "Drop them on the trampoline", [
        *start_ledge(26.0, [(-2.6, -1.0), (4.0, 5.2), (10.6, 11.8), (18.4, 19.8), (22.0, 23.4)]),
        floor_block("Rock", -16, -4, pool_floor), *lake("Moat", -4, 20, pool_floor),
        lp.block("Pillar", 20, 23.5, pool_floor - 5, pool_floor), lp.at("Trampoline", 22.8, pool_floor),
        *water("Moat2", 23.5, 24.0, pool_floor), lp.block("Cliff", 24.0, 28.0, pool_floor - 6, cliff), *pieces],
        floor=low, end_x=59, squad=2)
    # As in level 17: each far plate is dug once the following camera shows it, in good time.
    start = go(gate(), wait(623), hole(22.7))
    return (objects, start + [wait(230), hole(29.0, cliff - ROAD / 2)],
            [go(gate(), wait(508), hole(19.1)), go(hole(-1.8), gate())], start)


def level19():
    """Islands at night: the current carries the squad to a rock wall out of sight at the start;
    dig through it while they swim. A friend waits on the middle island."""
    low = -5.0
    objects = made("Night", 19, "Dig them a way while they swim", [
        *start_ledge(8.0, [(-2.6, -0.9), (0.2, 2.0)]),
        floor_block("Rock", -16, -5, low), *water("Lake", -5, 0.2, low), floor_block("Island", 0.2, 4.5, low),
        *current("Stream", 4.5, 8.5, low), floor_block("MidIsland", 8.5, 11, low), cage("Cage", 9.8, low),
        *current("Race", 11, 15, low), lp.block("Dam", 17, 17.4, low, low + 1.0),
        floor_block("FarIsland", 15, 36, low), cave_view(-16, 9, low)], floor=low, end_x=36, squad=2)
    # The rock is dug once the camera following the swimmers shows it, before the stuck rule ends
    # a squad it holds.
    return (objects, go(hole(1.1), gate()) + [wait(520), dig(17.2, low + 0.35, 14), dig(17.2, low + 0.85, 14)],
            [go(hole(1.1), gate()), go(hole(-1.75), gate()), go(gate())], None)


def level20():
    """Down at night: the amber zone on the middle floor holds the squad; below it a beam
    guards the bottom floor until its ball drops on the button. Both wait out of sight at
    the start; the gem lies in the tunnel past the beam."""
    mid, low = -6.0, -12.0
    laser_x = 8.0
    ball = (laser_x + lp.LASER_BUTTON_DX, low + 2.45)
    pieces, end_floor = tunnel("Gem", low, 12.0, 22.0, 42.0, lambda f: gem("Gem", 15.5, f))
    objects = made("Night", 20, "They wait in the amber zone", [
        *start_ledge(8.0, [(-0.5, 2.5)]),
        plate("Middle", -16, 9, mid), *water("MidPool", 9, 13, mid), lp.block("MidBank", 13, 16, mid - 2.5, mid),
        {**lp.at("RunlessZone", 4.0, mid + 1.0), "transform": {"position": [4.0, mid + 1.0, 0], "scale": [2.0, 1, 1]}},
        floor_block("Bottom", -16, 12, low), lp.laser("Beam", laser_x, low), lp.ball("ButtonBall", *ball),
        *pieces, cave_view(-16, 9, low, y=low + 2.0)], floor=end_floor, end_x=42)
    start = go(hole(1.0), gate())
    # The ball is tapped once the camera has come down to the waiting squad and shows it; the
    # gem's road once the camera following them along the bottom shows it.
    two = start + [wait(250), dig(*ball), wait(20), hole(HELD_X, mid + MID)]
    return (objects, two + [wait(238), hole(13.0, low - ROAD / 2)],
            [start + [wait(120), hole(HELD_X, mid + MID)], go(gate())], two)


LEVELS = [
    # name, theme, idea, elements, build
    ("Stream", "Green", "a current carries the squad from island to island; a gem in the tunnel under the far island", ["Swim force zone", "Star3Content", "water"], level11),
    ("Two plates", "Green", "the ball, the bomb and the right plate; a gem in the tunnel past the wall", ["laser with button", "bomb", "wall", "Star3Content", "water"], level12),
    ("Under the beam", "Bank", "a beam with no button: dig before it while they run", ["laser without button", "water"], level13),
    ("Hold on", "Bank", "the amber zone holds the squad; dig under it", ["no-run zone", "water"], level14),
    ("Up the step", "Bank", "a ladder carries the squad up a step; the plate past the pool", ["stairs", "water"], level15),
    ("Guards", "Bank", "free the friends on the ledge first, or the guards win the fight; a gem in the tunnel past the arena", ["small arena fight", "trapped characters", "rescue zones", "Star3Content"], level16),
    ("Updraft", "Bank", "an updraft at the shaft's foot lifts the squad up; a gem in the tunnel under the road", ["Fly force zone", "Star3Content", "water"], level17),
    ("Spring", "Bank", "the trampoline throws the squad up the cliff; a friend in the chamber under the road", ["trampoline", "trapped character", "rescue zone", "water"], level18),
    ("Dam", "Night", "the current runs into a rock: dig it open while they swim", ["Swim force zone", "trapped character", "rescue zone", "water"], level19),
    ("Deep wait", "Night", "the amber zone holds them over a beam: drop its ball, then dig under them", ["no-run zone", "laser with button", "Star3Content", "water"], level20),
]
