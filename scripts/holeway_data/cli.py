"""What the scripts that name a generator run: the generator of that name, in place."""
import sys

from .registry import BY_RUNNING_THE_GAME, QUICK
from .tree import Tree


def run(script):
    """Runs the generator registered for `script` (its path in the checkout)."""
    if script in QUICK:
        QUICK[script](Tree(verbose=True))
    else:
        BY_RUNNING_THE_GAME[script][1](sys.argv)
