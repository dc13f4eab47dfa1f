#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the sources of src/ (any finding fails).
# Usage: scripts/tidy.sh [BUILD_DIR]; the build folder needs compile_commands.json (the test build has it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${QW_TEST_BUILD:-build/test}}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build/compile_commands.json is missing (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
  exit 1
fi
tidy=$(command -v clang-tidy || command -v clang-tidy-14)
mapfile -t files < <(git ls-files -- 'src/*.cpp')
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null
