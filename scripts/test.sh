#!/usr/bin/env bash
# The project's test command: installs dependencies, builds the sanitizer build,
# checks formatting and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${QW_TEST_BUILD:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQW_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
scripts/format.sh --check
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
