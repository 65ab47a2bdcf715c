#!/bin/sh
# Time from the desktop preview's request to its pictures, on an 8000 x 6000
# picture (the target: within a second), for a few output formats; then the
# whole process's peak memory.
#
#   bench/preview.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs ImageMagick and /usr/bin/time. Environment: RUNS (default 3),
# WORK (default BUILD_FOLDER/bench-work), FORMATS (default "png jpg gif pcx").
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
runs=${RUNS:-3}
work=${WORK:-$build/bench-work}
formats=${FORMATS:-png jpg gif pcx}

for tool in convert /usr/bin/time; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
if [ ! -x "$build/bench/preview_time" ]; then
    [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXALTO_TESTS=OFF >/dev/null
    cmake --build "$build" --target preview_time
fi

mkdir -p "$work"
picture=$work/preview-8000x6000.pcx
if [ ! -f "$picture" ]; then
    echo "Making $picture"
    convert -size 8000x6000 gradient:"#203060-#e0c080" -attenuate 0.3 +noise Gaussian \
        -type TrueColor "$picture"
fi

for format in $formats; do
    echo "== $format"
    /usr/bin/time -f "peak memory: %M KB, whole process: %e s" "$build/bench/preview_time" "$picture" "$format" "$runs"
done
