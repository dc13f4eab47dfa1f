#!/bin/bash
# The title scene's CPU share of one core in a real window: qwgame runs the sample game under Xvfb for the
# logo and the title's set-up (164 frames), then again for 600 more frames of the title; the difference
# of the two runs' CPU time over the 10 seconds that 600 frames last is the share. Goal: under 3%.
#   bench/title_window.sh [build folder]   (default build/bench; needs qwgame and qwsample built there)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
"$bin/qwsample" "$work/game" >/dev/null
printf '[QWGAME]\r\nGameTitle=Sample Quest\r\nFullPackageFlag=1\r\n' >"$work/game/QWGAME.ini"
cat >"$work/measure.sh" <<'INNER'
#!/bin/bash
# $1 qwgame, $2 game, $3 config; prints the CPU seconds of a run of 164 and of 764 frames.
cpu_of() {
  local TIMEFORMAT='%U %S'
  { time XDG_CONFIG_HOME="$3" SDL_VIDEODRIVER=x11 "$1" --game "$2" --frames "$4" Normal Normal Window \
      >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}'
}
echo "$(cpu_of "$1" "$2" "$3" 164) $(cpu_of "$1" "$2" "$3" 764)"
INNER
command -v xvfb-run >/dev/null || { echo "no xvfb-run: skipped"; exit 0; }
result=$(xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/measure.sh" "$bin/qwgame" "$work/game" "$work/config")
read -r setup full <<<"$result"
awk -v a="$setup" -v b="$full" 'BEGIN { printf "title in a window: %.3f s CPU for 600 frames, %.2f%% of one core\n", b - a, (b - a) / 10 * 100 }'
