#!/usr/bin/env bash
# The Debian package: scripts/package.sh builds it (in a build folder of its
# own below the test build, so a second run only packs again), the package
# holds the whole program folder, and, where this machine allows it (root,
# apt, no Pixalto installed already), it installs with apt, runs from /usr/bin,
# converts with a frame drawn by its module and has its manual and man page in
# place; it is removed again at the end.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR.  Exit 77 marks a skipped part.
set -euo pipefail
source_dir="$1"
build_dir="$2"
work="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    apt-get purge -y -qq pixalto >/dev/null 2>&1 || dpkg --purge pixalto >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PIXALTO_PACKAGE_BUILD="$build_dir/package-build" PIXALTO_PACKAGE_OUT="$work" \
  "$source_dir/scripts/package.sh" >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "package.sh"; }
deb="$(ls "$work"/pixalto_*_amd64.deb)"
version="$(sed -n 's/^project(pixalto VERSION \([0-9.]*\).*/\1/Ip' "$source_dir/CMakeLists.txt")"
[ "$(basename "$deb")" = "pixalto_${version}_amd64.deb" ] || fail "package name $(basename "$deb"), version $version"

contents="$(dpkg-deb --contents "$deb")"
for file in ./usr/lib/pixalto/pixalto ./usr/lib/pixalto/pixalto-drawing.so ./usr/lib/pixalto/pixalto-desktop.so \
            ./usr/lib/pixalto/pixalto-manual.html ./usr/bin/pixalto ./usr/share/applications/pixalto.desktop \
            ./usr/share/man/man1/pixalto.1.gz; do
  grep -q " $file\( \|$\)" <<<"$contents" || fail "the package lacks $file"
done
depends="$(dpkg-deb --field "$deb" Depends)"
for dependency in libfreeimage3 libqt6widgets6 fonts-liberation; do
  grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "SKIP: installing the package needs root and apt"; exit 77
fi
if dpkg-query -W -f='${Status}' pixalto 2>/dev/null | grep -q "ok installed" || [ -e /usr/bin/pixalto ]; then
  echo "SKIP: a Pixalto is installed on this machine already; it is left alone"; exit 77
fi

installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log" >&2; fail "apt-get install"; }

[ "$(/usr/bin/pixalto -v)" = "$version" ] || fail "pixalto -v"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" && mkdir "$HOME" "$work/out"
/usr/bin/pixalto -i "$source_dir/samples/shapes-8bit.pcx" -o "$work/out/" -c png \
  --fr-solid-left=5 --fr-solid-left-color=FF0000 >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "conversion"; }
[ -s "$work/out/shapes-8bit.png" ] || { cat "$work/run.log" >&2; fail "no output"; }
# The frame's left edge is red: the drawing module of /usr/lib/pixalto drew it.
pixel="$(pngtopnm "$work/out/shapes-8bit.png" | pnmcut -left 0 -top 10 -width 1 -height 1 | pnmtoplainpnm | tail -n 1 | xargs)"
[ "$pixel" = "255 0 0" ] || fail "frame pixel is '$pixel'"
[ -s /usr/lib/pixalto/pixalto-manual.html ] || fail "manual"
[ "$(man -w pixalto 2>/dev/null)" = /usr/share/man/man1/pixalto.1.gz ] || fail "man -w pixalto: $(man -w pixalto 2>&1)"
echo "package $(basename "$deb") installed, ran and converted"
