"""Levels 11 to 20 of the campaign, in play order (see campaign.py for the entries' shape)."""
from . import pieces as lp
from .frames import *  # noqa: F401,F403 - the shared frames and presses


LEVELS = [
    # name, theme, idea, elements, build: () -> (objects, solution presses, losing presses)
    ("Two friends", "Green", "two cages on the way: free both for the third star",
     ["trapped characters", "rescue zones", "coins", "water"],
     lambda: run("Green", 11, "Free both friends", [("cage", 5.0), ("coins", 8.0), ("cage", 12.0)], squad=2)),
    ("Ladder", "Green", "a ladder carries the squad up the step, one after another",
     ["stairs", "water"],
     lambda: ladder("Green", 12, "Ladders carry them up")),
    ("Wall and cage", "Green", "break the wall with the bomb to reach the trapped friend",
     ["bomb", "wall", "trapped character", "rescue zone"],
     lambda: run("Green", 13, "Break the wall to reach your friend", [("bomb", 3.5), ("cage", 11.0)], squad=2)),
    ("Up and over", "Bank", "the teleport takes the squad up; coins below, the gem on the cliff",
     ["teleport", "coins", "Star3Content", "camera zones"],
     lambda: run("Bank", 14, "Coins below, a gem up the cliff", [("coins", 3.0), ("teleport", 7.5), ("gem", 14.0)])),
    ("Updraft", "Bank", "an updraft at the foot of the cliff lifts the squad up it",
     ["Fly force zone", "water"],
     lambda: updraft("Bank", 15, "The updraft lifts them up")),
    ("Guards", "Bank", "a small arena: four against two, then the helicopter",
     ["small arena fight", "coins", "water"],
     lambda: run("Bank", 16, "Beat the guards, then fly away", [("coins", 4.0), ("arena", 15.0)], squad=4)),
    ("Hold on", "Bank", "the amber zone holds the squad where it lands; dig again under it when ready",
     ["no-run zone", "water", "camera zones"],
     lambda: hold_zone("Bank", 17, "They wait in the amber zone: dig under them")),
    ("Spring", "Bank", "a hole over the trampoline: it throws the squad up onto the cliff",
     ["trampoline", "water"],
     lambda: spring_up("Bank", 18, "Drop them on the trampoline")),
    ("Swimming friend", "Night", "the friend waits past the current",
     ["Swim force zone", "trapped character", "rescue zone"],
     lambda: run("Night", 19, "Across the water to your friend", [("current", 3.0), ("cage", 10.0)], squad=2)),
    ("Bomb and teleport", "Night", "break the wall, then take the teleport up",
     ["bomb", "wall", "teleport"],
     lambda: run("Night", 20, "Break the wall, then go up", [("bomb", 3.0), ("teleport", 9.5)])),
]
