#!/bin/sh
# Many small files: 10,000 PCX of 32 x 32 converted to PNG, pixalto on all
# cores and on one thread against a bare FreeImage load-and-save loop
# (bench/bare_loop.cpp) and `gm mogrify`, whole processes, medians. What is
# measured here is the cost per file beyond decoding and encoding: opening,
# the single-instance guard, directory lookups, publishing, thread hand-over.
#
#   bench/small.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs hyperfine, ImageMagick, GraphicsMagick and python3.
# Environment: RUNS (default 5), WORK (default BUILD_FOLDER/bench-work),
# FILES (default 10000).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/setup.sh"
runs=${RUNS:-5}
files=${FILES:-10000}

need_tools hyperfine convert gm python3

if [ ! -x "$build/pixalto" ] || [ ! -x "$build/bench/bare_loop" ]; then
    build_targets pixalto bare_loop
fi
pixalto=$build/pixalto
bare=$build/bench/bare_loop

# A hundred different pictures (true colour, 256 and 16 colours), copied to
# the number of files asked for.
small=$work/small-$files
if [ "$(ls "$small" 2>/dev/null | wc -l)" -ne "$files" ]; then
    rm -rf "$small" "$work/small-seed"
    mkdir -p "$small" "$work/small-seed"
    echo "Making $files pictures of 32 x 32 in $small"
    for i in $(seq 1 100); do
        case $((i % 3)) in
        0) type="-type TrueColor" ;;
        1) type="-colors 256 -type Palette" ;;
        *) type="-colors 16 -type Palette" ;;
        esac
        convert -seed "$i" -size 32x32 plasma:fractal $type "$work/small-seed/seed-$i.pcx"
    done
    i=0
    while [ "$i" -lt "$files" ]; do
        cp "$work/small-seed/seed-$((i % 100 + 1)).pcx" "$small/small-$i.pcx"
        i=$((i + 1))
    done
fi

out=$work/small-out
results=$work/results
mkdir -p "$results"
use_own_runtime_folder

hyperfine --style basic --warmup 1 --runs "$runs" \
    --prepare "rm -rf '$out' && mkdir -p '$out'" \
    --export-json "$results/small.json" \
    -n pixalto "'$pixalto' -q -i '$small/' -o '$out/' -c png --png-compression=zlib6" \
    -n "pixalto 1 thread" "PIXALTO_THREADS=1 '$pixalto' -q -i '$small/' -o '$out/' -c png --png-compression=zlib6" \
    -n bare_loop "'$bare' '$small' '$out' png" \
    -n "gm mogrify" "cd '$small' && gm mogrify -output-directory '$out' -format png -quality 65 *.pcx" >/dev/null

echo
echo "Median seconds for $files PCX of 32 x 32 to PNG (ratio to the bare FreeImage loop):"
python3 - "$results/small.json" <<'PY'
import json, statistics, sys
runs = {r["command"]: statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"]}
bare = runs["bare_loop"]
for name, median in runs.items():
    print(f"  {name:17s} {median:7.3f} s   {median / bare:5.2f}x")
PY
