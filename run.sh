#!/usr/bin/env bash
# Installs what is missing, builds Pixalto in Release and runs it with the given
# arguments. Without arguments it converts the bundled sample pictures to PNG.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXALTO_TESTS=OFF >/dev/null
# The whole program: pixalto, its drawing and desktop modules, the theme packs
# and the manual, so the build folder runs and installs as it is.
cmake --build "$here/build/release" >/dev/null
if [ $# -eq 0 ]; then
  mkdir -p "$here/build/samples-out"
  exec "$here/build/release/pixalto" -i "$here/samples/" -o "$here/build/samples-out/" -c png
fi
exec "$here/build/release/pixalto" "$@"
