"""The generators that run the game (build/bin/holeway, or the binary given as the first
argument): the recorded solutions of the levels, and the pictures, which need a display (a
private Xvfb each run starts and stops). They take minutes and a build, and a picture's pixels
follow the machine's OpenGL, so the regeneration check leaves them out; run them by hand after
a change to what they show."""
import math
import os
import shutil
import subprocess
import tempfile

from .levels import campaign
from .levels import pieces as lp
from .prefabs import screens as sp
from .test_levels import story
from .tree import ROOT, Tree


def binary(argv):
    return argv[1] if len(argv) > 1 else os.path.join(ROOT, "build", "bin", "holeway")


class PrivateDisplay:
    """An Xvfb of its own for the length of a `with`; `env` points the game at it."""

    def __init__(self, screen="1280x720x24"):
        self.screen = screen

    def __enter__(self):
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", self.screen, "-nolisten", "tcp"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=":" + self.xvfb.stdout.readline().decode().strip(), SDL_AUDIODRIVER="dummy")
        return self

    def __exit__(self, *_):
        self.xvfb.terminate()
        self.xvfb.wait()

    def shoot(self, game, out, level, frames, size, assets=None, input_path=None):
        """One screenshot of `level` of the project in `assets` (the game's by default) after
        `frames` frames, on fresh progress; prints where it went and what the run said last."""
        with tempfile.TemporaryDirectory() as data:
            command = [game, "--level", str(level), "--frames", str(frames), "--width", str(size[0]),
                       "--height", str(size[1]), "--screenshot", os.path.join(ROOT, out), "--data-dir", data]
            if assets:
                command += ["--assets", os.path.join(ROOT, assets)]
            if input_path:
                command += ["--input", input_path]
            run = subprocess.run(command, env=self.env, capture_output=True, text=True)
            print(out, (run.stdout.strip().splitlines() or [run.stderr.strip()[-400:]])[-1])
            for line in run.stderr.splitlines():
                if "rror" in line:
                    print(line)


def scene_camera(relative):
    """Where the camera of a scene file stands at the start: world position, pitch, field of view.
    It is the child "camera" of the rig "cameraRig", or else the root object "Main Camera"."""
    scene = Tree().read_json(relative)
    rig = next((o for o in scene["objects"] if o.get("id") == "cameraRig"), None)
    if rig:
        cam = next(c for c in rig["children"] if c.get("id") == "camera")
        position = [a + b for a, b in zip(rig["transform"]["position"], cam["transform"]["position"])]
    else:
        cam = next(o for o in scene["objects"] if o.get("name") == "Main Camera")
        position = cam["transform"]["position"]
    fov = next(c for c in cam["components"] if c["type"] == "Camera")["fields"]["fieldOfView"]
    return position, cam["transform"]["rotation"][0], fov


def on_screen(camera, size):
    """`camera` (position, pitch, field of view) as the game shows it on a screen of `size`:
    screens narrower than 16:9 keep the landscape's horizontal view and see more above and below."""
    position, pitch, fov = camera
    aspect = size[0] / size[1]
    if aspect < 16 / 9:
        fov = math.degrees(2 * math.atan(math.tan(math.radians(fov) / 2) * (16 / 9) / aspect))
    return position, pitch, fov


def world_place(point):
    """The words naming a world point a press lands on (the game shows it through its own camera)."""
    return " world %s %s %s" % tuple("%g" % v for v in point)


def world_input(camera, steps, size=(1280, 720)):
    """An input script from steps (frames, held, world point or None) through `camera`: each press
    its pixel there and its world point, which the game places through the camera it has."""
    lines = ["screen %d %d" % size]
    for frames, held, point in steps:
        x, y = lp.screen_point(*on_screen(camera, size), point, size) if point else (0, 0)
        lines.append("%dx %d %d %d%s" % (frames, 1 if held else 0, x, y, world_place(point) if held and point else ""))
    return "\n".join(lines) + "\n"


def written(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


# --- recorded solutions -----------------------------------------------------------------------

def dig_then_gate(hole, gate_x):
    """Dig the hole at `hole` with the squad still waiting, let it finish, then tap the gate."""
    return [("wait", 10), ("hold", hole, 20), ("wait", 20), ("hold", (gate_x, 1.9), 2)]


def solutions():
    """(assets folder, level number, recording, presses) of every recording."""
    return [*[("assets", n, "assets/solutions/%d.txt" % n, presses) for n, presses in campaign.solutions().items()],
            *[("assets", n, "assets/solutions/%d%s.txt" % (n, suffix), presses)
              for n, scripts in campaign.loses().items() for suffix, presses in scripts],
            *[("assets", n, "assets/solutions/%d-2star.txt" % n, presses) for n, presses in campaign.two_stars().items()],
            (story.FOLDER, 1, story.FOLDER + "/solution.txt", dig_then_gate(story.HOLE, story.GATE_X))]


def level_file(assets, number):
    project = Tree().read_json(assets + "/project.json")
    levels = [s for s in project["scenes"] if s["file"].startswith("levels/")]
    return assets + "/" + levels[number - 1]["file"]


def placed_strokes(camera, presses):
    """Presses in world units as strokes (frames, held, pixel position through `camera`, world
    point or None)."""
    out = []
    for press in presses:
        if press[0] == "wait":
            out.append((press[1], False, (0, 0), None))
        elif press[0] == "drag":  # held while moving from one point to the other
            _, (x0, y0), (x1, y1), frames = press
            for i in range(frames):
                f = i / max(1, frames - 1)
                point = (x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, -1)
                out.append((1, True, lp.screen_point(*camera, point), point))
        else:
            _, (x, y), frames = press
            out.append((frames, True, lp.screen_point(*camera, (x, y, -1)), (x, y, -1)))
    return out


def draft_script(camera, presses):
    """The presses as an input script whose held frames name their world point too: a press
    made after the release lands where the following camera shows that point then, not where
    the start view showed it."""
    lines = ["# presses of scripts/record-solutions", "screen 1280 720"]
    for frames, held, (x, y), point in placed_strokes(camera, presses):
        lines.append("%s%d %d %d%s" % ("%dx " % frames if frames > 1 else "", 1 if held else 0, x, y,
                                       world_place(point) if held else ""))
    return "\n".join(lines) + "\n"


def record_solutions(argv):
    """scripts/record-solutions [binary] [level numbers]: plays each level's presses headless with
    seed 1 until it ends and keeps the run's own recording, which names the point on the block
    under each press beside its pixel, so the solution replays on a screen of any shape."""
    game, only = binary(argv), set(int(a) for a in argv[2:])
    for assets, number, out, presses in solutions():
        if only and (assets != "assets" or number not in only):
            continue
        with tempfile.TemporaryDirectory() as tmp:
            draft = written(tmp, "draft.txt", draft_script(scene_camera(level_file(assets, number)), presses))
            # The game records nowhere in its assets folder: the recording is made here and copied in.
            recorded = os.path.join(tmp, "recorded.txt")
            run = subprocess.run([game, "--headless", "--assets", os.path.join(ROOT, assets), "--level", str(number),
                                  "--input", draft, "--record", recorded, "--seed", "1",
                                  "--data-dir", os.path.join(tmp, "data")], capture_output=True, text=True)
            if os.path.exists(recorded):
                shutil.copyfile(recorded, os.path.join(ROOT, out))
            print(out, (run.stdout.strip().splitlines() or [run.stderr.strip()])[-1])


# --- pictures of the game's own levels --------------------------------------------------------

LEVEL_PICTURE_SIZES = ((360, 640), (1280, 720))  # an upright phone, and sideways


def level_pictures(argv):
    """scripts/make-level-pictures [binary]: docs/levels/<N>-<W>x<H>.png, each level as it opens,
    on an upright phone and sideways."""
    game, n = binary(argv), 1
    with PrivateDisplay("1920x1080x24") as display:
        while os.path.exists(os.path.join(ROOT, "assets", "levels", "level%d.json" % n)):
            for size in LEVEL_PICTURE_SIZES:
                display.shoot(game, "docs/levels/%d-%dx%d.png" % (n, size[0], size[1]), n, 30, size)
            n += 1


SCREEN_SIZES = {"": (1280, 720), "-phone": (360, 640)}
LEVEL1_HOLE, LEVEL1_GATE = (0.5, -0.5), (-3.0, 1.9)  # level 1's solution: the hole, then the gate
PAUSE_TOP = 278                                        # the pause panel's top edge above the centre, canvas units


def canvas_point(size, x, y):
    """Pixels of a canvas point given in units from the screen's centre."""
    w, h = size
    scale = math.sqrt(w / 1280 * h / 720)
    return round(w / 2 + x * scale), round(h / 2 + y * scale)


def press(point, frames=2):
    """A press held `frames` frames at (x, y[, place words]), then let go there."""
    place = point[2] if len(point) > 2 else ""
    return ["%dx 1 %d %d%s" % (frames, point[0], point[1], place), "0 %d %d" % point[:2]]


def screen_plays(size):
    """The plays of level 1 that end on each screen: (frames, input lines)."""
    cam, pitch, fov = on_screen(scene_camera("assets/levels/level1.json"), size)
    hole_at, gate_at = (LEVEL1_HOLE[0], LEVEL1_HOLE[1], -1), (LEVEL1_GATE[0], LEVEL1_GATE[1], -1)
    hole = lp.screen_point(cam, pitch, fov, hole_at, size) + (world_place(hole_at),)
    gate = lp.screen_point(cam, pitch, fov, gate_at, size) + (world_place(gate_at),)
    settings = canvas_point(size, 0, PAUSE_TOP + sp.SETTINGS_Y - sp.PAUSE_KEY // 2)
    sound = canvas_point(size, -60, PAUSE_TOP + sp.TOGGLES_Y - sp.TOGGLE_SIZE // 2)
    paused = ["30x 0 0 0", "0 0 0 back", "5x 0 0 0"]
    return {
        "win": (990, ["10x 0 0 0", "20x 1 %d %d%s" % hole, "20x 0 0 0"] + press(gate)),
        "lose": (610, ["10x 0 0 0"] + press(gate)),
        "pause": (50, paused),
        "settings": (75, paused + press(settings, 1) + ["20x 0 0 0"] + press(sound, 1)),
    }


def screens_pictures(argv):
    """scripts/shoot-screens [binary]: the README's pictures of the level's screens, each at
    1280 x 720 and at an upright phone's 360 x 640, from plays of level 1."""
    game = binary(argv)
    with PrivateDisplay("1920x1080x24") as display, tempfile.TemporaryDirectory() as tmp:
        for suffix, size in SCREEN_SIZES.items():
            for name, (frames, lines) in screen_plays(size).items():
                play = written(tmp, "play.txt", "screen %d %d\n" % size + "".join(line + "\n" for line in lines))
                display.shoot(game, "docs/screens-%s%s.png" % (name, suffix), 1, frames, size, input_path=play)
