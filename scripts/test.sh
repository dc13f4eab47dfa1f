#!/usr/bin/env bash
# The project's test command: installs dependencies, builds the sanitizer build with warnings as
# errors, checks formatting, runs clang-tidy and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${QW_TEST_BUILD:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQW_SANITIZE=ON -DQW_WERROR=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
scripts/format.sh --check
scripts/tidy.sh "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
