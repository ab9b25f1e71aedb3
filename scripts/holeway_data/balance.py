"""scripts/balance: how each level plays for naive players, measured with headless runs.

For every level it plays no input, the gate alone, the obvious habit (naive_players.py), the
recorded solutions of the levels (each one on every level: the cross-play table) and some
hundreds of random players on fixed seeds, then prints per level the outcomes and the random
players' win, three-star and stuck rates. A run is stuck when it reaches neither a win nor a
loss within the time limit; a loss the game's stuck rule called is counted apart (a designed
dead end ends that way). It names every target of the campaign that a level misses; with
`--check` it exits 1 if there is one. A run that does not end with the game's closing line is a fault of
the game or of the tool: it is named, its script kept, and the tool exits 2."""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

from . import game_runs, naive_players
from .tree import ROOT, Tree

# A headless run stops where the level ends, or after the game's own limit of game time. (A
# --frames count would play on past the end, and a press on the lose screen's Restart button
# would start the level over.)
TIME_LIMIT = 600.0
RESERVED_CORES = {0, 1}  # kept free for CI's timings where the machine has more
FAILURES = os.path.join(ROOT, "build", "balance-failures")
STUCK = os.path.join(ROOT, "build", "balance-stuck")  # the scripts of stuck random players, to watch

# Targets (the campaign's issue): from which level each holds and the bound.
CROSS_PLAY_FROM = 4
HABIT_LOSES_FROM = 4
RANDOM_FROM, RANDOM_WIN_MAX, RANDOM_THREE_MAX = 10, 0.03, 0.01
STUCK_MAX = 0.01


class ToolError(Exception):
    pass


class Play:
    """One headless run: a level, what plays it (kind and which one) and its script (text, a
    file of the checkout, or None for no input)."""

    def __init__(self, level, kind, which=None, text=None, path=None):
        self.level, self.kind, self.which, self.text, self.path = level, kind, which, text, path
        self.outcome = None  # the closing line's fields, once played

    def name(self):
        return "level %d, %s%s" % (self.level, self.kind, "" if self.which is None else " %s" % self.which)


# --- what plays each level -------------------------------------------------------------------

def level_count():
    project = Tree().read_json("assets/project.json")
    return sum(1 for s in project["scenes"] if s["file"].startswith("levels/"))


def solution_path(level):
    return "assets/solutions/%d.txt" % level


def plays_for(level, layout, solutions, players, seed):
    """Every play of one level: the fixed ones, the solutions of `solutions`, then `players`
    random players on seeds derived from `seed`."""
    plays = [Play(level, "none"), Play(level, "gate", text=naive_players.gate_alone(layout)),
             Play(level, "habit", text=naive_players.habit(layout))]
    plays += [Play(level, "solution", m, path=solution_path(m)) for m in solutions]
    plays += [Play(level, "random", i, text=naive_players.random_player(layout, "%s:%d:%d" % (seed, level, i)))
              for i in range(players)]
    return plays


# --- running ---------------------------------------------------------------------------------

def worker_cores():
    """The cores runs may use: all but CI's reserved ones where there are others."""
    cores = os.sched_getaffinity(0)
    return (cores - RESERVED_CORES) or cores


def play_one(game, play, folder, index):
    """Plays `play` headless in a data folder of its own and keeps the closing line's fields."""
    command = [game, "--headless", "--level", str(play.level), "--seed", "1",
               "--data-dir", os.path.join(folder, "data%d" % index)]
    script = None
    if play.text is not None:
        script = os.path.join(folder, "play%d.txt" % index)
        with open(script, "w") as f:
            f.write(play.text)
    elif play.path is not None:
        script = os.path.join(ROOT, play.path)
    if script:
        command += ["--input", script]
    run = subprocess.run(command, capture_output=True, text=True)
    lines = run.stdout.strip().splitlines()
    try:
        outcome = json.loads(lines[-1])
        outcome["result"]
    except (IndexError, ValueError, KeyError, TypeError):
        raise ToolError("%s: the game exited with %d and no closing line (%s)"
                        % (play.name(), run.returncode, (run.stderr.strip().splitlines() or ["no output"])[-1]))
    shutil.rmtree(os.path.join(folder, "data%d" % index), ignore_errors=True)
    if script and play.text is not None:
        os.remove(script)
    return outcome


def keep_failure(play, folder=FAILURES):
    """Where the script of a play that failed (or stuck) is kept, to replay it by hand."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "level%d-%s%s.txt" % (play.level, play.kind, "" if play.which is None else "-%s" % play.which))
    if play.text is not None:
        with open(path, "w") as f:
            f.write(play.text)
        return os.path.relpath(path, ROOT)
    return play.path or "(no input)"


def play_all(game, plays, jobs, progress=sys.stderr):
    """Plays every play on `jobs` processes at a time; returns the errors (one line each)."""
    errors = []
    with tempfile.TemporaryDirectory(prefix="holeway-balance-") as folder, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(play_one, game, play, folder, i): play for i, play in enumerate(plays)}
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            play = futures[future]
            try:
                play.outcome = future.result()
            except ToolError as e:
                errors.append((plays.index(play), "%s; script: %s" % (e, keep_failure(play))))
            if progress and (done % max(1, len(plays) // 10) == 0 or done == len(plays)):
                print("balance: %d of %d runs played" % (done, len(plays)), file=progress, flush=True)
    return [line for _, line in sorted(errors)]


# --- rates and the table ---------------------------------------------------------------------

def is_stuck(outcome):
    return outcome["result"] == "running"


def rates(outcomes):
    """The share of outcomes that won, won three stars, stuck, and lost by the stuck rule."""
    n = len(outcomes)
    if n == 0:
        return {"win": 0.0, "three": 0.0, "stuck": 0.0, "stuck rule": 0.0}
    count = lambda test: sum(1 for o in outcomes if test(o)) / n
    return {"win": count(lambda o: o["result"] == "win"),
            "three": count(lambda o: o["result"] == "win" and o.get("stars") == 3),
            "stuck": count(is_stuck),
            "stuck rule": count(lambda o: o["result"] == "lose" and o.get("stuckRule") is True)}


def short_result(outcome):
    """An outcome in a few characters: win3 (stars), lose, rule (the stuck rule's loss), stuck."""
    if outcome is None:
        return "error"
    if outcome["result"] == "win":
        return "win%d" % outcome.get("stars", 0)
    if outcome["result"] == "lose":
        return "rule" if outcome.get("stuckRule") else "lose"
    return "stuck"


class LevelSummary:
    """The plays of one level, sorted by kind."""

    def __init__(self, level, plays):
        self.level = level
        self.fixed = {p.kind: p.outcome for p in plays if p.kind in ("none", "gate", "habit")}
        self.solutions = {p.which: p.outcome for p in plays if p.kind == "solution"}
        self.random = [p.outcome for p in plays if p.kind == "random" and p.outcome is not None]
        self.rates = rates(self.random)

    def cross_wins(self):
        """The other levels whose solutions win this one."""
        return [m for m, o in sorted(self.solutions.items()) if m != self.level and o and o["result"] == "win"]


def percent(share):
    return "%.1f" % (100 * share)


COLUMNS = ["level", "none", "gate", "habit", "L1 sol", "own sol", "win %", "3-star %", "stuck %", "rule %", "other solutions that win"]


def rows(summaries):
    for s in summaries:
        none = s.fixed.get("none")
        # With no input the gate stays shut and the squad waits out the limit, as it should.
        yield [str(s.level), "waits" if none and is_stuck(none) else short_result(none), short_result(s.fixed.get("gate")),
               short_result(s.fixed.get("habit")),
               short_result(s.solutions[1]) if 1 in s.solutions else "-",
               short_result(s.solutions[s.level]) if s.level in s.solutions else "-",
               percent(s.rates["win"]), percent(s.rates["three"]), percent(s.rates["stuck"]), percent(s.rates["stuck rule"]),
               " ".join(str(m) for m in s.cross_wins()) or "-"]


def text_table(summaries, players):
    table = [COLUMNS] + list(rows(summaries))
    widths = [max(len(r[i]) for r in table) for i in range(len(COLUMNS))]
    lines = ["  ".join(cell.ljust(w) for cell, w in zip(r, widths)).rstrip() for r in table]
    return "\n".join(lines + ["(%d random players a level; win3 = won with 3 stars, rule = lost by the stuck rule "
                              "(a squad standing in water till it drowns too), stuck = neither win nor loss within %g s)"
                              % (players, TIME_LIMIT)])


def markdown_table(summaries, players):
    lines = ["| " + " | ".join(COLUMNS) + " |", "|" + "---|" * len(COLUMNS)]
    lines += ["| " + " | ".join(r) + " |" for r in rows(summaries)]
    return "\n".join(lines + ["", "%d random players a level (`scripts/balance`); win3: won with three stars; rule: lost "
                              "by the stuck rule (a squad standing in water till it drowns too); stuck: neither a win nor "
                              "a loss within %g s of game time." % (players, TIME_LIMIT)])


def cross_matrix(summaries):
    """Each level (a row) under each solution (a column): its stars where it won, '.' a loss,
    's' stuck, '-' not played."""
    played = sorted({m for s in summaries for m in s.solutions})
    head = "level\\solution " + " ".join("%2d" % m for m in played)
    lines = [head]
    for s in summaries:
        cells = []
        for m in played:
            o = s.solutions.get(m)
            cells.append(" -" if o is None else "%2d" % o.get("stars", 0) if o["result"] == "win"
                         else " s" if is_stuck(o) else " .")
        lines.append("%-15d" % s.level + " ".join(cells))
    return "\n".join(lines)


def off_diagonal(summaries):
    """'M on N' for every solution M that wins another level N."""
    return ["%d on %d" % (m, s.level) for s in summaries for m in s.cross_wins()]


# --- targets ---------------------------------------------------------------------------------

def misses(summaries, rates=True):
    """One line for each target a level misses; the random players' rates only with `rates`."""
    out = []
    for s in summaries:
        n, fixed = s.level, s.fixed
        for kind, words in (("none", "no input"), ("gate", "the gate alone")):
            if fixed.get(kind) and fixed[kind]["result"] == "win":
                out.append("level %d: won by %s" % (n, words))
        for kind, words in (("gate", "the gate alone"), ("habit", "the obvious habit")):
            if fixed.get(kind) and is_stuck(fixed[kind]):
                out.append("level %d: %s reaches neither a win nor a loss" % (n, words))
        if n >= HABIT_LOSES_FROM and fixed.get("habit") and fixed["habit"]["result"] == "win":
            out.append("level %d: won by the obvious habit (one hole under the squad, then the gate)" % n)
        own = s.solutions.get(n)
        if n in s.solutions and not (own and own["result"] == "win" and own.get("stars") == 3):
            out.append("level %d: its own solution gives %s, not a win with 3 stars" % (n, short_result(own)))
        if n >= CROSS_PLAY_FROM and s.cross_wins():
            wins = s.cross_wins()
            out.append("level %d: won by %s" % (n, "level %d's solution" % wins[0] if len(wins) == 1 else
                                                 "the solutions of levels " + ", ".join(str(m) for m in wins)))
        r = s.rates
        if not rates:
            continue
        if n >= RANDOM_FROM and r["win"] > RANDOM_WIN_MAX:
            out.append("level %d: random players win %s %% (at most %s %%)" % (n, percent(r["win"]), percent(RANDOM_WIN_MAX)))
        if n >= RANDOM_FROM and r["three"] > RANDOM_THREE_MAX:
            out.append("level %d: random players get 3 stars %s %% (at most %s %%)"
                       % (n, percent(r["three"]), percent(RANDOM_THREE_MAX)))
        if r["stuck"] > STUCK_MAX:
            out.append("level %d: %s %% of random players are stuck (at most %s %%)" % (n, percent(r["stuck"]), percent(STUCK_MAX)))
    return out


# --- the command -----------------------------------------------------------------------------

def level_list(text, count):
    try:
        levels = [int(t) for t in text.split(",") if t.strip()]
    except ValueError:
        raise ToolError("--levels: expected level numbers separated by commas, got '%s'" % text)
    bad = [n for n in levels if not 1 <= n <= count]
    if bad:
        raise ToolError("--levels: no level %d (the campaign has %d)" % (bad[0], count))
    return levels


def arguments(argv):
    parser = argparse.ArgumentParser(prog="scripts/balance", description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "holeway"), help="the game (default: build/bin/holeway)")
    parser.add_argument("--levels", help="the levels to play, as 4,5,9 (default: all)")
    parser.add_argument("--players", type=int, help="random players a level (default 200, 20 with --short)")
    parser.add_argument("--seed", default="1", help="the random players' seed (default 1)")
    parser.add_argument("--jobs", type=int, help="runs at a time (default: one a core, cores 0 and 1 left free where there are more)")
    parser.add_argument("--short", action="store_true",
                        help="the quick form: 20 random players, and of the solutions only level 1's and each level's own")
    parser.add_argument("--markdown", action="store_true", help="print the table as Markdown, for docs/levels.md")
    parser.add_argument("--check", action="store_true", help="exit 1 if a level misses a target")
    args = parser.parse_args(argv)
    if args.players is not None and args.players < 0:
        parser.error("--players: expected a count of 0 or more, got %d" % args.players)
    if args.jobs is not None and args.jobs < 1:
        parser.error("--jobs: expected 1 or more, got %d" % args.jobs)
    return args


def main(argv):
    args = arguments(argv)
    try:
        return measure(args)
    except ToolError as e:
        print("balance: %s" % e, file=sys.stderr)
        return 2


def measure(args):
    if not os.access(args.binary, os.X_OK):
        raise ToolError("no game at %s (build it first: scripts/bootstrap)" % args.binary)
    count = level_count()
    levels = level_list(args.levels, count) if args.levels else list(range(1, count + 1))
    players = args.players if args.players is not None else (20 if args.short else 200)
    with_solution = [m for m in range(1, count + 1) if os.path.exists(os.path.join(ROOT, solution_path(m)))]
    plays = []
    for n in levels:
        relative = game_runs.level_file("assets", n)
        try:
            layout = naive_players.read_layout(relative)
        except (OSError, ValueError, KeyError) as e:
            raise ToolError("level %d (%s): %s" % (n, relative, e))
        solutions = [m for m in with_solution if not args.short or m in (1, n)]
        plays += plays_for(n, layout, solutions, players, args.seed)
    cores = worker_cores()
    os.sched_setaffinity(0, cores)  # the games started inherit it
    errors = play_all(args.binary, plays, args.jobs or len(cores))
    summaries = [LevelSummary(n, [p for p in plays if p.level == n]) for n in levels]
    print(markdown_table(summaries, players) if args.markdown else text_table(summaries, players))
    fence, bullet = ("```\n", "- ") if args.markdown else ("", "")
    if not args.short:
        print("\ncross-play (each level under each solution: stars of a win, '.' a loss, 's' stuck):\n")
        print(fence + cross_matrix(summaries) + ("\n```" if fence else ""))
    print("\ncross-play wins off the diagonal: %s" % (", ".join(off_diagonal(summaries)) or "none"))
    stuck = [p for p in plays if p.kind == "random" and p.outcome and is_stuck(p.outcome)]
    shutil.rmtree(STUCK, ignore_errors=True)
    if stuck:
        kept = [keep_failure(p, STUCK) for p in stuck]
        print("\nthe %d stuck random players' scripts: %s/ (watch one: build/bin/holeway --level N --replay FILE)"
              % (len(kept), os.path.dirname(kept[0])))
    # A score of players is too few to weigh a 3 % rate: the short form checks what plays the same
    # every time (no input, the gate, the habit, the solutions) and only shows the rates.
    missed = misses(summaries, rates=not args.short)
    print("\n%d targets missed%s" % (len(missed), ":\n" if missed and args.markdown else ":" if missed else ""))
    for line in missed:
        print(bullet + line)
    for line in errors:
        print("balance: " + line, file=sys.stderr)
    if errors:
        return 2
    return 1 if args.check and missed else 0
