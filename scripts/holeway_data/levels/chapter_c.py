"""Levels 21 to 30 of the campaign, in play order (see campaign.py for the entries' shape)."""
from . import pieces as lp
from .frames import cave_view, dig, gate, wait
from .frames_c import bomb, brick_wall, cage, coins, gem, ground, narrow_pool, rock, runless, stage, teleport, view


def shaft_bomb():
    """Level 21: the ledge lies over a pool, but for a narrow rock shaft; a teleport at the
    shaft's foot takes the squad out to a road blocked by a brick wall, and the bomb over the
    road waits for a tap once the camera shows it. Past the wall a thin lid hides a pit with the
    gem and a ladder out."""
    pieces = [ground("Top", -16, 6, 0, thick=0.45), *lp.pool("TopPool", 6, 10, 0), rock("TopBank", 10, 12, -2.5, 0),
              rock("Low", -16, -3, -9, -4), *lp.pool("LowPool", -3, 1, -4),
              rock("ShaftLeft", 1, 1.5, -11, -0.47), rock("ShaftFoot", 1.5, 3.5, -11, -9),
              rock("ShaftRight", 3.5, 7, -11, -0.47), *teleport("Teleport", 3.0, -9),
              ground("Road", 7, 30, -7, thick=5), bomb("Bomb", 13, -7 + 2.6), brick_wall("Wall", 16.5, -7),
              *coins("Coin", 10, -7), ground("PitLid", 30, 33, -7, thick=0.4), rock("Pit", 30, 34, -12, -10.5),
              gem("Gem", 32.9, -10.5), rock("PitColumn", 34, 35, -12, -7), lp.stair("PitLadder", 33.7, -10.5, 3.5),
              ground("RoadOn", 35, 45, -7, thick=5), cave_view(7, 35, -7)]
    objects = stage("Night", 21, "Down the shaft, then bomb the wall", pieces, helicopter_x=40, end_x=45, finish_floor=-7)
    bombed = [wait(10), dig(2.5, -0.22), wait(20), gate(), wait(290), dig(13, -4.4)]
    return (objects, bombed + [wait(470), dig(31.5, -7.2)],
            [[wait(10), dig(2.5, -0.22), wait(20), gate()], [wait(10), dig(0.5, -0.5), wait(20), gate()]], bombed)



def zigzag_beam():
    """Level 22: dirt at the start over rock that leads into water, then a thin floor a step down
    that runs into a laser with no button; most of the floor below it is a pool, so the hole must
    go in the short stretch between, dug while the squad runs; a ladder takes it up the last step.
    A thin lid on the low floor hides a pit with the gem and a ladder out (the third star)."""
    # The start's dirt drops the squad onto the rock that leads into the lower pool.
    pieces = [rock("Start", -16, -1, -1.5, 0), ground("StartDirt", -1, 4, 0, thick=0.45), ground("Middle", 4, 20, -3, thick=0.35),
              lp.laser("MiddleLaser", 15.5, -3, button=False),
              rock("LowStart", -16, 4, -9, -6.5), *lp.pool("LowPool", 4, 8, -6.5), *narrow_pool("LowPoolOn", 8, 11.6, -6.5),
              rock("Low", 11.6, 16, -9.5, -6.5), ground("PitLid", 16, 19, -6.5, thick=0.4),
              rock("Pit", 16, 20, -12, -10), gem("Gem", 18.9, -10), rock("PitColumn", 20, 22, -12, -6.5),
              lp.stair("PitLadder", 19.7, -10, 3.5),
              rock("Step", 22, 40, -9, -4.5), lp.stair("Ladder", 21.7, -6.5, 2.0),
              view("MiddleView", 4, 20, -3, -2.0), view("LowView", 11.6, 22, -6.5, -4.5)]
    objects = stage("Night", 22, "No button for this beam", pieces, helicopter_x=31, end_x=36, finish_floor=-4.5)
    under_beam = [wait(30), gate(), wait(330), dig(13.0, -3.18)]
    early = [wait(30), gate(), wait(200), dig(6, -3.18)]
    return objects, under_beam + [wait(130), dig(17.5, -6.7)], [[wait(30), gate()], early], under_beam


def choice_updraft():
    """Level 23: the old hole drops the squad onto a short thin middle floor that ends at a rock
    wall; under it lie a pool and, just before the wall, dry ground at the foot of an updraft that
    lifts the squad onto the cliff. Turned back by the wall, the squad walks off the floor's other
    end into the pool. Which part of the middle floor to dig is the choice, and all of it shows in
    the start view of an upright phone. On the cliff a thin lid hides a pit with the gem and a
    ladder out, dug while the squad runs."""
    pit = 9.0  # the cliff's pit, a few steps past where the updraft sets the squad down
    # The dry ground stands a step above the water, so a figure that falls short cannot wade out
    # onto it, and starts far enough on that only a hole near the wall lands them there.
    dry, low = 1.3, -5.0
    pieces = [ground("Top", -16, 1.5, 0, thick=0.45), lp.start_hole("OldHole", -1.2, -0.22, 0.8),
              rock("Back", -16, -6, -3.0, 0),
              ground("Middle", -2.8, 1.5, -3.0, thick=0.45), rock("MiddleEnd", 1.5, 2.2, -3.0, -0.45),
              rock("LowStart", -16, -4, -10, -6.5), *lp.pool("LowPool", -4, 0, -6.5),
              *narrow_pool("LowPoolOn", 0, dry, -6.5), ground("Low", dry, dry + 2.8, low, thick=9 + low),
              lp.at("FlyZone", dry + 1.4, low + 2, "Updraft"), rock("Cliff", dry + 2.8, pit, -10, -3.7),
              ground("PitLid", pit, pit + 3, -3.7, thick=0.4), rock("Pit", pit, pit + 4, -10, -7.2),
              gem("Gem", pit + 2.9, -7.2), rock("PitColumn", pit + 4, pit + 5, -10, -3.7),
              lp.stair("PitLadder", pit + 3.7, -7.2, 3.5), rock("CliffOn", pit + 5, 29, -10, -3.7),
              view("MiddleView", -2.8, 1.5, -3.0, -3.5), view("LowView", dry - 0.3, dry + 2.8, low, low + 1.5)]
    objects = stage("Night", 23, "Only one way down leads to the wind", pieces, helicopter_x=24, end_x=29, finish_floor=-3.7)
    windward = [wait(10), dig(1.2, -3.25), wait(20), gate()]
    pool = [wait(10), dig(0.3, -3.22), wait(20), gate()]
    return objects, windward + [wait(400), dig(pit + 1.5, -3.9)], [[wait(30), gate()], pool], windward


def chambers_fight():
    """Level 26: dirt over water at the start, then a road over two cellars, each a pool then a
    chamber with caged friends and a ladder back up; the road is dirt over the pool and rock over
    the chamber but for a dirt door. Three guards wait in the arena, too many for the squad of
    two. The first chamber's two friends make it strong enough; the second's is the third star."""
    # Dirt over water from the start on: most of what looks diggable drowns the squad.
    pieces = [rock("Start", -16, -1, -1.5, 0), ground("StartDirt", -1, 3, 0, thick=0.45), *lp.pool("StartPool", -1, 3, -6.5)]
    for k, x in enumerate((3.0, 13.0)):
        # Each cellar: a pool under dirt, then rock with a dirt door over the chamber (only the
        # door lets the squad down dry), the column the ladder climbs.
        pieces += [ground("Road%d" % k, x, x + 3.0, -3, thick=0.45), rock("RoadRock%d" % k, x + 3.0, x + 4.2, -3.45, -3),
                   ground("Door%d" % k, x + 4.2, x + 5.6, -3, thick=0.45), rock("RoadOn%d" % k, x + 5.6, x + 9, -3.45, -3),
                   *lp.pool("Pool%d" % k, x, x + 4, -6.5),
                   rock("Chamber%d" % k, x + 4, x + 9, -9, -6.5), cage("Cage%d" % k, x + 7.2, -6.5),
                   rock("Column%d" % k, x + 9, x + 10, -9, -3), lp.stair("Ladder%d" % k, x + 8.7, -6.5, 3.5)]
    pieces.append(cage("CageNear", 8.8, -6.5))  # the first chamber holds two
    pieces += [rock("Road", 23, 50, -9, -3), *coins("Coin", 26, -3),
               lp.arena(32, 32 + 9 + 1.1 * 1, -3, enemies=[32 + 6.5 + 1.1 * i for i in range(3)], wait_x=36.4,
                        cam_point=(36.8, -3 + 1.2)),
               view("RoadView", 3, 50, -3, -1.5)]
    objects = stage("Red", 26, "Free enough friends before the fight", pieces, squad=2, helicopter_x=45, end_x=50,
                    finish_floor=-3, fight=True)
    both = [wait(30), gate(), wait(220), dig(7.9, -3.22), wait(300), dig(17.9, -3.22)]
    one = [wait(30), gate(), wait(220), dig(7.9, -3.22)]
    return objects, both, [[wait(30), gate()], [wait(30), gate(), wait(200), dig(5.0, -3.22)]], one


def spring_and_gem():
    """Level 24: the ledge ends in a pool; below it the only dry spot is the trampoline's
    pedestal, which throws the squad onto a cliff road with a brick wall. A hole before the wall
    drops the squad onto the tunnel road under it (two stars); the bomb over the road breaks the
    wall, and the gem waits behind it."""
    pieces = [ground("Top", -16, 3.5, 0, thick=0.45), *lp.pool("TopPool", 3.5, 7.5, 0), rock("TopBank", 7.5, 9, -2.5, 0),
              rock("LowLeft", -16, -4, -10, -8), *lp.pool("LowPool", -4, 0, -8), rock("Pedestal", 0, 2.6, -10, -8),
              lp.at("Trampoline", 1.4, -8), rock("Cliff", 2.6, 6, -10, -5), ground("Lid", 6, 8.4, -5, thick=0.45),
              rock("Bridge", 8.4, 16, -6.5, -5), brick_wall("Wall", 10.5, -5), gem("Gem", 13, -5),
              bomb("Bomb", 8.2, -5 + 2.6), ground("Tunnel", 6, 40, -8.5, thick=1.5),
              view("CliffView", 2.6, 16, -5, -4.5), view("TunnelView", 6, 20, -8.5, -6.5)]
    objects = stage("Night", 24, "Land on the spring; bomb the wall for the gem", pieces, helicopter_x=32, end_x=37,
                    finish_floor=-8.5)
    spring = [wait(10), dig(1.7, -0.22), wait(20), gate()]
    return (objects, spring + [wait(215), dig(8.2, -2.4)], [[wait(30), gate()], [wait(10), dig(-2.0, -0.22), wait(20), gate()], spring],
            spring + [wait(215), dig(7.2, -5.22)])


def long_road():
    """Level 25: a long road, the camera following. A thin stretch over a pool near the start,
    a crate, a laser whose ball must be tapped once it shows, a friend in a chamber under the
    road (its own hole, a ladder back up) and two guards in a small arena."""
    ball_at = (17.0 + lp.LASER_BUTTON_DX, 2.45)
    pieces = [rock("Start", -16, 1, -3, 0), ground("Thin", 1, 5, 0, thick=0.45), *lp.pool("Pool", 1, 5, -3.5),
              rock("Road", 5, 24, -3.5, 0), lp.at("DestroyableBox", 10, 0.4, "Crate"),
              lp.laser("Laser", 17, 0), lp.ball("ButtonBall", *ball_at),
              ground("ChamberRoof", 24, 29, 0, thick=0.45), rock("Chamber", 24, 29, -6, -3.5), cage("Cage", 27.2, -3.5),
              rock("Column", 29, 30, -6, 0), lp.stair("Ladder", 28.7, -3.5, 3.5),
              rock("RoadOn", 30, 60, -3.5, 0), *coins("Coin", 32, 0),
              lp.arena(36, 45, 0, enemies=[42.5, 43.6], wait_x=40.4, cam_point=(40.8, 1.2)),
              view("RoadView", 2, 60, 0, 1.5)]
    objects = stage("Red", 25, "Mind the beam; a friend waits below", pieces, squad=3, helicopter_x=55, end_x=60,
                    finish_floor=0, fight=True)
    beam = [wait(30), gate(), wait(420), dig(*ball_at)]
    solution = beam + [wait(390), dig(25.5, -0.22)]
    return objects, solution, [[wait(30), gate()], [wait(10), dig(2.2, -0.22), wait(20), gate()],
                               [wait(30), gate(), wait(830), dig(25.5, -0.22)]], beam


def islands():
    """Level 27: the start island stands high over the sea, rock where the next island lies
    below; only the trampoline's rock beside it is dry under the diggable part, and it throws
    the squad onto the next island. That island ends in a strait with no current; its thin end,
    dug while the squad runs, drops it into the channel below, whose current carries it to the
    updraft at the foot of the cliff. The thin ground before the end lies over a still lagoon and
    runs on past what the start camera shows, so a hole dug there before the run drowns the squad."""
    pieces = [ground("Start", -16, -0.5, 0, thick=0.45), rock("StartRock", -0.5, 5, -1.2, 0), *lp.pool("TopPool", 5, 9, 0), rock("TopBank", 9, 10.5, -2.5, 0),
              rock("Shore", -16, -6.1, -10, -8), *lp.pool("Sea0", -6.1, -2.1, -8), rock("Pedestal", -2.1, -0.6, -10, -7),
              lp.at("Trampoline", -1.5, -7), rock("IslandB", -0.6, 4, -10, -5), ground("IslandMid", 4, 11, -5, thick=0.4),
              rock("LagoonBank", 4, 7, -10, -9), *lp.pool("Lagoon", 7, 11, -9), ground("IslandEnd", 11, 14, -5, thick=0.4),
              rock("IslandTip", 14, 15, -6, -5), *lp.pool("Strait", 15, 19, -5), rock("FarShore", 19, 21, -7, -5),
              rock("ChannelLeft", 11, 14, -12, -9), *lp.pool("Channel", 14, 18, -9), lp.at("SwimZone", 16, -9 + 0.8, "Current"),
              rock("ChannelFloor", 18, 24, -12, -9), lp.at("FlyZone", 23.3, -7.0, "Updraft"), rock("Cliff", 24, 44, -12, -5.5),
              view("IslandView", -0.6, 15, -5, -3.5), view("ChannelView", 5, 24, -9, -6.5)]
    objects = stage("Red", 27, "Find the dry landing, then the current", pieces, helicopter_x=38, end_x=43, finish_floor=-5.5)
    spring = [wait(10), dig(-1.5, -0.22), wait(20), gate()]
    # The island's end shows on an upright phone only once the camera has followed the squad a while.
    return (objects, spring + [wait(380), dig(12.5, -5.2)],
            [[wait(30), gate()], [wait(10), dig(-4.2, -0.22), wait(20), gate()], spring], None)


def three_doors():
    """Level 28: three diggable patches in a rock floor, each over its own chute: the first down
    to the road, the second into water, the third onto a beam with no button. The road runs on
    under the other two to a rock wall; a second hole drops the squad into the tunnel under it,
    with a ladder out. A thin patch on the road before it hides a pit with the gem (its own hole,
    a ladder back up)."""
    pieces = [rock("Rock0", -16, -2.3, -1.2, 0), ground("Door0", -2.3, -0.6, 0, thick=0.4),
              rock("Rock1", -0.6, -0.4, -1.2, 0), ground("Door1", -0.4, 0.8, 0, thick=0.4),
              rock("Rock2", 0.8, 1.2, -1.2, 0), ground("Door2", 1.2, 2.4, 0, thick=0.4),
              rock("Rock3", 2.4, 8, -1.2, 0), *lp.pool("TopPool", 8, 12, 0), rock("TopBank", 12, 13.5, -2.5, 0),
              rock("Wall1", -0.6, -0.4, -5, -1.2), *narrow_pool("ChutePool", -0.4, 0.8, -2.5), rock("Wall2", 0.8, 1.2, -5, -1.2),
              rock("Shelf", 1.2, 2.4, -3.5, -2.5), lp.laser("ChuteLaser", 1.8, -2.5, button=False), rock("Wall3", 2.4, 3.4, -3.5, -1.2),
              rock("Road", -16, 5, -10, -7), ground("PitLid", 5, 8, -7, thick=0.4), rock("Pit", 5, 9, -12, -10.5),
              gem("Gem", 7.9, -10.5), rock("PitColumn", 9, 10, -12, -7), lp.stair("PitLadder", 8.7, -10.5, 3.5),
              rock("RoadOn", 10, 15, -10, -7), ground("TunnelLid", 15, 18, -7, thick=0.4),
              rock("RoadEnd", 18, 19, -7.4, -1.2), rock("Tunnel", 15, 23, -12, -10.5),
              rock("TunnelEnd", 23, 24, -12, -7), lp.stair("TunnelLadder", 22.7, -10.5, 3.5), rock("FarRoad", 24, 44, -12, -7),
              view("RoadView", -3, 44, -7, -5.5)]
    objects = stage("Red", 28, "Three ways down: one leads on", pieces, helicopter_x=39, end_x=44, finish_floor=-7)
    right = [wait(10), dig(-1.45, -0.2), wait(20), gate()]
    return (objects, right + [wait(240), dig(6.5, -7.2), wait(360), dig(16.0, -7.2)],
            [[wait(30), gate()], [wait(10), dig(1.8, -0.2), wait(20), gate()], [wait(10), dig(0.2, -0.2), wait(20), gate()], right],
            right + [wait(560), dig(16.0, -7.2)])


def descent_zone():
    """Level 29: three floors down. The first hole drops the squad onto a floor where a no-run
    zone holds it at its near edge, short of a beam with no button; the floor below is dry from
    there on and water before it, so the second hole goes under the waiting squad. On the lowest
    floor a laser waits for its ball to be tapped once it shows, and a pit holds the gem (its own
    hole, a ladder out)."""
    ball_at = (9.0 + lp.LASER_BUTTON_DX, -7 + 2.45)
    pieces = [ground("Top", -16, 5, 0, thick=0.4), *lp.pool("TopPool", 5, 9, 0), rock("TopBank", 9, 10.5, -2.5, 0),
              rock("UpperBack", -16, -2, -4, -3.5), ground("Upper", -2, 6, -3.5, thick=0.4), runless("Zone", 1.2, -3.5),
              lp.laser("UpperLaser", 2.9, -3.5, button=False), rock("UpperEnd", 6, 7, -3.5, -0.4),
              rock("LowerBack", -16, -4.5, -9, -7), *lp.pool("LowerPool", -4.5, -0.5, -7), rock("Lower", -0.5, 12, -9, -7),
              lp.laser("LowerLaser", 9.0, -7), lp.ball("ButtonBall", *ball_at),
              ground("PitLid", 12, 15, -7, thick=0.4), rock("Pit", 12, 16, -12, -10.5), gem("Gem", 14.9, -10.5),
              rock("PitColumn", 16, 17, -12, -7), lp.stair("PitLadder", 15.7, -10.5, 3.5), rock("LowerOn", 17, 36, -12, -7),
              view("LowerView", -0.5, 36, -7, -5.5)]
    objects = stage("Red", 29, "Wait in the amber, then down again", pieces, helicopter_x=31, end_x=36, finish_floor=-7)
    # The zone holds the squad with its front at x = 0.2: the second hole goes right there.
    down = [wait(10), dig(-0.8, -0.2), wait(20), gate(), wait(150), dig(0.15, -3.7)]
    beam = down + [wait(120), dig(*ball_at)]
    straight_down = [wait(10), dig(-0.8, -0.2), wait(20), dig(-0.8, -3.7), wait(20), gate()]  # into the pool
    return (objects, beam + [wait(200), dig(12.8, -7.2)],
            [[wait(30), gate()], [wait(10), dig(-0.8, -0.2), wait(20), gate()], straight_down,
             down + [wait(320), dig(12.8, -7.2)]],
            beam)


def finale():
    """Level 30: the long road to a large arena, for a lone runner. A hole over the trampoline
    (the sea all round it) throws it onto the cliff road; the road's thin part hides a chamber
    whose three caged friends it needs against the two guards. Then a hole drops the squad
    past the brick wall onto the road below (two stars), or the bomb breaks the wall and the gem
    waits behind it; the teleport below takes the squad up to the arena."""
    pieces = [ground("Top", -16, 5, 0, thick=0.4), *lp.pool("TopPool", 5, 9, 0), rock("TopBank", 9, 10.5, -2.5, 0),
              rock("Shore", -16, -3.6, -10, -8), *lp.pool("Sea", -3.6, 0.4, -8), rock("Pedestal", 0.4, 2.8, -10, -7),
              lp.at("Trampoline", 1.7, -7), rock("Cliff", 2.8, 8, -11, -5),
              ground("ChamberRoof", 8, 13, -5, thick=0.35), rock("Chamber", 8, 13, -11, -8.5),
              cage("CageA", 9.2, -8.5), cage("CageB", 10.4, -8.5), cage("CageC", 11.6, -8.5),
              rock("Column", 13, 14, -11, -5), lp.stair("Ladder", 12.7, -8.5, 3.5),
              rock("CliffOn", 14, 18, -11, -5), lp.at("DestroyableBox", 15.0, -4.6, "Crate"), bomb("Bomb", 16.5, -5 + 2.6),
              ground("Lid", 18, 20.4, -5, thick=0.35), rock("Bridge", 20.4, 25, -6.5, -5), brick_wall("Wall", 21.6, -5),
              gem("Gem", 23.5, -5), rock("Lower", 18, 31, -12, -9), *teleport("Teleport", 28.0, -9),
              rock("LowerEnd", 31, 32, -12, -6.5), rock("ArenaRoad", 32, 70, -12, -7), *coins("Coin", 36, -7),
              lp.arena(41, 41 + 9, -7, enemies=[41 + 6.5 + 1.1 * i for i in range(2)], wait_x=45.4,
                       cam_point=(45.8, -7 + 1.2)),
              view("CliffView", 2.8, 25, -5, -3.5), view("LowerView", 18, 31, -9, -7.0), view("ArenaView", 32, 70, -7, -5.5)]
    objects = stage("Red", 30, "All the way: free enough friends for the fight", pieces, squad=1, helicopter_x=65, end_x=70,
                    finish_floor=-7, fight=True)
    spring = [wait(10), dig(1.8, -0.2), wait(20), gate()]
    freed = spring + [wait(240), dig(9.0, -5.18)]
    return (objects, freed + [wait(330), dig(16.5, -2.4)],
            [[wait(30), gate()], spring + [wait(240), dig(9.0, -5.18)], spring + [wait(560), dig(19.2, -5.18)],
             [wait(10), dig(-1.5, -0.2), wait(20), gate()]],
            freed + [wait(330), dig(19.2, -5.18)])


LEVELS = [
    # name, theme, idea, elements, build: () -> (objects, solution, [losing presses, ...], two-star presses or None)
    ("Down the shaft", "Night", "dig into the narrow shaft, not over the pool; the teleport at its foot leads to a wall the bomb must break; a pit past it holds the gem",
     ["teleport", "bomb", "wall", "water", "coins", "Star3Content", "stairs"], shaft_bomb),
    ("Steps under the beam", "Night", "dig through the middle floor while the squad runs, past the pool below and short of the beam; climb the ladder; a lid on the low floor hides the gem",
     ["laser without button", "stairs", "Star3Content", "water"], zigzag_beam),
    ("Which way to the wind", "Night", "the old hole drops the squad onto a floor with a dead end; dig it where dry ground, not the pool, lies below, and the updraft lifts them onto the cliff; a lid on the cliff hides the gem",
     ["starting hole", "Fly force zone", "water", "stairs", "Star3Content"], choice_updraft),
    ("Spring and bomb", "Night", "dig right over the trampoline, the only dry landing; on the cliff a bomb breaks the wall to the gem, or a hole before it leads on without",
     ["trampoline", "bomb", "wall", "Star3Content", "water"], spring_and_gem),
    ("Run to the guards", "Red", "on a long run: tap the ball onto the laser's button once it shows, dig down to the friend under the road, then win the small fight",
     ["laser with button", "box", "trapped character", "rescue zone", "stairs", "small arena fight", "water", "coins"], long_road),
    ("Enough for the guards", "Red", "three guards wait in the arena, too many for the two: dig down to the caged friends in the cellars, past their pools, and climb back up",
     ["large arena fight", "trapped characters", "rescue zones", "stairs", "water", "coins"], chambers_fight),
    ("Island hopping", "Red", "dig the high island right over the trampoline's rock, the only dry spot below; then, while the squad runs, dig the next island's end down into the current, not on into the still strait; an updraft lifts it to the helicopter",
     ["trampoline", "Swim force zone", "Fly force zone", "water"], islands),
    ("Three doors", "Red", "three patches of the rock floor can be dug: one drops onto the road below, one into water, one onto a beam; the road ends at a wall with a tunnel under it; a pit on the road holds the gem",
     ["laser without button", "water", "stairs", "Star3Content"], three_doors),
    ("Down through the amber", "Red", "the first hole drops the squad into a no-run zone short of a beam; dig right under the waiting squad, where the floor below turns dry, tap the lower laser's ball once it shows, and dig into the pit for the gem",
     ["no-run zone", "laser without button", "laser with button", "stairs", "Star3Content", "water"], descent_zone),
    ("All the way", "Red", "the finale, for a lone runner: dig over the trampoline, dig down to the three caged friends the fight needs, then either a hole past the brick wall or the bomb through it to the gem; the teleport takes them up to the arena",
     ["trampoline", "water", "box", "bomb", "wall", "teleport", "trapped characters", "rescue zones", "stairs",
      "arena fight", "Star3Content", "coins"], finale),
]
