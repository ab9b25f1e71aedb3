"""The generators of the game's data: prefabs, pictures, levels, test levels, the browser build's
icons and what is recorded or rendered by running the game.

Every generator is a function `generate(tree)` of a Tree (tree.py): it reads the hand-written
files it builds on from the tree's source and writes its output into the tree's target. The
scripts that name a generator (scripts/make-*, tests/*/make_levels, ...) run it in place on the
checkout; scripts/check-generated runs the quick ones into a temporary folder and compares.

    tree.py         reading inputs, writing JSON, text and PNG files, the list of what was written
    png.py          the PNG encoder (and decoder of what it writes, for comparing pictures)
    drawing.py      signed distances and blending for the pictures drawn from shapes
    scene.py        objects shared by prefabs and levels: looks, trigger volumes, ground, managers
    ui.py           canvas pieces: rect transforms, images, texts
    prefabs/        one module per family of prefabs under assets/prefabs/ (and their pictures)
    levels/         the pieces of a level and the campaign
    test_levels/    one module per folder of test levels under tests/
    web_icons.py    the browser build's home-screen icons under web/icons/
    game_runs.py    what runs the game: recorded solutions, level pictures, screenshots
    registry.py     every generator, the script that names it and whether the check covers it
"""
