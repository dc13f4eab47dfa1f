#!/usr/bin/env bash
# A longer fuzz run of one target with clang and libFuzzer: scripts/fuzz.sh fuzz_catalog_record [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_FUZZ=ON -DQW_TESTS=OFF >/dev/null
cmake --build "$build" --target "$target"
corpus=$(grep -rh "qw_add_fuzz_target($target" -A1 cmake/ | sed -n 's/.*CORPUS \${PROJECT_SOURCE_DIR}\/\([^ )]*\).*/\1/p' | head -1)
case "$target" in
  fuzz_png | fuzz_blits) dict=png ;;
  fuzz_bmp) dict=bmp ;;
  fuzz_xyz) dict=xyz ;;
  fuzz_wav_decoder) dict=wav ;;
  fuzz_midi_file) dict=midi ;;
  fuzz_movie_container) dict=avi ;;
  fuzz_ini_file) dict=ini ;;
  fuzz_key_script) dict= ;;
  *) dict=data ;;
esac
dict_arg=()
[ -n "$dict" ] && dict_arg=(-dict="tests/fuzz/dict/$dict.dict")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/$target" -max_total_time="$seconds" "${dict_arg[@]}" -artifact_prefix="$work/" "$work" "$corpus" || { cp -r "$work" "build/fuzz-findings-$target"; echo "findings kept in build/fuzz-findings-$target"; exit 1; }
