"""The regeneration check finds what was planted in a copy of the checkout, and nothing else.

    python3 -m unittest holeway_data.check_test     (from scripts/; CTest runs it)
"""
import os
import shutil
import tempfile
import unittest
import zlib

from . import check, png
from .tree import ROOT


def recompressed(data):
    """The same PNG with its pixel rows compressed at another level: other bytes, same pixels."""
    header, rows = png.image_data(data)
    return png.SIGNATURE + png._chunk(b"IHDR", header) + png._chunk(b"IDAT", zlib.compress(rows, 1)) + png._chunk(b"IEND", b"")


def one_pixel_changed(data):
    header, rows = png.image_data(data)
    rows = rows[:1] + bytes([rows[1] ^ 0xFF]) + rows[2:]  # the first pixel's red, after the row's filter byte
    return png.SIGNATURE + png._chunk(b"IHDR", header) + png._chunk(b"IDAT", zlib.compress(rows, 9)) + png._chunk(b"IEND", b"")


class PlantedDifferences(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="holeway-check-test-")
        cls.source = os.path.join(cls.work, "checkout")
        for top in ("assets", "tests", "web"):
            shutil.copytree(os.path.join(ROOT, top), os.path.join(cls.source, top), symlinks=True)
        os.makedirs(os.path.join(cls.source, "docs"))
        shutil.copy(os.path.join(ROOT, "docs", "levels.md"), os.path.join(cls.source, "docs"))
        cls.target = os.path.join(cls.work, "regenerated")
        cls.writers, cls.errors = check.regenerate(cls.source, cls.target)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def edit(self, relative, change):
        path = os.path.join(self.source, relative)
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(change(data))

    def test_each_planted_difference_is_named_and_nothing_else(self):
        self.assertEqual(self.errors, {})
        # (file, how it is changed in the copy, what the check says about it or None)
        cases = [
            ("assets/prefabs/Coin.json", lambda d: d.replace(b'"radius": 0.3', b'"radius": 0.31'),
             "differs from what scripts/make-pickup-prefabs writes"),
            ("tests/squad/data/levels/lost.json", lambda d: d + b" ", "differs from what tests/squad/data/make_levels"),
            ("assets/ui/star.png", one_pixel_changed, "differs from what scripts/make-screens-prefabs writes"),
            ("assets/ui/icon-coin.png", recompressed, None),  # same pixels, other bytes
            ("docs/levels.md", lambda d: d.replace(b"| 7 |", b"| 7a |"), "differs from what scripts/make-levels"),
        ]
        for relative, change, _said in cases:
            self.edit(relative, change)
        os.remove(os.path.join(self.source, "tests/camera/data/levels/follow.json"))
        left_over = "assets/levels/level99.json"
        shutil.copy(os.path.join(self.source, "assets/levels/level1.json"), os.path.join(self.source, left_over))
        hand_made = "tests/engine/data/hand-made.json"
        with open(os.path.join(self.source, hand_made), "w") as f:
            f.write("// Written by hand for a test.\n{}\n")
        expected = {relative: said for relative, _change, said in cases if said}
        expected["tests/camera/data/levels/follow.json"] = "not committed (tests/camera/data/make_levels writes it)"
        expected[left_over] = "its first line names a generator, but none writes it"

        found = check.problems(self.source, self.target, self.writers, self.errors)
        named = {line.split(":", 1)[0]: line for line in found}
        self.assertEqual(sorted(named), sorted(expected), "\n".join(found))
        for relative, said in expected.items():
            self.assertIn(said, named[relative])
        self.assertIn('+    "radius": 0.3', named["assets/prefabs/Coin.json"])  # text files show their diff

    def test_a_failing_generator_is_reported_with_its_error(self):
        broken = os.path.join(self.work, "broken")
        shutil.copytree(os.path.join(self.source, "assets"), os.path.join(broken, "assets"), symlinks=True)
        os.remove(os.path.join(broken, "assets/scenes/start.json"))
        writers, errors = check.regenerate(broken, os.path.join(self.work, "broken-out"), ["scripts/make-levels"])
        self.assertEqual(list(errors), ["scripts/make-levels"])
        self.assertIn("start.json", errors["scripts/make-levels"])
        found = check.problems(broken, os.path.join(self.work, "broken-out"), writers, errors)
        self.assertTrue(any(line.startswith("scripts/make-levels failed:") for line in found), found)


if __name__ == "__main__":
    unittest.main()
