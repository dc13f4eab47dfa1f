#!/usr/bin/env bash
# Fails when platform calls appear outside src/platform/, when a back end (platform/sdl/,
# platform/headless/) is included outside itself and src/app/, or when an include breaks the module
# order platform < data < media < world < scenes < app.
set -uo pipefail
src=${1:?usage: layering.sh SRC_DIR}
status=0

forbidden='\bSDL|\bfopen\b|\bgetenv\b|std::chrono|\brand\(|\bexit\(|\biconv'
hits=$(grep -rnE --include='*.h' --include='*.cpp' "$forbidden" "$src" | grep -v "^$src/platform/")
if [ -n "$hits" ]; then
  echo "platform calls outside src/platform/:"; echo "$hits"; status=1
fi

# The back ends stay behind the platform's interfaces: only they themselves and the start-up code (and
# tests, which are outside src/) include them.
for backend in sdl headless; do
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "#include \"platform/$backend/" "$src" |
         grep -v "^$src/platform/$backend/" | grep -v "^$src/app/")
  if [ -n "$hits" ]; then
    echo "includes of platform/$backend/ outside it and src/app/:"; echo "$hits"; status=1
  fi
done

order=(platform data media world scenes app)
for i in "${!order[@]}"; do
  module=${order[$i]}
  [ -d "$src/$module" ] || continue
  later=("${order[@]:$((i + 1))}")
  [ ${#later[@]} -eq 0 ] && continue
  pattern="#include \"($(IFS='|'; echo "${later[*]}"))/"
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$src/$module")
  if [ -n "$hits" ]; then
    echo "includes that break the module order in $module:"; echo "$hits"; status=1
  fi
done
[ $status -eq 0 ] && echo "layering: ok"
exit $status
