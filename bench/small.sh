#!/bin/sh
# Many small files: 10,000 PCX of 32 x 32 converted to PNG, pixalto on all
# cores and on one thread against a bare FreeImage load-and-save loop
# (bench/bare_loop.cpp) and `gm mogrify`, whole processes, medians. What is
# measured here is the cost per file beyond decoding and encoding: opening,
# the single-instance guard, directory lookups, publishing, thread hand-over.
#
#   bench/small.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs hyperfine, ImageMagick, GraphicsMagick and python3; with strace it
# also counts the system calls per file of pixalto on one thread and of the
# bare loop.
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

# What each file costs the system: calls per file by name, both runs into an
# empty folder (process start and folder listings included, spread over
# the files).
if command -v strace >/dev/null 2>&1; then
    echo
    echo "System calls per file (strace -c), pixalto on one thread and the bare loop:"
    for run in pixalto bare_loop; do
        rm -rf "$out" && mkdir -p "$out"
        if [ "$run" = pixalto ]; then
            PIXALTO_THREADS=1 strace -f -c -o "$results/small-$run.strace" \
                "$pixalto" -q -i "$small/" -o "$out/" -c png --png-compression=zlib6
        else
            strace -f -c -o "$results/small-$run.strace" "$bare" "$small" "$out" png
        fi
        python3 - "$results/small-$run.strace" "$files" "$run" <<'PY'
import sys
calls = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) >= 5 and parts[0][0].isdigit() and parts[-1] != "total":
        calls[parts[-1]] = int(parts[3])
files = int(sys.argv[2])
shown = sorted(((n / files, name) for name, n in calls.items() if n / files >= 0.5), reverse=True)
print(f"  {sys.argv[3]:10s} " + ", ".join(f"{name} {per:.1f}" for per, name in shown))
PY
    done
fi
