"""The layer check: it passes on the tree as it is, and fails on an include or a link that
reaches upwards. Run by CTest (LayerCheck) with the source and build folders as arguments."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(sys.argv[1])
SCRIPT = SOURCE / "scripts" / "check-layers"


def run(*args):
    return subprocess.run([sys.executable, str(SCRIPT), *map(str, args)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_the_tree_as_it_is_passes(self):
        result = run(SOURCE / "src")
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_an_upward_include_fails_and_names_the_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp) / "src"
            shutil.copytree(SOURCE / "src", src)
            planted = src / "core" / "F.h"
            planted.write_text(planted.read_text() + '\n#include "squad/CharactersManager.h"\n')
            sibling = src / "save" / "StoredValue.h"
            sibling.write_text(sibling.read_text() + '\n#include "analytics/AnalyticsHelper.h"\n')
            result = run(src)
        self.assertEqual(result.returncode, 1)
        self.assertIn('core/F.h', result.stdout)
        self.assertIn('"squad/CharactersManager.h"', result.stdout)
        self.assertIn('save/StoredValue.h', result.stdout, "a layer's siblings may not include each other")
        self.assertEqual(result.stdout.count("check-layers: "), 2, result.stdout)

    def test_a_link_cycle_in_the_library_graph_fails(self):
        dot = '''digraph "G" {
"node0" [ label = "holeway_level", shape = octagon ];
"node1" [ label = "holeway_characters", shape = octagon ];
"node2" [ label = "Bullet", shape = septagon ];
"node0" -> "node1" // holeway_level -> holeway_characters
"node1" -> "node0" // holeway_characters -> holeway_level
"node1" -> "node2"
}'''
        with tempfile.TemporaryDirectory() as tmp:
            graph = pathlib.Path(tmp) / "g.dot"
            graph.write_text(dot)
            result = run(SOURCE / "src", "--graph", graph)
            self.assertEqual(result.returncode, 1)
            self.assertIn("holeway_characters -> holeway_level -> holeway_characters", result.stdout)
            graph.write_text(dot.replace('"node1" -> "node0"', ''))
            self.assertEqual(run(SOURCE / "src", "--graph", graph).returncode, 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
