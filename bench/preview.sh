#!/bin/sh
# Time from the desktop preview's request to its pictures, on an 8000 x 6000
# picture (the target: within a second), for a few output formats: the
# settings changed (the file's source kept) and a newly selected file, each
# RUNS times with their medians; then the whole process's peak memory and
# processor time.
#
#   bench/preview.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs ImageMagick and /usr/bin/time. Environment: RUNS (default 3),
# WORK (default BUILD_FOLDER/bench-work), FORMATS (default "png jpg gif pcx"),
# PAUSE (milliseconds between a result and the next change of settings, as a
# user's; default 500; 0: changes back to back).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/setup.sh"
runs=${RUNS:-3}
formats=${FORMATS:-png jpg gif pcx}
pause=${PAUSE:-500}

need_tools convert /usr/bin/time
if [ ! -x "$build/bench/preview_time" ]; then
    build_targets preview_time
fi

mkdir -p "$work"
picture=$work/preview-8000x6000.pcx
if [ ! -f "$picture" ]; then
    echo "Making $picture"
    convert -size 8000x6000 gradient:"#203060-#e0c080" -attenuate 0.3 +noise Gaussian \
        -type TrueColor "$picture"
fi

# A second file, for requests that select another file each time.
other=$work/preview-8000x6000-other.pcx
[ -f "$other" ] || cp "$picture" "$other"

for format in $formats; do
    echo "== $format"
    /usr/bin/time -f "peak memory: %M KB, whole process: %e s, processor time: %U s user + %S s system" "$build/bench/preview_time" "$picture" "$format" "$runs" "$pause" "$other"
done
