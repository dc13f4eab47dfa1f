#!/usr/bin/env bash
# The layering test itself: it passes a tree that keeps the rules and refuses each kind of break.
set -uo pipefail
layering=${1:?usage: layering_refuses.sh LAYERING_SH}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0

make_tree() {
  rm -rf "$root/src"
  mkdir -p "$root/src/platform/sdl" "$root/src/platform/headless" "$root/src/data" "$root/src/media" "$root/src/app"
  echo '#include "platform/Streams.h"' >"$root/src/data/Good.cpp"
  echo '#include "data/Catalog.h"' >"$root/src/media/Good.cpp"
  echo '#include "platform/sdl/SdlInput.h"' >"$root/src/app/Start.cpp"
  echo '#include "platform/headless/KeyScript.h"' >"$root/src/platform/headless/Run.cpp"
}

expect() {  # expect <pass|fail> <label> [file line]
  make_tree
  [ $# -ge 4 ] && echo "$4" >>"$root/src/$3"
  if bash "$layering" "$root/src" >/dev/null; then got=pass; else got=fail; fi
  if [ "$got" != "$1" ]; then echo "layering: $2: expected $1, got $got"; status=1; fi
}

expect pass "a tree that keeps the rules"
expect fail "a data file including a media header" data/Bad.cpp '#include "media/TavlenBoard.h"'
expect fail "an sdl include in media" media/Bad.cpp '#include "platform/sdl/SdlInput.h"'
expect fail "a headless include in data" data/Bad.cpp '#include "platform/headless/KeyScript.h"'
expect fail "an sdl include in the platform outside sdl" platform/Bad.cpp '#include "platform/sdl/SdlInput.h"'
expect fail "an SDL call in data" data/Bad.cpp 'int x = SDL_GetTicks();'
[ $status -eq 0 ] && echo "layering refuses every break: ok"
exit $status
