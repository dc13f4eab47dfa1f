#!/usr/bin/env bash
# Builds qwsample (RelWithDebInfo, in build/play) and writes the player's own sample game into
# build/sample-game, replacing what an earlier run wrote there. The builder uses the fixture writers,
# which are built with the tests (QW_TESTS).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QW_PLAY_BUILD:-build/play}
out=${QW_SAMPLE_GAME:-build/sample-game}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_TESTS=ON >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target qwsample
# Only a folder that an earlier run wrote is cleared; anything else in the way stops the script.
if [ -e "$out" ]; then
  if [ -f "$out/QWGAME.vkd" ] && grep -q "sample game" "$out/README.txt" 2>/dev/null; then
    rm -rf -- "$out"
  elif [ -n "$(ls -A -- "$out")" ]; then
    echo "sample.sh: $out exists and is not a sample game folder; not touching it" >&2
    exit 1
  fi
fi
"$build/qwsample" "$out"
