#!/usr/bin/env bash
# scripts/play where no display exists: a level's recorded solution plays headless on a scratch
# save, and two lines tell how it went and where to play it; a level with no solution is refused
# in one line. Usage: play_headless_test.sh <holeway binary>
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
fail() { echo "play_headless_test: $1" >&2; printf '%s\n' "${out:-}" >&2; exit 1; }

# play [arguments]: scripts/play with no display, a fresh home and this binary; sets out and code.
play() {
  code=0
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u HOLEWAY_DATA_DIR HOME="$home" XDG_DATA_HOME="$home/data" \
    HOLEWAY_BINARY="$bin" "$root/scripts/play" "$@" 2>&1)" || code=$?
}

for level in 1 2; do
  if [ "$level" = 1 ]; then play; else play --level 2; fi
  [ "$code" = 0 ] || fail "level $level: exit code $code"
  [ "$(wc -l <<<"$out")" = 2 ] || fail "level $level: not two lines"
  first="$(sed -n 1p <<<"$out")" second="$(sed -n 2p <<<"$out")"
  [[ "$first" =~ ^"play: no display here, so level $level played its recorded solution headless: won with "[1-3]" of 3 stars in "[0-9.]+" s of game time ("[0-9]+" frames)."$ ]] ||
    fail "level $level: the first line"
  [[ "$second" == *"scripts/play --replay assets/solutions/$level.txt"* && "$second" == *"scripts/web"* &&
     "$second" == *"holeway.html"* ]] || fail "level $level: the second line"
done
# The wins went to the scratch save: the player's own data folder was never made.
[ -z "$(ls -A "$home")" ] || fail "the player's home got $(ls -A "$home")"

play --level 99
[ "$code" = 2 ] || fail "a level with no solution: exit code $code"
[ "$out" = "play: no display here, and level '99' has no recorded solution to play headless (assets/solutions/99.txt)" ] ||
  fail "a level with no solution: the line"
echo "play_headless_test: passed"
