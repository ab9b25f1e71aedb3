"""The regeneration check: every quick generator (registry.QUICK) writes into a temporary folder
while reading the checkout as usual, and each file written is compared with the committed one.
It fails, naming the files, on a file that differs, one that is not committed, one that two
generators write, and a committed data file whose first line says a generator wrote it when
none does any more. Pictures compare by their pixels, so another build of zlib cannot fail it.

The generators that run the game are left out (registry.BY_RUNNING_THE_GAME): recordings and
screenshots need a build and a display, take minutes, and a screenshot's pixels follow the
machine's OpenGL."""
import concurrent.futures
import difflib
import os
import re
import shutil
import tempfile
import traceback

from . import png
from .registry import BY_RUNNING_THE_GAME, QUICK
from .tree import ROOT, Tree

# The first line of a generated data file names its generator (see tree.header and the prefabs):
# a script under scripts/ or a folder's make_levels.
CLAIMS_A_GENERATOR = re.compile(r"^// .*(\(made by|Written by) (scripts/[\w-]+|make_levels)\b")
SEARCHED = ("assets", "tests")  # where generated data files live


def _run(script, source, target):
    tree = Tree(source, target)
    try:
        QUICK[script](tree)
    except Exception:  # a broken generator is reported with the rest, not in place of them
        return script, tree.written, traceback.format_exc()
    return script, tree.written, None


def regenerate(source, target, scripts=None, jobs=4):
    """Runs the generators (all quick ones by default) from `source` into `target`. Returns
    ({file: [scripts that wrote it]}, {script: error text})."""
    scripts, writers, errors = scripts or list(QUICK), {}, {}
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        for script, written, error in pool.map(_run, scripts, [source] * len(scripts), [target] * len(scripts)):
            for relative in written:
                writers.setdefault(relative, []).append(script)
            if error:
                errors[script] = error
    return writers, errors


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def same(committed, regenerated):
    if committed == regenerated:
        return True
    pictures = png.image_data(committed), png.image_data(regenerated)
    return None not in pictures and pictures[0] == pictures[1]


def text_diff(committed, regenerated, relative, lines=12):
    """The first lines of a unified diff of two text files, or "" for binary ones."""
    try:
        a, b = committed.decode().splitlines(), regenerated.decode().splitlines()
    except UnicodeDecodeError:
        return ""
    diff = list(difflib.unified_diff(a, b, "committed/" + relative, "regenerated/" + relative, lineterm="", n=1))
    return "\n".join(["    " + line for line in diff[:lines]] + (["    ..."] if len(diff) > lines else []))


def claimed_files(source):
    """Committed data files whose first line says a generator wrote them."""
    for top in SEARCHED:
        for folder, _dirs, files in os.walk(os.path.join(source, top)):
            for name in files:
                if name.endswith(".json"):
                    path = os.path.join(folder, name)
                    with open(path, errors="replace") as f:
                        if CLAIMS_A_GENERATOR.match(f.readline()):
                            yield os.path.relpath(path, source)


def problems(source, target, writers, errors):
    """One line (and for text a few lines of diff) per problem, sorted by file."""
    found = []
    for script, error in errors.items():
        found.append((script, "%s failed:\n%s" % (script, error.rstrip())))
    for relative, scripts in writers.items():
        if len(scripts) > 1:
            found.append((relative, "%s: written by %s" % (relative, " and ".join(scripts))))
        committed_path = os.path.join(source, relative)
        if not os.path.exists(committed_path):
            found.append((relative, "%s: not committed (%s writes it)" % (relative, scripts[0])))
            continue
        committed, regenerated = _read(committed_path), _read(os.path.join(target, relative))
        if not same(committed, regenerated):
            line = "%s: differs from what %s writes" % (relative, scripts[0])
            diff = text_diff(committed, regenerated, relative)
            found.append((relative, line + ("\n" + diff if diff else "")))
    for relative in claimed_files(source):
        if relative not in writers:
            found.append((relative, "%s: its first line names a generator, but none writes it" % relative))
    return [text for _key, text in sorted(found)]


def check(source=ROOT, keep=None, jobs=4):
    """The problems found (empty when every generated file is as its generator writes it)."""
    target = keep or tempfile.mkdtemp(prefix="holeway-generated-")
    try:
        writers, errors = regenerate(source, target, jobs=jobs)
        return problems(source, target, writers, errors), len(writers)
    finally:
        if not keep:
            shutil.rmtree(target, ignore_errors=True)


def main(argv):
    keep = None
    if argv[:1] == ["--keep"] and len(argv) == 2:
        keep = os.path.abspath(argv[1])
    elif argv:
        print("usage: scripts/check-generated [--keep FOLDER]   (FOLDER receives the regenerated files)")
        return 2
    found, count = check(keep=keep)
    if found:
        print("check-generated: %d of the generated files are not what their generators write:" % len(found))
        for text in found:
            print("  " + text)
        print("Run the generator named (or move a hand edit into it) and commit both.")
        return 1
    print("check-generated: %d files are as their %d generators write them (the %d that run the game are not"
          " checked)" % (count, len(QUICK), len(BY_RUNNING_THE_GAME)))
    return 0
