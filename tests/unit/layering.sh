#!/usr/bin/env bash
# Fails when platform calls appear outside src/platform/, or when an include breaks the module order
# platform < data < media < world < scenes < app.
set -uo pipefail
src=${1:?usage: layering.sh SRC_DIR}
status=0

forbidden='\bSDL|\bfopen\b|\bgetenv\b|std::chrono|\brand\(|\bexit\(|\biconv'
hits=$(grep -rnE --include='*.h' --include='*.cpp' "$forbidden" "$src" | grep -v "^$src/platform/")
if [ -n "$hits" ]; then
  echo "platform calls outside src/platform/:"; echo "$hits"; status=1
fi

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
