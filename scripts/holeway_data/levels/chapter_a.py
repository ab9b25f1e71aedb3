"""Levels 1 to 10 of the campaign, in play order (see campaign.py for the entries' shape)."""
from . import pieces as lp
from .frames import *  # noqa: F401,F403 - the shared frames and presses


LEVELS = [
    # name, theme, idea, elements, build: () -> (objects, solution presses, losing presses)
    ("The first hole", "Common", "dig through the ledge before the squad runs into the pool",
     ["start gate", "water", "helicopter", "camera zones", "tutorial hint"],
     lambda: (level1(), [wait(10), dig(0.5, -0.5), wait(20), gate()], [wait(30), gate()])),
    ("Gate last", "Common", "open the gate with a tap once the way is dug: the squad runs at once",
     ["start gate", "water", "helicopter", "camera zones"],
     lambda: (level2(), [wait(10), dig(5.6, -0.5), wait(20), gate(-5.0)], [wait(10), dig(0.5, -0.5), wait(20), gate(-5.0)])),
    ("A friend in a cage", "Common", "free a trapped friend: the squad runs through the cage",
     ["trapped character", "rescue zone", "water", "helicopter"],
     lambda: run("Common", 3, "Run through the cage to free a friend", [("cage", 8.0)], squad=2, hand=(0.5, -0.5))),
    ("Pick it all up", "Common", "crates break at a touch; coins and the gem (the third star) are picked up on the run",
     ["box", "coins", "bonus", "Star3Content", "water"],
     lambda: run("Common", 4, "Pick up the gem for the third star", [("coins", 3.0), ("crate", 6.5), ("gem", 8.5)])),
    ("The button", "Common", "a tap drops the ball on the laser's button and switches the beam off",
     ["laser with button", "bonus", "water"],
     lambda: run("Common", 5, "Tap the ball onto the button", [("laser", 6.5)])),
    ("Through the wall", "Common", "a tap drops the bomb; a runner picks it up and it breaks the wall",
     ["bomb", "wall", "water"],
     lambda: run("Common", 6, "Tap the bomb down to break the wall", [("bomb", 2.5)], least_end=18.0)),
    ("Violet gate", "Green", "a teleport takes the squad up the cliff",
     ["teleport", "water", "camera zones"],
     lambda: run("Green", 7, "The teleport takes them up", [("teleport", 6.0)])),
    ("The current", "Green", "a current carries the squad over the water",
     ["Swim force zone", "water"],
     lambda: run("Green", 8, "The current carries them over", [("current", 5.0)])),
    ("Old holes", "Common", "a hole the level starts with drops the squad onto a middle floor; dig on through it",
     ["starting hole", "water", "camera zones"],
     lambda: old_holes("Common", 9, "Some holes are there already")),
    ("Under the beam", "Green", "a laser with no button: dig before it and go under",
     ["laser without button", "coins", "water"],
     lambda: beam_on_ledge("Green", 10, "No button for this beam: go under it", [("coins", 4.0)])),
]
