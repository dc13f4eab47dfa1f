#!/usr/bin/env bash
# Builds the player (RelWithDebInfo, in build/play), writes the sample game into build/sample-game when
# it is missing, and runs it in a window. Arguments go to qwgame in place of the default "Normal Normal
# Window" (for example: TestPlay HideTitle Window).
#   QW_PLAY_BUILD   build folder (default build/play)
#   QW_SAMPLE_GAME  game folder (default build/sample-game)
#   QW_PLAY_BIN     a qwgame and qwsample already built in this folder: nothing is built
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so there is nowhere to open the game's window; nothing was run" >&2
  exit 1
fi
build=${QW_PLAY_BUILD:-build/play}
game=${QW_SAMPLE_GAME:-build/sample-game}
bin=${QW_PLAY_BIN:-}
if [ -z "$bin" ]; then
  scripts/deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_TESTS=ON >/dev/null
  cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target qwgame qwsample
  bin=$build
fi
# A sample folder written before qwsample wrote the ini is written again.
if [ ! -f "$game/QWGAME.vkd" ] || { [ ! -f "$game/QWGAME.ini" ] && grep -q "sample game" "$game/README.txt" 2>/dev/null; }; then
  if [ ! -f "$game/QWGAME.vkd" ] && [ -e "$game" ] && [ -n "$(ls -A -- "$game")" ]; then
    echo "play.sh: $game exists and holds no game; not touching it" >&2
    exit 1
  fi
  "$bin/qwsample" "$game" >/dev/null
fi
if [ $# -eq 0 ]; then
  set -- Normal Normal Window
fi
exec "$bin/qwgame" --game "$game" "$@"
