#!/usr/bin/env bash
# Builds the Debian package pixalto_VERSION_amd64.deb (VERSION from project()
# in CMakeLists.txt) into the repository's top folder: a Release build
# installed below /usr, packed by CPack, with the library dependencies found
# by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXALTO_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >/dev/null
cmake --build build/package -j"$(nproc)"
(cd build/package && cpack -G DEB >/dev/null)

deb=$(ls build/package/pixalto_*_amd64.deb)
cp "$deb" .
echo "$(basename "$deb")"
dpkg-deb --field "$(basename "$deb")" Depends
