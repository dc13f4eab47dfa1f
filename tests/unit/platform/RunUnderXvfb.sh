#!/bin/bash
# Runs a test program in a fresh X server: RunUnderXvfb.sh <xvfb-run> <program> [arguments...]
# An X server that cannot start (no free display, a start-up race with another server) is tried again;
# when it never starts the test is skipped (exit 77), since that says nothing about the program.
set -u
xvfb_run=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for attempt in 1 2 3; do
  "$xvfb_run" -a -s "-screen 0 1024x768x24" env SDL_VIDEODRIVER=x11 "$@" 2>"$log"
  status=$?
  if ! grep -q "Xvfb failed to start" "$log"; then
    # xvfb-run's own cleanup complaints do not change the program's result.
    grep -v "^xvfb-run: error: problem while cleaning up" "$log" >&2
    exit $status
  fi
  cat "$log" >&2
  sleep "$attempt"
done
echo "no X server could be started: skipped" >&2
exit 77
