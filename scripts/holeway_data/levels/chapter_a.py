"""Levels 1 to 10 of the campaign, in play order (see campaign.py for the entries' shape): the
first chapter teaches digging, the gate, cages, water, coins and the gem, starting holes,
crates, the laser's button, bombs and walls, trampolines and teleports, one at a time."""
from . import pieces as lp
from .frames import run, old_holes, beam_on_ledge, dig
from .frames import CAVE, FIGHT_POSE, GATE_X, NORMAL_POSE, WIDE_POSE, cave, cave_view, drag, gate, level1, wait


# ------------------------------------------------------------------------------------------------
# Helpers of this chapter.

def scribble(x0, x1, y, frames=24):
    """A dig dragged right along y + 0.25 and back along y - 0.25: a slot through a floor about
    one unit thick that still goes through when the finger is off by a fingertip."""
    return [drag(x0, y + 0.25, x1, y + 0.25, frames), drag(x1, y - 0.25, x0, y - 0.25, frames)]


def slot(x, top, bottom, frames=20, spread=0.4):
    """A hole through a floor one unit thick: two held presses a little above and below its
    middle, so that it still goes through when the finger is off by a fingertip."""
    middle = (top + bottom) / 2
    return [dig(x, middle + spread, frames), wait(4), dig(x, middle - spread, frames)]


def level_a(theme, number, hint, pieces, helicopter_x, end_x, squad=3, squad_gap=1.1, gate_x=GATE_X,
            hand=None, pose=NORMAL_POSE, follow=3.0, finish_floor=CAVE, tutorial=None):
    """A level of this chapter, as frames.level builds one, with the squad waiting `squad_gap`
    behind the gate (room to dig under it without the press reaching the gate); the start view
    keeps the gate where frames.level shows it."""
    first = gate_x - squad_gap
    (px, py, pz), euler, fov = pose
    pose = ([px + squad_gap - 1.1, py, pz], euler, fov)
    hand_at = None
    if hand:
        point = (hand[0], hand[1] + 0.4, -1)
        x, y = lp.screen_point([first + pose[0][0], pose[0][1], pose[0][2]], euler[0], fov, point)
        hand_at = ((x - 640, y - 360), point)
    objects = (lp.managers(fight_distance=10, finish_distance=8, touch_span=(end_x / 2, -2, 2 * end_x + 60, 140))
               + [lp.camera_rig("Player1", [first, 0, 0], pose, FIGHT_POSE, smooth=follow),
                  lp.overlay("Level %d" % number, hint, hand_at), lp.gate(gate_x, 0)]
               + pieces + ([lp.tutorial(number, tutorial)] if tutorial else [])
               + [lp.block("FarHill", end_x, end_x + 6, finish_floor - 5, finish_floor + 3),
                  lp.helicopter(helicopter_x, finish_floor),
                  lp.camera_zone("FinishView", helicopter_x - 5, end_x, finish_floor, finish_floor + 2.5,
                                 fixed_y=finish_floor + 5.6, offset_x=-3.0)]
               + lp.squad(squad, first, 0))
    return lp.themed(objects, theme)


def water(name, x0, x1, floor):
    """A pool of deadly water from x0 to x1 of any width, sunk into the floor at `floor`."""
    surface, bed = lp.pool(name, x0, x1, floor)
    surface["transform"]["scale"] = [(x1 - x0) / 4.0, 1, 1]
    return [surface, bed]


def cage(name, x, floor):
    return lp.at("PlayerRescueZone", x, floor + 0.02, name)


def coins(name, x, floor, count=3):
    return [lp.at("Coin", x + 0.8 * i, floor + 0.6, "%s%d" % (name, i)) for i in range(count)]


def gem(name, x, floor):
    return lp.star3(lp.at("Diamond", x, floor + 0.6, name))


# ------------------------------------------------------------------------------------------------
# The levels. Each returns (objects, solution, [losing presses, ...], two-star presses or None).

def gate_last():
    """The pool starts at the gate: a squad let out first runs straight in. Dug out from under
    it first, the squad drops into the cave and runs on under the pool."""
    objects = level_a("Common", 2, "Dig first, then tap the gate", [
        lp.block("Ledge", -16, -2.4, -1.0, 0), *lp.pool("Pool", -2.4, 1.6, 0), lp.block("Bank", 1.6, 4.6, -2.5, 0),
        cave(-16, 24), lp.camera_zone("StartView", -16, -3.0, CAVE, CAVE + 2.5, fixed_y=0.0),
        cave_view(-3.0, 14)], helicopter_x=19.0, end_x=24.0, squad_gap=2.2)
    dug = [*slot(-5.5, 0, -1.0, spread=0.3), *slot(-6.7, 0, -1.0, spread=0.3)]
    # Gate first, the player digs in front of the squad once it runs: too late, it is at the pool.
    late = [wait(10), gate(), wait(60), *slot(-3.0, 0, -1.0, spread=0.3)]
    return objects, [wait(10), *dug, wait(30), gate()], [late], None


def friend_in_cage():
    """A friend waits in a cage on the ledge; the cave under the near ledge is flooded, so the
    hole goes past the cage: the squad frees the friend on the way to it."""
    objects = level_a("Common", 3, "Free your friend on the way", [
        lp.block("Ledge", -16, 9, -1.0, 0), *lp.pool("Pool", 9, 13, 0), lp.block("Bank", 13, 16, -2.5, 0),
        cage("Cage", 0.0, 0), cave(-16, -6), *water("CavePool", -6, 1.8, CAVE), cave(1.8, 26, name="CaveFar"),
        cave_view(-16, 14)], helicopter_x=21.0, end_x=26.0, squad=2)
    return objects, [wait(10), *slot(3.0, 0, -1.0), wait(20), gate()], [[wait(10), *slot(-1.2, 0, -1.0), wait(20), gate()]], None


def two_blocks():
    """Two blocks under the ledge: the near one, wide, hides water; the far one carries the road
    with its coins and starts late, so the holes near the gate lose; the gem lies on the ledge
    over the road, so the three-star hole goes past it."""
    road, bottom = -4.0, -8.0
    objects = level_a("Common", 4, "Only one way down is dry", [
        lp.block("Ledge", -16, 13.4, -1.0, 0), *lp.pool("Pool", 13.4, 17.4, 0), lp.block("Bank", 17.4, 20.4, -2.5, 0),
        *water("Sea", -8, 8.4, road), lp.block("Road", 8.4, 16, road - 1, road), *coins("Coin", 12.0, road),
        gem("Gem", 10.2, 0), lp.block("Bottom", -16, 30, bottom - 5, bottom),
        lp.camera_zone("RoadView", -16, 16, road, road + 2.5, fixed_y=road + 1.0), cave_view(16, 22, bottom)],
        helicopter_x=25.0, end_x=30.0, finish_floor=bottom, pose=WIDE_POSE)
    # Upright, the start view shows only the sea: each hole is dug on the run, once its place shows.
    near = [wait(10), gate(), wait(265), *slot(9.2, 0, -1.0)]
    late = [wait(10), gate(), wait(320), *slot(11.4, 0, -1.0)]
    return objects, late, [[wait(10), gate(), wait(175), *slot(6.0, 0, -1.0)]], near


def old_hole():
    """A hole the level starts with drops the squad onto a middle floor that ends in water; under
    it the bottom is flooded but for its far end: only a hole late in the middle floor takes the
    squad down dry, and one dug past the gem takes the gem too."""
    middle, bottom = -4.0, -8.0
    objects = level_a("Common", 5, "Some holes are there already", [
        lp.block("Ledge", -16, 9, -1.0, 0), lp.start_hole("OldHole", -1.5, -0.5, 0.8),
        lp.block("Middle", -16, 13.2, middle - 1, middle), *water("MidPool", 13.2, 17.2, middle),
        gem("Gem", 10.4, middle), *water("Deep", -8, 8.2, bottom), lp.block("Bottom", 8.2, 30, bottom - 5, bottom),
        cave_view(-16, 19.0, bottom, y=-4.5)], helicopter_x=25.0, end_x=30.0, pose=WIDE_POSE, finish_floor=bottom)
    # Upright, the start view shows the ledge and only the near end of the middle floor: its
    # holes are dug once the squad has dropped onto it and their places show.
    return (objects, [wait(10), gate(), wait(400), *slot(11.6, middle, middle - 1)],
            [[wait(30), gate()], [wait(10), gate(), wait(185), *slot(4.0, middle, middle - 1)]],
            [wait(10), gate(), wait(300), *slot(8.8, middle, middle - 1)])


def side_chamber():
    """The hole past the flooded near cave drops the squad onto a road (a crate on it); under the
    road's far end, out of the start view, a friend waits in a chamber of its own, freed only
    through a second hole in the road dug while the squad runs."""
    road, bottom = -4.0, -8.0
    objects = level_a("Common", 6, "Someone waits below the road", [
        lp.block("Ledge", -16, 8.2, -1.0, 0), *lp.pool("Pool", 8.2, 12.2, 0), lp.block("Bank", 12.2, 15.2, -2.5, 0),
        lp.block("Road", 6.0, 22, road - 1, road), lp.at("DestroyableBox", 10.0, road + 0.4, "Crate"),
        lp.block("Bottom", -16, -6, bottom - 5, bottom), *water("Sea", -6, 6.0, bottom),
        lp.block("ChamberFloor", 6.0, 30, bottom - 5, bottom), cage("Cage", 17.5, bottom),
        # The caged friend stands clear of the chamber's camera zone, or it would pull the start view down.
        lp.camera_zone("RoadView", -16, 22, road, road + 2.5, fixed_y=road + 1.0), cave_view(19.0, 30, bottom)],
        helicopter_x=25.0, end_x=30.0, finish_floor=bottom, squad=2, pose=WIDE_POSE)
    # Upright, the start view ends short of the road and the chamber: both holes are dug while
    # the squad runs, each once its place shows.
    easy = [wait(10), gate(), wait(200), *slot(6.9, 0, -1.0)]
    return (objects, easy + [wait(210), *slot(15.4, road, road - 1)],
            [[wait(10), *slot(-1.2, 0, -1.0), wait(20), gate()]], easy)


def tap(x, y):
    """A short tap held long enough to count on any screen."""
    return ("hold", (x, y), 4)


def button_laser():
    """The squad lands on a cave floor that runs on to a laser; only the ball, tapped down onto
    the button, switches the beam off (running under the ball takes it away unused). The near
    cave is flooded."""
    floor = -6.0
    laser_x = 7.0
    ball = (laser_x + lp.LASER_BUTTON_DX, floor + 2.45)
    objects = level_a("Green", 7, "Drop the ball on the button", [
        lp.block("Ledge", -16, 4.5, -0.7, 0), *lp.pool("Pool", 4.5, 8.5, 0), lp.block("Bank", 8.5, 11.5, -2.5, 0),
        cave(-16, -6, floor), *water("CavePool", -6, -0.3, floor), cave(-0.3, 26, floor, name="CaveFar"),
        lp.laser("Laser", laser_x, floor), lp.ball("ButtonBall", *ball), cave_view(-16, 14, floor)],
        helicopter_x=21.0, end_x=26.0, finish_floor=floor)
    # The hole and the dry floor under it sit well inside the upright start view.
    hole = slot(1.5, 0, -0.7)
    # Upright, the ball comes into view once the squad runs: it is tapped then.
    return (objects, [wait(10), *hole, wait(20), gate(), wait(160), tap(*ball)],
            [[wait(10), *hole, wait(20), gate()], [wait(10), *slot(-2.0, 0, -0.7), wait(20), gate()]],
            None)


def bomb_steps():
    """Floors step down to the right: the ledge, a middle floor over water with a brick wall
    across it, the dry bottom past its end. The bomb, tapped down onto the middle floor, is
    picked up on the run and breaks the wall. A gem waits on the middle floor under the ledge:
    a hole early in the ledge takes the squad past it."""
    middle, bottom = -3.5, -7.0
    bomb = (5.5, middle + 2.6)
    objects = level_a("Green", 8, "Drop the bomb on their way", [
        lp.block("Ledge", -16, 3.0, -0.7, 0), lp.block("Middle", -6, 11, middle - 0.7, middle),
        {**lp.at("DestroyableBlock", 8.5, middle + 1.5, "BrickWall"), "id": "BrickWall"},
        {**lp.at("Bomb", *bomb, "Bomb"), "overrides": [{"type": "Bomb", "fields": {"destroyableBlock": {"ref": "BrickWall"}}}]},
        gem("Gem", -0.3, middle), *water("Sea", -8, 11, bottom), lp.block("Bottom", 11, 30, bottom - 5, bottom),
        lp.camera_zone("MiddleView", -6, 11, middle, middle + 2.5, fixed_y=middle + 1.5), cave_view(11, 20, bottom)],
        helicopter_x=25.0, end_x=30.0, finish_floor=bottom, pose=WIDE_POSE)
    # Upright, the bomb comes into view once the squad runs: it is tapped a while after it shows,
    # and so is the wrong hole in the middle floor before the wall.
    easy = [wait(10), gate(), wait(160), tap(*bomb)]
    early = [wait(10), *slot(-1.8, 0, -0.7), wait(20), gate(), wait(160), tap(*bomb)]
    return (objects, early, [[wait(30), gate()], [*easy, wait(20), *slot(7.0, middle, middle - 0.7)]],
            easy)


def trampoline_island():
    """The ledge ends over the sea; an island under it holds a trampoline that throws the squad
    over to the far shore. The ledge is too thick to dig but for a thin stretch over the island."""
    sea, island = -5.0, -4.5
    # The squad waits near the island so that the upright start view shows the thin stretch and
    # the trampoline.
    gate_x = 2.0
    objects = level_a("Green", 9, "Land them on the trampoline", [
        lp.block("Ledge", -16, 3.9, -1.4, 0), lp.block("ThinLedge", 3.9, 5.3, -0.45, 0), lp.block("LedgeEnd", 5.3, 6.3, -0.7, 0),
        *water("Sea", -10, 9.5, sea), lp.block("Island", 3.6, 7.9, island - 1.5, island), lp.at("Trampoline", 7.2, island),
        lp.block("Shore", 9.5, 30, sea - 5, -4.2), cave_view(-16, 9.5, island, y=-3.0)],
        helicopter_x=25.0, end_x=30.0, finish_floor=-4.2, pose=WIDE_POSE, gate_x=gate_x)
    # The ledge is thin only over the island: a press a fingertip off still opens it there.
    return (objects, [wait(10), *slot(4.6, 0, -0.45, spread=0.1), wait(20), gate(gate_x)],
            [[wait(30), gate(gate_x)], [wait(10), *slot(3.1, 0, -1.4), wait(20), gate(gate_x)]], None)


def teleport(name, x, floor, out):
    """The teleport at x on `floor`, its exit ring at the world point `out`."""
    from ..prefabs import zones
    _comment, prefab = zones.teleport()
    for child in prefab["children"]:
        if child.get("id") == "Out":
            child["transform"]["position"] = [out[0] - x, out[1] - floor, 0]
    prefab.update({"id": name, "name": name, "transform": {"position": [x, floor, 0]}})
    return lp._scoped(prefab, name)


# Frames after the gate: upright, the ledge's thin stretch shows from about 335 and the shelf
# from about 430; the squad is over the thin stretch at about 500 and at the shelf's end at 590.
WALL, LEDGE = 490, 390


def teleport_shaft():
    """A long ledge over the sea ends at a narrow shaft, out of the start view, with two shelves
    across it and water at the bottom; the lower shelf holds a teleport up onto the cliff. The
    upper shelf is dug through (and only it) once the shaft comes into view."""
    upper, lower, sea = -3.0, -6.5, -10.0
    objects = level_a("Green", 10, "The violet gate takes them up", [
        lp.block("Ledge", -16, 13.0, -1.4, 0), lp.block("ThinLedge", 13.0, 14.4, -0.45, 0), lp.block("LedgeEnd", 14.4, 15.0, -0.7, 0),
        lp.block("Cliff", 17.6, 36, sea - 2, 0.0), lp.block("UpperShelf", 13.0, 16.6, upper - 1.4, upper),
        lp.block("ThinShelf", 16.6, 17.6, upper - 0.45, upper), lp.block("LowerShelf", 13.0, 17.6, lower - 0.7, lower),
        gem("Gem", 14.4, upper), teleport("Teleport", 16.6, lower, (20.5, 0.0)), *water("Sea", -16, 17.6, sea)],
        helicopter_x=31.0, end_x=36.0, finish_floor=0.0, pose=WIDE_POSE)
    # The shaft is past the start view's edge: its shelf is dug while the squad runs. The gem
    # lies under the ledge's end, behind where the squad running off it lands (and out of reach
    # of their turning at the cliff, should the shelf be dug late): a hole in the ledge over the
    # shelf's near end lands them before it.
    # Both are too thick to dig but for a thin stretch.
    shelf, ledge = slot(17.1, upper, upper - 0.45, spread=0.1), slot(13.7, 0, -0.45, spread=0.1)
    return (objects, [wait(10), gate(), wait(LEDGE), *ledge, wait(WALL - LEDGE - 44), *shelf],
            [[wait(30), gate()], [wait(10), gate(), wait(LEDGE), *ledge]],
            [wait(10), gate(), wait(WALL), *shelf])


LEVELS = [
    # name, theme, idea, elements, build
    ("The first hole", "Common", "dig through the ledge before the squad runs into the pool",
     ["start gate", "water", "helicopter", "camera zones", "tutorial hint"],
     lambda: (level1(), [wait(10), *slot(0.5, 0, -1.0), wait(20), gate()], [wait(30), gate()])),
    ("Gate last", "Common", "the pool starts at the gate: dig out from under the waiting squad, then open the gate",
     ["start gate", "water", "helicopter"], gate_last),
    ("A friend in a cage", "Common", "the cave is flooded under the near ledge: dig past the caged friend, who joins the run",
     ["trapped character", "rescue zone", "water"], friend_in_cage),
    ("Two blocks", "Common", "of two blocks under the ledge the near, wide one hides water; the gem waits on the ledge over the far one",
     ["water", "coins", "Star3Content"], two_blocks),
    ("Old holes", "Common", "a hole the level starts with drops the squad onto a middle floor; dig on through it, past the gem",
     ["starting hole", "Star3Content", "water"], old_hole),
    ("The side chamber", "Common", "a crate on the road; a friend in a chamber below its far end needs a hole of its own, dug on the run",
     ["box", "trapped character", "rescue zone", "water"], side_chamber),
    ("The button", "Green", "the ball must be tapped down onto the laser's button: running under it takes it away unused",
     ["laser with button", "bonus", "water"], button_laser),
    ("Bomb steps", "Green", "floors step down; a tapped bomb, picked up on the run, breaks the wall on the middle floor",
     ["bomb", "wall", "water", "Star3Content"], bomb_steps),
    ("Island spring", "Green", "a hole over the island lands the squad on the trampoline, which throws it to the shore",
     ["trampoline", "water"], trampoline_island),
    ("The violet shaft", "Green", "a long run to a shaft with two shelves: dig through the upper one only, once it shows; the teleport on the lower takes them up",
     ["teleport", "water"], teleport_shaft),
]
