"""The game's campaign from its level table (CAMPAIGN), in play order:

    assets/levels/level<N>.json     each level, from the pieces of pieces.py
    assets/scenes/start.json        its sceneNames, the play order
    assets/project.json             its build list (the levels, then `sample`)
    docs/levels.md                  the table of the levels, with their pictures docs/levels/<N>.png

Each level's presses (its solution, the scripts that lose it and its two-star win) are
recorded into assets/solutions/<N>.txt, <N>-lose*.txt and <N>-2star.txt by
scripts/record-solutions; scripts/make-level-pictures renders the pictures. The levels
themselves are in the chapters (chapter_a.py: 1 to 10, chapter_b.py: 11 to 20, chapter_c.py:
21 to 30), built from the frames of frames.py and pieces.py.
"""
import os

from ..tree import header
from . import chapter_a, chapter_b, chapter_c

# name, theme, idea, elements, build. build() gives (objects, solution, losing presses) or
# (objects, solution, [losing presses, ...], two-star presses or None): the solution wins with
# three stars, each losing script loses, the two-star script wins with exactly two.
CAMPAIGN = chapter_a.LEVELS + chapter_b.LEVELS + chapter_c.LEVELS

# Each level's frame, the shape it is built on, by level number: no frame serves more than five.
FRAMES = {
    "ledge (a ledge over a cave)": [1, 2, 3, 7],
    "choice (two or three blocks, one right)": [4, 12, 23, 28],
    "descent (layer under layer)": [5, 14, 20, 29],
    "chamber (a side chamber with its own hole)": [6, 18, 24],
    "zig-zag (floors stepping down)": [8, 15, 22],
    "islands (over water)": [9, 11, 19, 27],
    "shaft (a narrow drop)": [10, 17, 21],
    "long run (the camera follows)": [13, 25, 30],
    "arena (the fight decides)": [16, 26],
}


def frame_of(number):
    """The name of level `number`'s frame."""
    names = [name.split(" (")[0] for name, levels in FRAMES.items() if number in levels]
    assert len(names) == 1, "level %d needs exactly one frame in FRAMES, has %s" % (number, names)
    return names[0]


# ------------------------------------------------------------------------------------------------

WRITER = "scripts/make-levels"


def built():
    """Each level of the table built: (objects, solution, [losing presses, ...], two-star presses or None)."""
    out = []
    for entry in CAMPAIGN:
        made = entry[4]()
        if len(made) == 3:  # the short form: one losing script or None
            objects, solution, lose = made
            made = (objects, solution, [lose] if lose is not None else [], None)
        out.append(made)
    return out


def solutions():
    """The presses that win level N with three stars, by N."""
    return {n: level[1] for n, level in enumerate(built(), 1)}


def loses():
    """The scripts that lose level N, by N: (file suffix, presses); the first is "-lose", then "-lose2", ..."""
    return {n: [("-lose" if k == 0 else "-lose%d" % (k + 1), presses) for k, presses in enumerate(level[2])]
            for n, level in enumerate(built(), 1) if level[2]}


def two_stars():
    """The presses that win level N with exactly two stars, by N, for the levels that have them."""
    return {n: level[3] for n, level in enumerate(built(), 1) if level[3] is not None}


def write_lists(tree):
    """The play order in the first scene and the build list (levels first, so build index N is level N)."""
    names = ["Level%d" % (n + 1) for n in range(len(CAMPAIGN))]
    text = tree.read_text("assets/scenes/start.json")
    head, rest = text.split('"sceneNames": [', 1)
    tree.write_text("assets/scenes/start.json",
                    head + '"sceneNames": [' + ", ".join('"%s"' % n for n in names) + rest[rest.index("]"):])
    text = tree.read_text("assets/project.json")
    head, rest = text.split('"scenes": [', 1)
    scenes = ['{"name": "Start", "file": "scenes/start.json"}']
    scenes += ['{"name": "%s", "file": "levels/level%d.json"}' % (name, n + 1) for n, name in enumerate(names)]
    scenes += ['{"name": "sample", "file": "scenes/sample.json"}']
    tree.write_text("assets/project.json", head + '"scenes": [\n    ' + ",\n    ".join(scenes) + "\n  " + rest[rest.index("]"):])


BALANCE_TABLE = "docs/levels/balance.md"  # scripts/balance --markdown, kept by hand after a change


def write_docs(tree):
    lines = ["# The levels", "",
             "The campaign in play order, written by `scripts/make-levels` from its level table; each is won",
             "with three stars by `assets/solutions/<N>.txt` (watch one: `holeway --replay assets/solutions/<N>.txt`),",
             "lost by `<N>-lose*.txt` and, where the third star asks for something extra, won with two stars by",
             "`<N>-2star.txt`. The pictures show each level as it opens on an upright phone (360 x 640) and",
             "sideways (1280 x 720) (`scripts/make-level-pictures`).", "",
             "Frames: " + "; ".join(FRAMES) + ".", "",
             "| level | name | theme | frame | idea | elements | upright | sideways |", "|---|---|---|---|---|---|---|---|"]
    for n, (name, theme, idea, elements, _build) in enumerate(CAMPAIGN, 1):
        lines.append("| %d | %s | %s | %s | %s | %s | ![Level %d upright](levels/%d-360x640.png) | ![Level %d sideways](levels/%d-1280x720.png) |"
                     % (n, name, theme, frame_of(n), idea, ", ".join(elements), n, n, n, n))
    if os.path.exists(tree.source_path(BALANCE_TABLE)):
        lines += ["", "## Naive players", "",
                  "What `scripts/balance` measured on these levels (its `--markdown` table, kept in `%s`):" % BALANCE_TABLE, "",
                  tree.read_text(BALANCE_TABLE).rstrip()]
    tree.write_text("docs/levels.md", "\n".join(lines) + "\n")


def generate(tree):
    for n, ((name, _theme, idea, _elements, _build), (objects, *_scripts)) in enumerate(zip(CAMPAIGN, built()), 1):
        tree.write_json("assets/levels/level%d.json" % n, header("Level %d, %s: %s." % (n, name, idea), WRITER),
                        {"objects": objects})
    # Levels beyond the table's end are gone.
    n = len(CAMPAIGN) + 1
    while os.path.exists(tree.source_path("assets/levels/level%d.json" % n)):
        tree.remove_left_over("assets/levels/level%d.json" % n)
        n += 1
    write_lists(tree)
    write_docs(tree)
