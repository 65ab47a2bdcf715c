#!/usr/bin/env bash
# Builds the Debian package pixalto_VERSION_amd64.deb (VERSION from project()
# in CMakeLists.txt) into the repository's top folder: a Release build
# installed below /usr, packed by CPack, with the library dependencies found
# by dpkg-shlibdeps.
#
# PIXALTO_PACKAGE_BUILD names another build folder (default build/package) and
# PIXALTO_PACKAGE_OUT another folder for the package (default: the top folder).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${PIXALTO_PACKAGE_BUILD:-build/package}"
out="${PIXALTO_PACKAGE_OUT:-.}"

./scripts/install-deps.sh

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXALTO_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/pixalto_*_amd64.deb
(cd "$build" && cpack -G DEB >/dev/null)

deb=$(ls "$build"/pixalto_*_amd64.deb)
mkdir -p "$out"
cp "$deb" "$out/"
echo "$(basename "$deb")"
dpkg-deb --field "$out/$(basename "$deb")" Depends
