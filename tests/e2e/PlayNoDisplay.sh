#!/bin/bash
# Without a display, scripts/play.sh says so in one line and runs (and builds) nothing.
#   PlayNoDisplay.sh <source folder>
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY QW_PLAY_BUILD="$work/build" QW_SAMPLE_GAME="$work/game" \
  bash "$1/scripts/play.sh" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || { echo "exit code $status, not 1" >&2; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "not one line:" >&2; cat "$work/err" >&2; exit 1; }
grep -q "^play.sh: no display" "$work/err" || { cat "$work/err" >&2; exit 1; }
[ ! -s "$work/out" ] || { echo "printed on standard output" >&2; exit 1; }
[ ! -e "$work/build" ] && [ ! -e "$work/game" ] || { echo "built or wrote something" >&2; exit 1; }
echo "no display: one line, nothing run"
