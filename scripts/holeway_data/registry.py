"""Every generator under the name of the script that runs it (the command a README names).

QUICK ones only read the checkout and write files: the regeneration check runs them all into a
temporary folder and compares. BY_RUNNING_THE_GAME ones need a build of the game and, for
pictures, a display; the check leaves them out (see game_runs.py)."""
from . import editor_palette, game_runs, shots, web_icons
from .levels import campaign
from .prefabs import camera, characters, effects, emoji, fight_ui, finish, hazards, pickups, screens, zones
from .test_levels import camera as camera_levels
from .test_levels import characters as character_levels
from .test_levels import finish as finish_levels
from .test_levels import hazards as hazard_levels
from .test_levels import pickups as pickup_levels
from .test_levels import showcase, squad, story, stuck
from .test_levels import zones as zone_levels

QUICK = {
    "scripts/make-camera-prefabs": camera.generate,
    "scripts/make-character-prefabs": characters.generate,
    "scripts/make-effect-prefabs": effects.generate,
    "scripts/make-emoji-prefabs": emoji.generate,
    "scripts/make-fight-ui-prefabs": fight_ui.generate,
    "scripts/make-finish-prefabs": finish.generate,
    "scripts/make-hazard-prefabs": hazards.generate,
    "scripts/make-pickup-prefabs": pickups.generate,
    "scripts/make-screens-prefabs": screens.generate,
    "scripts/make-zone-prefabs": zones.generate,
    "scripts/make-levels": campaign.generate,
    "scripts/make-editor-palette": editor_palette.generate,
    "scripts/make-web-icons": web_icons.generate,
    "tests/camera/data/make_levels": camera_levels.generate,
    "tests/characters/data/make_levels": character_levels.generate,
    "tests/finish/data/make_levels": finish_levels.generate,
    "tests/level/data/make_levels": zone_levels.generate,
    "tests/level/hazard-data/make_levels": hazard_levels.generate,
    "tests/level/showcase/make_levels": showcase.generate,
    "tests/pickups/data/make_levels": pickup_levels.generate,
    "tests/squad/data/make_levels": squad.generate,
    "tests/squad/story/make_levels": story.generate,
    "tests/flow/stuck/make_levels": stuck.generate,
}

# script: (what it makes, run(argv)); argv[1] may name the game's binary.
BY_RUNNING_THE_GAME = {
    "scripts/record-solutions": ("the recorded solutions assets/solutions/*.txt and tests/squad/story/solution.txt "
                                 "(headless runs of the game)", game_runs.record_solutions),
    "scripts/make-level-pictures": ("docs/levels/<N>.png (screenshots on a display)", game_runs.level_pictures),
    "scripts/shoot-screens": ("docs/screens-*.png (screenshots on a display)", game_runs.screens_pictures),
    **{script: ("pictures in docs/ (screenshots on a display)", lambda argv, suite=suite: shots.shoot(suite, argv))
       for script, suite in (("tests/camera/make_screenshots", "camera"),
                             ("tests/characters/data/make_screenshots", "characters"),
                             ("tests/finish/data/make_screenshots", "finish"),
                             ("tests/level/data/make_screenshots", "zones"),
                             ("tests/level/hazard-data/make_screenshots", "hazards"),
                             ("tests/level/showcase/make_screenshots", "showcase"),
                             ("tests/pickups/data/make_screenshots", "pickups"),
                             ("tests/squad/story/make_screenshots", "story"))},
}
