#!/bin/bash
# Inside an X server: scripts/play.sh opens the game's window and presents frames.
#   PlayWindow.sh <source folder> <build folder with qwgame and qwsample>
# The window must appear under the game's caption and be viewable while the title runs, and the run must
# reach the title and end by its frame limit with exit code 0.
set -u
source_dir=$1
bin_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
QW_PLAY_BIN=$bin_dir QW_SAMPLE_GAME=$work/game XDG_CONFIG_HOME=$work/config \
  bash "$source_dir/scripts/play.sh" --frames 400 --state-dump "$work/dump.txt" Normal Normal Window &
game=$!
found=""
for _ in $(seq 1 200); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Sample Quest"'; then
    id=$(xwininfo -root -tree | grep '"Sample Quest"' | head -n 1 | awk '{print $1}')
    if xwininfo -id "$id" | grep -q "Map State: IsViewable"; then
      found=$id
      break
    fi
  fi
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
wait "$game"
status=$?
if [ -z "$found" ]; then
  echo "no viewable window named \"Sample Quest\" appeared" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "play.sh ended with $status" >&2
  exit 1
fi
if ! grep -q "^scene 6$" "$work/dump.txt"; then
  echo "the run did not reach the title:" >&2
  cat "$work/dump.txt" >&2
  exit 1
fi
passes=$(awk '/^frame /{print $2}' "$work/dump.txt")
if [ "${passes:-0}" -lt 100 ]; then
  echo "the title presented only ${passes:-0} frames" >&2
  exit 1
fi
echo "window $found presented the title for $passes frames"
