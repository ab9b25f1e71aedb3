"""The level frames the chapters build their levels from: the campaign's first shape (a ledge
over a cave, the gate on the left, a pool on the right) and its variants. A chapter that needs a
frame of its own keeps it in its own module."""
from ..tree import header
from . import pieces as lp

CAVE = -5.0
NORMAL_POSE = ([4.0, -0.2, -12.0], [8, 0, 0], 50)
WIDE_POSE = ([5.0, -0.6, -15.0], [8, 0, 0], 50)
FIGHT_POSE = ([0.0, 0.6, -8.0], [6, 0, 0], 44)
GATE_X = -3.0


def start_camera(gate_x, pose=NORMAL_POSE):
    """Where the camera stands while the squad waits behind the gate: its world position, pitch
    and field of view."""
    (x, y, z), euler, fov = pose
    return [gate_x - 1.1 + x, y, z], euler[0], fov


# ------------------------------------------------------------------------------------------------
# Presses, in world units on the blocks' face plane; scripts/record-solutions turns them into
# screen positions through the level's start camera.

def dig(x, y, frames=20):
    return ("hold", (x, y), frames)


def drag(x0, y0, x1, y1, frames=30):
    return ("drag", (x0, y0), (x1, y1), frames)


def tap(x, y):
    return ("hold", (x, y), 2)


def wait(frames):
    return ("wait", frames)


def gate(gate_x=GATE_X):
    return ("hold", (gate_x, 1.9), 2)


# ------------------------------------------------------------------------------------------------
# The level frame: a ledge at y = 0 over a cave floor at CAVE; the squad waits behind the gate on
# the ledge, the helicopter at the cave's far end.

def level(theme, title, hint, gate_x, squad_size, pieces, helicopter_x, end_x, hand=None, pose=NORMAL_POSE,
          follow=3.0, finish_floor=CAVE, fight=False, cave_view=True):
    """A whole level: managers, camera rig, overlay (its hand over the world point `hand`), gate,
    squad, the level's own pieces, the helicopter on `finish_floor`, the finish view and the hill
    that ends the level at end_x."""
    first = gate_x - 1.1
    hand_at = None
    if hand:
        point = (hand[0], hand[1] + 0.4, -1)
        x, y = lp.screen_point(*start_camera(gate_x, pose), point)
        hand_at = ((x - 640, y - 360), point)
    objects = (lp.managers(fight_distance=10, finish_distance=8,
                           touch_span=(end_x / 2, -2, 2 * end_x + 60, 100))
               + [lp.camera_rig("Player1", [first, 0, 0], pose, FIGHT_POSE, smooth=follow),
                  lp.overlay(title, hint, hand_at), lp.gate(gate_x, 0)]
               + pieces
               + [lp.block("FarHill", end_x, end_x + 6, finish_floor - 5, finish_floor + 3),
                  lp.helicopter(helicopter_x, finish_floor),
                  lp.camera_zone("FinishView", helicopter_x - 5, end_x, finish_floor, finish_floor + 2.5,
                                 fixed_y=finish_floor + 5.6, offset_x=-3.0)]
               + ([lp.fight_hud()] if fight else [])
               + lp.squad(squad_size, first, 0))
    return lp.themed(objects, theme)


def ledge(pool_at, start=-16.0, bank=3.0):
    """The upper floor: the ledge the squad starts on, the pool it ends in, the bank behind."""
    return [lp.block("Ledge", start, pool_at, -1.0, 0), *lp.pool("Pool", pool_at, pool_at + 4, 0),
            lp.block("Bank", pool_at + 4, pool_at + 4 + bank, -2.5, 0)]


def cave(x0, x1, floor=CAVE, name="CaveFloor"):
    return lp.block(name, x0, x1, floor - 5, floor)


def cave_view(x0, x1, floor=CAVE, y=None):
    return lp.camera_zone("CaveView", x0, x1, floor, floor + 2.5, fixed_y=floor + 2.0 if y is None else y)


# ------------------------------------------------------------------------------------------------
# The campaign. Each entry: name, theme, the idea it teaches, the elements it holds (for
# docs/levels.md), the level's objects, the solution's presses and the presses that lose (None
# where the level teaches nothing new).

def level1():
    return level("Common", "Level 1", "Dig a hole, then tap the gate", GATE_X, 3, [
        *ledge(5), cave(-16, 22), cave_view(-16, 12), lp.tutorial(1, "Tap the gate to let the squad run")],
        helicopter_x=17.0, end_x=22.0, hand=(0.5, -0.5))


def level2():
    return level("Common", "Level 2", "Dig first, then tap the gate", -5.0, 4, [
        lp.block("Ledge", -16, 9, -1.0, 0), *lp.pool("Pool", 9, 13, 0), lp.block("Bank", 13, 16, -2.5, 0),
        lp.block("CaveFloorNear", -16, -1, CAVE - 5, CAVE), *lp.pool("CavePool", -1, 3, CAVE),
        lp.block("CaveFloorFar", 3, 26, CAVE - 5, CAVE), cave_view(-16, 16)], helicopter_x=21.0, end_x=26.0)


def run(theme, number, hint, features, squad=3, hole=0.5, pool_at=5.0, hand=None, top=(), ceiling=True, least_end=None):
    """A level of the usual frame: the ledge (with `top` on it) ends in a pool at `pool_at`; a hole
    dug at x = `hole` drops the squad into the cave, where `features` stand in a row. Each feature
    is (kind, x); the cave floor rises where a teleport or a ladder takes the squad up. The level
    ends 12 past the last feature (20 with an arena), or at `least_end` if that is further (the
    helicopter, 5 before the end, clear of the bank overhead). Returns the objects and the taps
    the features need before the gate opens."""
    floor, pieces, taps, start, fight = CAVE, [], [], -16.0, False
    for kind, x in features:
        if kind == "cage":
            pieces.append(lp.at("PlayerRescueZone", x, floor + 0.02, "Cage%d" % len(pieces)))
        elif kind == "coins":
            pieces += [lp.at("Coin", x + 0.8 * i, floor + 0.6, "Coin%d_%d" % (len(pieces), i)) for i in range(3)]
        elif kind == "crate":
            pieces.append(lp.at("DestroyableBox", x, floor + 0.4, "Crate%d" % len(pieces)))
        elif kind == "gem":
            pieces.append(lp.star3(lp.at("Diamond", x, floor + 0.6, "Gem%d" % len(pieces))))
        elif kind == "laser":
            pieces += [lp.laser("Laser%d" % len(pieces), x, floor),
                       lp.ball("ButtonBall%d" % len(pieces), x + lp.LASER_BUTTON_DX, floor + 2.45)]
            taps.append(tap(x + lp.LASER_BUTTON_DX, floor + 2.45))
        elif kind == "bomb":
            pieces += [lp.at("Bomb", x, floor + 2.6, "Bomb%d" % len(pieces)),
                       lp.at("DestroyableBlock", x + 3.5, floor + 1.5, "BrickWall%d" % len(pieces))]
            taps.append(tap(x, floor + 2.6))
        elif kind == "current":
            pieces += [cave(start, x, floor, "CaveFloor%d" % len(pieces)), *lp.pool("CavePool%d" % len(pieces), x, x + 4, floor),
                       lp.at("SwimZone", x + 2, floor + 0.8, "Current%d" % len(pieces))]
            start = x + 4
        elif kind == "teleport":
            pieces += [cave(start, x + 4, floor, "CaveFloor%d" % len(pieces)), lp.at("Teleport", x, floor, "Teleport%d" % len(pieces))]
            start, floor = x + 4, floor + 2
        elif kind.startswith("arena"):
            count = int(kind[5:] or 2)  # "arena4": four enemies
            enemies = [x + 6.5 + 1.1 * i for i in range(count)]
            pieces += [lp.arena(x, x + 9 + 1.1 * (count - 2), floor, enemies=enemies, wait_x=x + 4.4,
                                cam_point=(x + 4.8, floor + 1.2))]
            fight = True
        end = x
    end += 12 + (8 if fight else 0)
    if least_end is not None:
        end = max(end, least_end)
    # A trapped friend standing in the cave's camera zone would move the camera before the start.
    view_end = min([pool_at + 7] + [x - 1.5 for kind, x in features if kind == "cage"])
    pieces = ledge(pool_at) + list(top) + [cave(start, end, floor, "CaveEnd"), cave_view(-16, view_end)] + pieces
    objects = level(theme, "Level %d" % number, hint, GATE_X, squad, pieces, helicopter_x=end - 5, end_x=end,
                    hand=hand, finish_floor=floor, fight=fight)
    presses = [wait(10)] + [p for t in taps for p in (t, wait(20))]
    solution = presses + [dig(hole, -0.5), wait(20), gate()]
    # Without the dig (and the taps) the squad runs into the ledge's pool.
    return objects, solution, [wait(30), gate()]


def old_holes(theme, number, hint, gem=False, beam_x=None, stroke=(3.5, 4.5)):
    """A hole the level starts with drops the squad onto a middle floor that ends in water; a
    dug stroke through that floor drops it on to the bottom (the gem there). A laser at `beam_x`
    on the middle floor waits for its ball to be tapped onto the button first."""
    bottom, taps = -8.0, []
    extras = [lp.star3(lp.at("Diamond", 11.0, bottom + 0.6, "Gem"))] if gem else []
    if beam_x is not None:
        ball_at = (beam_x + lp.LASER_BUTTON_DX, -4.0 + 2.45)
        extras += [lp.laser("MiddleBeam", beam_x, -4.0), lp.ball("ButtonBall", *ball_at)]
        taps = [tap(*ball_at), wait(20)]
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        lp.block("Ledge", -16, 9, -1.0, 0), lp.start_hole("OldHole", 1.0, -0.5, 0.8),
        lp.block("Middle", -6, 8, -5.0, -4.0), *lp.pool("MidPool", 8, 12, -4.0),
        cave(-16, 28, bottom), cave_view(-16, 13.5, bottom, y=-5.0)] + extras,
        helicopter_x=23.0, end_x=28.0, pose=WIDE_POSE, finish_floor=bottom)
    dug = drag(stroke[0], -4.5, stroke[1], -4.5)
    return objects, [wait(10)] + taps + [dug, wait(20), gate()], [wait(30), gate()]


def beam_on_ledge(theme, number, hint, features, squad=3):
    """The ledge runs on to a laser that has no button; dig before it, under the beam."""
    return run(theme, number, hint, features, squad=squad, hole=1.0, pool_at=9.0,
               top=[lp.laser("LedgeBeam", 3.0, 0, button=False)])


def spring_up(theme, number, hint):
    """The ledge ends over a low floor at the foot of a cliff; a hole dug over the trampoline
    drops the squad onto it and it throws them up onto the cliff."""
    floor, cliff = -8.0, -5.0
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        *ledge(5), cave(-16, 3.5, floor), lp.block("Cliff", 3.5, 28, cliff - 5, cliff),
        lp.at("Trampoline", 1.5, floor), cave_view(-16, 3.5, floor, y=-5.0)],
        helicopter_x=23.0, end_x=28.0, pose=WIDE_POSE, finish_floor=cliff)
    return objects, [wait(10), dig(1.5, -0.5), wait(20), gate()], [wait(30), gate()]


def hold_zone(theme, number, hint):
    """The squad drops into a no-run zone and stands there until a second hole drops it on."""
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        *ledge(5), lp.block("Middle", -16, 12, -3.5, -3.0), cave(-16, 26, -8.0),
        {**lp.at("RunlessZone", 0.8, -2.0), "transform": {"position": [0.8, -2.0, 0], "scale": [2.0, 1, 1]}},
        cave_view(-16, 12, -8.0, y=-5.0)], helicopter_x=21.0, end_x=26.0, pose=WIDE_POSE, finish_floor=-8.0, follow=0.0)
    return objects, [wait(10), dig(0.5, -0.5), wait(20), gate(), wait(240), dig(-1.0, -3.25, 25), dig(0.5, -3.25, 25), dig(2.0, -3.25, 25)], [wait(30), gate()]


def ladder(theme, number, hint, x=13.5, height=2.0, gem=False):
    """The cave floor steps up at x (past the bank overhead); a ladder up the step's face takes
    the squad on, to the gem on top."""
    extras = [lp.star3(lp.at("Diamond", x + 4.0, CAVE + height + 0.6, "Gem"))] if gem else []
    objects = level(theme, "Level %d" % number, hint, GATE_X, 3, [
        *ledge(5), cave(-16, x), lp.block("Step", x, 28, CAVE - 5, CAVE + height),
        lp.stair("Ladder", x - 0.3, CAVE, height), cave_view(-16, x - 1)] + extras,
        helicopter_x=23.0, end_x=28.0, finish_floor=CAVE + height)
    return objects, [wait(10), dig(0.5, -0.5), wait(20), gate()], [wait(30), gate()]


def updraft(theme, number, hint, cliff=3.0, x=13.5, zone_dx=0.8, current_x=None, cage_x=None):
    """The cave floor ends at a cliff (past the bank overhead); the updraft at its foot lifts the
    squad up it. On the way a current at `current_x` carries the squad over a pool and a friend
    waits in a cage at `cage_x`."""
    floors = [cave(-16, x)]
    if current_x is not None:
        floors = [cave(-16, current_x, name="CaveFloorNear"), *lp.pool("CavePool", current_x, current_x + 4, CAVE),
                  lp.at("SwimZone", current_x + 2, CAVE + 0.8, "Current"), cave(current_x + 4, x, name="CaveFloorFar")]
    friend = [lp.at("PlayerRescueZone", cage_x, CAVE + 0.02, "Cage")] if cage_x is not None else []
    # A trapped friend inside the cave's camera zone would move the camera before the start.
    view_end = min(x - 3, cage_x - 1.5) if cage_x is not None else x - 3
    objects = level(theme, "Level %d" % number, hint, GATE_X, 2 if friend else 3, [
        *ledge(5), *floors, lp.block("Cliff", x, 32, CAVE - 5, CAVE + cliff), lp.at("FlyZone", x - zone_dx, CAVE + 2.0),
        cave_view(-16, view_end)] + friend, helicopter_x=27.0, end_x=32.0, finish_floor=CAVE + cliff)
    return objects, [wait(10), dig(0.5, -0.5), wait(20), gate()], [wait(30), gate()]
