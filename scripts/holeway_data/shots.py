"""The pictures in docs/ of the test levels, each suite's shots under its own name; run by the
make_screenshots next to its levels (tests/<suite>/.../make_screenshots [binary]). Like every
generator that runs the game, they are left out of the regeneration check (game_runs.py)."""
import os
import tempfile

from .game_runs import PrivateDisplay, binary, scene_camera, world_input, written
from .tree import ROOT, Tree

# suite: (assets folder, Xvfb screen, [(picture, level, frames, size, input)]); an input is None,
# a list of steps (frames, held, world point or None) through the level's camera, ("file", name)
# for a file of the folder or ("script", text) for an input script as it is.
LANDSCAPE = (1280, 720)
RUN_GATE = (0.6, 0.75, -1)
RUN_FALL = [(10, False, None), (2, True, RUN_GATE), (60, False, None), (20, True, (4.2, -0.5, -1))]
HAZARD_BALL, HAZARD_GATE = (-0.4, 2.45, -1), (-2.8, 1.7, -1)
# The gate's wall on a 1280 x 720 screen, from the bottom-left; the frames count from the start.
FINISH_GATE_TAP = ("script", "screen 1280 720\n10x 0 235 305\n6x 1 235 305\n0 235 305\n")

SUITES = {
    # Level 1 sideways and upright: an upright phone frames the waiting squad and the gate closer.
    "camera": ("assets", "1280x1280x24", [("landscape", 1, 60, LANDSCAPE, None), ("portrait", 1, 60, (720, 1280), None)]),
    # A tap on the start gate, a finger held on the block. The fight pictures need a fight started
    # by code: HOLEWAY_PICTURE_DIR=docs build/bin/characters_tests --gtest_filter='RagdollPictureTest.AFight*'
    "characters": ("tests/characters/data", "1280x720x24", [
        ("characters-running", 1, 75, LANDSCAPE, [(10, False, None), (2, True, RUN_GATE)]),
        ("characters-falling", 1, 170, LANDSCAPE, RUN_FALL),
        ("characters-climbing", 2, 150, LANDSCAPE, [(10, False, None), (2, True, (-2.6, 0.75, -1))]),
        ("characters-phone", 1, 170, (360, 640), RUN_FALL)]),
    # The squad climbing the rope ladder into the cabin, door open; then everybody aboard, the
    # ladder in, the door shut, the helicopter flying off.
    "finish": ("tests/finish/data", "1280x720x24", [("finish-climb", 1, 400, LANDSCAPE, FINISH_GATE_TAP),
                                                    ("finish-departure", 1, 540, LANDSCAPE, FINISH_GATE_TAP)]),
    # Every movement element side by side (levels/all.json, the last of the folder's list).
    "zones": ("tests/level/data", "1280x720x24", [("elements-lz", 6, 90, LANDSCAPE, None)]),
    # The gate breaking, the squad running at the glowing beam, the ball over its button, the water;
    # then the laser switched off by the dropped ball, the squad splashing into the water.
    "hazards": ("tests/level/hazard-data", "1280x720x24", [
        ("elements-lh", 1, 40, LANDSCAPE, [(10, False, None), (2, True, HAZARD_GATE)]),
        ("hazards-splash", 1, 322, LANDSCAPE,
         [(10, False, None), (2, True, HAZARD_BALL), (40, False, None), (2, True, HAZARD_GATE)])]),
    # No input: the squad still waits behind the gate, so every element is shown whole.
    "showcase": ("tests/level/showcase", "1280x720x24", [("elements-all", 1, 100, LANDSCAPE, None)]),
    # Every piece before the squad sets off; then the dropped bomb just collected and the nearer
    # wall's bricks in the air.
    "pickups": ("tests/pickups/data", "1280x720x24", [
        ("elements-ld", 1, 30, LANDSCAPE, [(10, False, None)]),
        ("ld-wall-breaking", 1, 290, LANDSCAPE, [(10, False, None), (2, True, (-3, 0.75, -1)),
                                                 (2, True, (5.5, 2.4, -1))])]),
    # The story level from its recorded solution: the arena fight with its health widgets, and the
    # squad climbing the rope into the helicopter.
    "story": ("tests/squad/story", "1280x720x24", [("fight", 1, 840, LANDSCAPE, ("file", "solution.txt")),
                                                   ("helicopter", 1, 1250, LANDSCAPE, ("file", "solution.txt"))]),
}


def shoot(suite, argv):
    """Every picture of `suite` into docs/."""
    assets, screen, shots = SUITES[suite]
    game = binary(argv)
    with PrivateDisplay(screen) as display, tempfile.TemporaryDirectory() as tmp:
        for name, level, frames, size, steps in shots:
            play = None
            if isinstance(steps, tuple) and steps[0] == "file":
                play = os.path.join(ROOT, assets, steps[1])
            elif isinstance(steps, tuple):
                play = written(tmp, name + ".txt", steps[1])
            elif steps:
                scene = Tree().read_json(assets + "/project.json")["scenes"][level - 1]["file"]
                play = written(tmp, name + ".txt", world_input(scene_camera(assets + "/" + scene), steps, size))
            display.shoot(game, "docs/%s.png" % name, level, frames, size, assets, play)
