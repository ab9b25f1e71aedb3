"""The naive players write the same valid scripts for the same seed, and the balance table counts
and judges outcomes right.

    python3 -m unittest holeway_data.balance_test     (from scripts/; CTest runs it)
"""
import json
import os
import re
import tempfile
import unittest

from . import balance, naive_players

# A ledge from -16 to 5 (top at 0) over a cave floor (top at -5), the gate at -3 with the squad
# behind it, seen by the campaign's usual start camera.
LEDGE, CAVE = (-16.0, 5.0, -1.0, 0.0), (-16.0, 22.0, -10.0, -5.0)
CAMERA = ([-0.1, -0.2, -12.0], 8, 50)
LAYOUT = naive_players.LevelLayout((-3.0, 1.9), (-4.1, 0.02), [LEDGE, CAVE], CAMERA)

FRAME = re.compile(r"^(?:(\d+)x )?([01]) (-?\d+) (-?\d+)(?: world (\S+) (\S+) (\S+))?$")


def frames_of(text):
    """The script's frames as (held, pixel, world point or None), one per frame; fails on any
    line the game's reader would refuse."""
    out, lines = [], text.splitlines()
    assert lines[0].startswith("#") and lines[1] == "screen 1280 720", lines[:2]
    for line in lines[2:]:
        m = FRAME.match(line)
        assert m, "not a frame line: %r" % line
        repeat, held, x, y = int(m.group(1) or 1), m.group(2) == "1", int(m.group(3)), int(m.group(4))
        point = tuple(float(v) for v in m.group(5, 6, 7)) if m.group(5) else None
        assert 1 <= repeat <= 1000000 and (point is None or held), line
        out += [(held, (x, y), point)] * repeat
    return out


def presses_of(frames):
    """The runs of held frames: each a list of (pixel, world point or None)."""
    runs, current = [], []
    for held, pixel, point in frames + [(False, None, None)]:
        if held:
            current.append((pixel, point))
        elif current:
            runs.append(current)
            current = []
    return runs


class RandomPlayers(unittest.TestCase):
    SEEDS = ["1:7:%d" % i for i in range(150)]

    def test_the_same_seed_writes_the_same_script_and_seeds_differ(self):
        scripts = [naive_players.random_player(LAYOUT, seed) for seed in self.SEEDS]
        self.assertEqual(scripts, [naive_players.random_player(LAYOUT, seed) for seed in self.SEEDS])
        self.assertGreater(len(set(scripts)), 140, "players on different seeds play differently")

    def test_every_script_taps_the_gate_once_among_zero_to_six_presses_of_two_to_forty_frames(self):
        gate_pixel = naive_players.pixel_of(CAMERA, LAYOUT.gate)
        counts, after_gate, on_ground = set(), 0, 0
        for seed in self.SEEDS:
            with self.subTest(seed=seed):
                presses = presses_of(frames_of(naive_players.random_player(LAYOUT, seed)))
                gates = [i for i, p in enumerate(presses) if p[0][1] == (-3.0, 1.9, -1.0)]
                self.assertEqual(len(gates), 1, "one tap on the gate")
                self.assertEqual(presses[gates[0]], [(gate_pixel, (-3.0, 1.9, -1.0))] * 2)
                others = presses[:gates[0]] + presses[gates[0] + 1:]
                counts.add(len(others))
                after_gate += len(presses) - 1 - gates[0]
                for press in others:
                    self.assertTrue(2 <= len(press) <= 40, len(press))
                    pixel, point = press[0]
                    self.assertTrue(all(naive_players.below_buttons(px) for px, _ in press), "no press on the buttons")
                    if point:  # a press named in world units starts on ground in view
                        on_ground += 1
                        self.assertTrue(LAYOUT.on_ground(point), point)
                        self.assertTrue(naive_players.on_screen(pixel), pixel)
                for press in presses[gates[0] + 1:]:
                    self.assertTrue(all(point is None for _, point in press), "after the gate the camera moves")
        self.assertEqual(counts, set(range(7)))
        self.assertGreater(after_gate, 0)
        self.assertGreater(on_ground, 0)

    def test_a_level_with_no_ground_in_view_gets_presses_anywhere(self):
        blind = naive_players.LevelLayout((-3.0, 1.9), (-4.1, 0.02), [(100.0, 110.0, -1.0, 0.0)], CAMERA)
        for seed in self.SEEDS[:20]:
            presses = presses_of(frames_of(naive_players.random_player(blind, seed)))
            self.assertEqual({point for p in presses for _, point in p if point}, {(-3.0, 1.9, -1.0)}, "only the gate")


class LevelFiles(unittest.TestCase):
    def write(self, objects):
        folder = tempfile.TemporaryDirectory(prefix="holeway-balance-test-")
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "level.json")
        with open(path, "w") as f:
            f.write("// a test level\n" + json.dumps({"objects": objects}))
        return path  # absolute: the readers join it to the checkout's root and keep it

    RIG = {"id": "cameraRig", "transform": {"position": [-4.1, 0, 0]},
           "children": [{"id": "camera", "transform": {"position": [4.0, -0.2, -12.0], "rotation": [8, 0, 0]},
                         "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}]}]}
    GROUND = {"name": "Ledge", "transform": {"position": [-5.5, -0.5, 0], "scale": [21.0, 1.0, 2]},
              "components": [{"type": "Ground"}]}

    def test_the_gate_the_squad_and_the_habit_hole_come_from_the_level_file(self):
        layout = naive_players.read_layout(self.write([
            self.RIG, self.GROUND, {"name": "StartGate", "prefab": "StartGate", "transform": {"position": [2.0, 1.2, 0]}},
            {"name": "Player1", "prefab": "PlayerCharacter", "transform": {"position": [0.9, 0.02, 0]}},
            {"name": "Player2", "prefab": "PlayerCharacter", "transform": {"position": [0.2, 0.02, 0]}}]))
        self.assertEqual(layout.gate, (2.0, 1.9))
        self.assertEqual(layout.squad, (0.9, 0.02))
        self.assertEqual(layout.ground, [(-16.0, 5.0, -1.0, 0.0)])
        self.assertEqual(naive_players.habit_hole(layout), (3.0, -0.5), "just past the gate, half a unit into the ledge")
        habit = presses_of(frames_of(naive_players.habit(layout)))
        self.assertEqual([len(p) for p in habit], [20, 2])
        self.assertEqual([p[0][1] for p in habit], [(3.0, -0.5, -1.0), (2.0, 1.9, -1.0)])

    def test_a_level_without_a_gate_or_a_squad_is_named(self):
        for objects, missing in (([self.RIG, self.GROUND], "StartGate"),
                                 ([self.RIG, {"prefab": "StartGate", "transform": {"position": [2.0, 1.2, 0]}}], "PlayerCharacter")):
            path = self.write(objects)
            with self.assertRaisesRegex(ValueError, re.escape(path) + ": no " + missing):
                naive_players.read_layout(path)

    def test_a_pixel_and_its_world_point_are_each_others_inverse(self):
        for point in [(0.5, -0.5), (-8.0, 0.0), (12.0, -6.0), (-3.0, 1.9)]:
            back = naive_players.world_of(CAMERA, naive_players.pixel_of(CAMERA, point))
            self.assertAlmostEqual(back[0], point[0], delta=0.02)
            self.assertAlmostEqual(back[1], point[1], delta=0.02)


def outcome(result, stars=0, rule=False):
    return {"result": result, "stars": stars, "stuckRule": rule}


WIN3, WIN2, LOSE, RULE, RUNNING = outcome("win", 3), outcome("win", 2), outcome("lose"), outcome("lose", rule=True), outcome("running")


class Rates(unittest.TestCase):
    def test_rates_count_each_kind_of_outcome_among_all(self):
        cases = [
            ([], {"win": 0.0, "three": 0.0, "stuck": 0.0, "stuck rule": 0.0}),
            ([WIN3, WIN2, LOSE, RULE], {"win": 0.5, "three": 0.25, "stuck": 0.0, "stuck rule": 0.25}),
            ([RUNNING, LOSE, LOSE, LOSE, LOSE], {"win": 0.0, "three": 0.0, "stuck": 0.2, "stuck rule": 0.0}),
            ([WIN2] * 3, {"win": 1.0, "three": 0.0, "stuck": 0.0, "stuck rule": 0.0}),
        ]
        for outcomes, expected in cases:
            with self.subTest(outcomes=outcomes):
                self.assertEqual(balance.rates(outcomes), expected)


def summary(level, none=RUNNING, gate=LOSE, habit=LOSE, solutions=None, random=()):
    plays = []
    for kind, o in (("none", none), ("gate", gate), ("habit", habit)):
        plays.append(balance.Play(level, kind))
        plays[-1].outcome = o
    for m, o in (solutions or {level: WIN3}).items():
        plays.append(balance.Play(level, "solution", m))
        plays[-1].outcome = o
    for i, o in enumerate(random):
        plays.append(balance.Play(level, "random", i))
        plays[-1].outcome = o
    return balance.LevelSummary(level, plays)


class Targets(unittest.TestCase):
    def test_a_level_that_meets_every_target_has_no_miss(self):
        self.assertEqual(balance.misses([summary(12, solutions={12: WIN3, 1: LOSE}, random=[WIN3] + [LOSE] * 99)]), [])

    def test_each_missed_target_is_one_line_naming_the_level(self):
        cases = [
            (summary(2, gate=WIN2), ["level 2: won by the gate alone"]),
            (summary(2, none=WIN3), ["level 2: won by no input"]),
            (summary(2, gate=RUNNING), ["level 2: the gate alone reaches neither a win nor a loss"]),
            (summary(3, habit=WIN3), []),  # the habit may win the teaching levels
            (summary(4, habit=WIN3), ["level 4: won by the obvious habit (one hole under the squad, then the gate)"]),
            (summary(5, solutions={5: WIN2}), ["level 5: its own solution gives win2, not a win with 3 stars"]),
            (summary(3, solutions={3: WIN3, 1: WIN3}), []),  # cross-play counts from level 4
            (summary(6, solutions={6: WIN3, 1: WIN3, 9: WIN2, 7: LOSE}), ["level 6: won by the solutions of levels 1, 9"]),
            (summary(6, solutions={6: WIN3, 1: LOSE, 9: WIN2}), ["level 6: won by level 9's solution"]),
            (summary(9, random=[WIN3] * 10 + [LOSE] * 90), []),  # random players count from level 10
            (summary(10, random=[WIN2] * 4 + [LOSE] * 96), ["level 10: random players win 4.0 % (at most 3.0 %)"]),
            (summary(10, random=[WIN3] * 2 + [LOSE] * 98), ["level 10: random players get 3 stars 2.0 % (at most 1.0 %)"]),
            (summary(1, random=[RUNNING] * 2 + [LOSE] * 98), ["level 1: 2.0 % of random players are stuck (at most 1.0 %)"]),
            (summary(1, random=[RULE] * 50 + [LOSE] * 50), []),  # a loss the stuck rule calls is a loss
        ]
        for level, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(balance.misses([level]), expected)

    def test_the_short_form_weighs_no_rates_but_still_the_fixed_plays(self):
        level = summary(10, habit=WIN3, random=[WIN3] * 10 + [RUNNING] * 5 + [LOSE] * 85)
        self.assertEqual(balance.misses([level], rates=False),
                         ["level 10: won by the obvious habit (one hole under the squad, then the gate)"])

    def test_the_off_diagonal_list_names_solution_and_level(self):
        levels = [summary(1, solutions={1: WIN3, 4: WIN3}), summary(4, solutions={4: WIN3, 1: WIN2, 2: RUNNING})]
        self.assertEqual(balance.off_diagonal(levels), ["4 on 1", "1 on 4"])


if __name__ == "__main__":
    unittest.main()
