#!/usr/bin/env bash
# Soak: plays the sample game headless with a key script over and over for a given time and reports the
# frames played, the peak RSS and whether RSS grew while a run went on.
#   scripts/soak.sh [SECONDS]        default 3600 (one hour); the test suite runs 60
#   QW_SOAK_BIN    folder holding qwgame and qwsample already built (else built in build/play)
#   QW_SOAK_KEYS   key script (default tests/e2e/keys/soak.keys); it is repeated to fill each run
#   QW_SOAK_FRAMES frames of one run (default 36000, ten minutes of play at 60 Hz)
#   QW_SOAK_GROWTH_KB  growth of RSS within a run, after its first minute, counted as growing (4096)
# Exit status: 0 when no run crashed and RSS did not grow, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
bin=${QW_SOAK_BIN:-}
keys=${QW_SOAK_KEYS:-tests/e2e/keys/soak.keys}
frames=${QW_SOAK_FRAMES:-36000}
growthLimit=${QW_SOAK_GROWTH_KB:-4096}
if [ -z "$bin" ]; then
  cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQW_TESTS=ON >/dev/null
  cmake --build build/play -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target qwgame qwsample >/dev/null
  bin=build/play
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/qwsoak.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
"$bin/qwsample" "$work/game" >/dev/null
mkdir -p "$work/config"

# The key script, shifted by its own length again and again until it covers a run.
period=$(awk '!/^[[:space:]]*(#|$)/ { if ($1 + 0 > max) max = $1 + 0 } END { print max + 60 }' "$keys")
awk -v period="$period" -v frames="$frames" '
  !/^[[:space:]]*(#|$)/ { sub(/#.*/, ""); line[n++] = $0 }
  END {
    for (base = 0; base < frames; base += period) {
      for (i = 0; i < n; i++) {
        split(line[i], word, /[[:space:]]+/)
        rest = line[i]; sub(/^[[:space:]]*[0-9]+/, "", rest)
        print word[1] + base rest
      }
    }
  }' "$keys" >"$work/keys.txt"

rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
hwm_of() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

deadline=$(( $(date +%s) + seconds ))
runs=0 played=0 peak=0 grew=0 crashed=0 report=""
while [ "$(date +%s)" -lt "$deadline" ]; do
  left=$(( deadline - $(date +%s) ))
  XDG_CONFIG_HOME="$work/config" "$bin/qwgame" --game "$work/game" --headless --frames "$frames" \
    --keys "$work/keys.txt" --state-dump "$work/dump.txt" >/dev/null 2>"$work/err.txt" &
  pid=$!
  start=$(date +%s) minute="" last=0 hwm=0
  while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s)
    rss=$(rss_of "$pid"); h=$(hwm_of "$pid")
    [ -n "$rss" ] && last=$rss
    [ -n "$h" ] && hwm=$h
    # RSS once the run has played a minute (or a sixth of the soak, when that is shorter).
    if [ -z "$minute" ] && [ -n "$rss" ] && [ $(( now - start )) -ge $(( seconds < 360 ? seconds / 6 : 60 )) ]; then
      minute=$rss
    fi
    if [ "$now" -ge $(( start + left )) ]; then
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    sleep 1
  done
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$hwm" -gt "$peak" ] && peak=$hwm
  if [ -n "$minute" ] && [ $(( last - minute )) -gt "$growthLimit" ]; then
    grew=1
  fi
  if [ "$status" -eq 0 ]; then
    runs=$(( runs + 1 ))
    played=$(( played + $(awk '$1 == "frame" { print $2 }' "$work/dump.txt") ))
  elif [ "$status" -ne 137 ]; then
    crashed=1
    echo "soak: run $(( runs + 1 )) ended with status $status:" >&2
    cat "$work/err.txt" >&2
    break
  fi
  report+="run $(( runs + (status == 0 ? 0 : 1) )): RSS ${minute:-?} kB after its first minute, ${last} kB at its end"$'\n'
done
printf '%s' "$report"
echo "soak: ${seconds} s, ${runs} whole runs of ${frames} frames, ${played} frames played, peak RSS $(( peak / 1024 )) MB ($peak kB), RSS $([ "$grew" -eq 1 ] && echo grew || echo flat)"
[ "$crashed" -eq 0 ] && [ "$grew" -eq 0 ]
