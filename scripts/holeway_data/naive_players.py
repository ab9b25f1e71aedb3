"""The naive players scripts/balance sends into each level: input scripts written from what the
level file shows (where the gate and the squad stand, which blocks are ground, where the camera
starts), never from what the level's designer meant. See balance.py for how they are played."""
import math
import random

from . import game_runs
from .levels import pieces as lp
from .tree import Tree

SCREEN = (1280, 720)
GATE_TAP_DY = 0.7      # the solutions tap the gate this far above its middle
HOLE_DEPTH = 0.5       # a dig's centre below the ground's top, as the solutions dig
HABIT_STEP = 1.0       # the habit's hole: this far past the gate, towards where the squad runs
FACE_Z = -1.0          # the blocks' face plane, where presses in world units land
# The level's buttons (pause, restart) sit along the top of the screen; a random press there would
# pause the run for good or start the level over behind a closed gate, and count as stuck, which
# says nothing about the level. Random presses keep below this share of the height.
BUTTON_BAND = 0.2


class LevelLayout:
    """What a naive player sees of one level: the gate's tap point, the squad's first figure, the
    ground blocks' faces (x0, x1, y0, y1) and the start camera (position, pitch, field of view)."""

    def __init__(self, gate, squad, ground, camera):
        self.gate, self.squad, self.ground, self.camera = gate, squad, ground, camera

    def ground_top_under(self, x, below):
        """The highest top of a ground block at x no higher than `below` (a figure's feet), or None."""
        tops = [y1 for x0, x1, _y0, y1 in self.ground if x0 <= x <= x1 and y1 <= below + 0.1]
        return max(tops) if tops else None

    def on_ground(self, point):
        return any(x0 <= point[0] <= x1 and y0 <= point[1] <= y1 for x0, x1, y0, y1 in self.ground)


def read_layout(relative):
    """The layout of the level file `relative` (from the checkout's root). Raises ValueError
    naming the file when it has no start gate or no squad."""
    objects = Tree().read_json(relative)["objects"]
    gate = next((o for o in objects if o.get("prefab") == "StartGate"), None)
    squad = next((o for o in objects if o.get("prefab") == "PlayerCharacter"), None)
    if gate is None or squad is None:
        raise ValueError("%s: no %s object" % (relative, "StartGate" if gate is None else "PlayerCharacter"))
    gx, gy = gate["transform"]["position"][:2]
    ground = []
    for o in objects:
        if any(c["type"] == "Ground" for c in o.get("components", [])) and "transform" in o:
            (x, y, _), (w, h, _) = o["transform"]["position"], o["transform"].get("scale", [1, 1, 1])
            ground.append((x - w / 2, x + w / 2, y - h / 2, y + h / 2))
    return LevelLayout((gx, gy + GATE_TAP_DY), tuple(squad["transform"]["position"][:2]), ground,
                       game_runs.on_screen(game_runs.scene_camera(relative), SCREEN))


# --- the camera, both ways -------------------------------------------------------------------

def pixel_of(camera, point):
    return lp.screen_point(*camera, (point[0], point[1], FACE_Z), SCREEN)


def world_of(camera, pixel):
    """The point on the face plane a pixel shows through `camera` (the inverse of pixel_of), or
    None where its ray never meets the plane in front of the camera."""
    (cx, cy, cz), pitch, fov = camera
    w, h = SCREEN
    p, half = math.radians(pitch), math.tan(math.radians(fov) / 2)
    right = (pixel[0] - w / 2) / (w / 2) * half * w / h
    up = (pixel[1] - h / 2) / (h / 2) * half
    # forward (0, -sin p, cos p), up (0, cos p, sin p), right (1, 0, 0)
    dy, dz = -math.sin(p) + up * math.cos(p), math.cos(p) + up * math.sin(p)
    if dz <= 1e-6 or FACE_Z <= cz:
        return None
    t = (FACE_Z - cz) / dz
    return (cx + right * t, cy + dy * t)


# --- scripts ---------------------------------------------------------------------------------

def script(comment, steps):
    """An input script from steps (frames, held, pixel, world point or None)."""
    lines = ["# " + comment, "screen %d %d" % SCREEN]
    merged = []
    for step in steps:  # waits in a row as one line
        if merged and not step[1] and not merged[-1][1] and step[2] == merged[-1][2]:
            merged[-1] = (merged[-1][0] + step[0],) + merged[-1][1:]
        else:
            merged.append(step)
    for frames, held, (x, y), point in merged:
        place = game_runs.world_place((point[0], point[1], FACE_Z)) if held and point else ""
        lines.append("%s%d %d %d%s" % ("%dx " % frames if frames > 1 else "", 1 if held else 0, x, y, place))
    return "\n".join(lines) + "\n"


def wait(frames):
    return [(frames, False, (0, 0), None)] if frames > 0 else []


def hold_world(layout, point, frames):
    """A press held still on a world point, then let go there."""
    pixel = pixel_of(layout.camera, point)
    return [(frames, True, pixel, point), (1, False, pixel, None)]


def gate_alone(layout):
    return script("the gate alone", wait(10) + hold_world(layout, layout.gate, 2))


def habit_hole(layout):
    """Where the habit digs: just past the gate on the ledge the squad stands on."""
    ahead = 1.0 if layout.gate[0] >= layout.squad[0] else -1.0
    x = layout.gate[0] + ahead * HABIT_STEP
    top = layout.ground_top_under(x, layout.squad[1])
    return (x, (layout.squad[1] if top is None else top) - HOLE_DEPTH)


def habit(layout):
    """The habit level 1 teaches: one hole in front of the squad, then the gate."""
    return script("the obvious habit: one hole under the squad's start, then the gate",
                  wait(10) + hold_world(layout, habit_hole(layout), 20) + wait(20) + hold_world(layout, layout.gate, 2))


# --- random players --------------------------------------------------------------------------

def below_buttons(pixel):
    return pixel[1] < (1 - BUTTON_BAND) * SCREEN[1]


def on_screen(pixel):
    return 0 <= pixel[0] < SCREEN[0] and 0 <= pixel[1] < SCREEN[1]


def random_pixel(rng):
    while True:
        pixel = (rng.randrange(SCREEN[0]), rng.randrange(SCREEN[1]))
        if below_buttons(pixel):
            return pixel


def random_ground_point(rng, layout, tries=200):
    """A point on ground the start camera shows, or None when little or none shows."""
    for _ in range(tries):
        point = world_of(layout.camera, random_pixel(rng))
        if point and layout.on_ground(point):
            return point
    return None


def random_press(rng, layout, aim_at_ground):
    """One press held still or dragged, 2 to 40 frames; on the ground the start camera shows
    (named in world units) or anywhere on the screen (pixels only)."""
    frames = rng.randint(2, 40)
    start = random_ground_point(rng, layout) if aim_at_ground else None
    if start:
        end = start
        if rng.random() < 0.4:  # a drag, to a place still in view
            for _ in range(20):
                end = (start[0] + rng.uniform(-3, 3), start[1] + rng.uniform(-2, 2))
                if on_screen(pixel_of(layout.camera, end)) and below_buttons(pixel_of(layout.camera, end)):
                    break
            else:
                end = start
        points = [(start[0] + (end[0] - start[0]) * i / max(1, frames - 1),
                   start[1] + (end[1] - start[1]) * i / max(1, frames - 1)) for i in range(frames)]
        steps = [(1, True, pixel_of(layout.camera, p), p) for p in points]
    else:
        a = random_pixel(rng)
        b = random_pixel(rng) if rng.random() < 0.4 else a
        steps = [(1, True, (round(a[0] + (b[0] - a[0]) * i / max(1, frames - 1)),
                            round(a[1] + (b[1] - a[1]) * i / max(1, frames - 1))), None) for i in range(frames)]
    if len(set(s[2] for s in steps)) == 1:
        steps = [(frames, True, steps[0][2], steps[0][3])]
    return steps + [(1, False, steps[-1][2], None)]


def random_player(layout, seed):
    """The input script of one random player, the same for the same layout and seed: 0 to 6
    presses and drags, some before the gate (on the ground in view or anywhere) and the rest
    after it, while the squad runs and the camera follows (anywhere on the screen)."""
    rng = random.Random(seed)
    presses = rng.randint(0, 6)
    before = rng.randint(0, presses)
    steps = wait(rng.randint(1, 60))
    for _ in range(before):
        steps += random_press(rng, layout, aim_at_ground=rng.random() < 0.7) + wait(rng.randint(0, 60))
    steps += wait(rng.randint(0, 120)) + hold_world(layout, layout.gate, 2)
    for _ in range(presses - before):
        steps += wait(rng.randint(0, 300)) + random_press(rng, layout, aim_at_ground=False)
    return script("random player %s" % (seed,), steps)
