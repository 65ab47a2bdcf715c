#!/bin/sh
# Peak memory of the big picture steps: one 6000 x 4000 24-bit PCX (a 69 MiB
# bitmap) converted to BMP plainly and with each step; the whole process's
# peak resident size (/usr/bin/time -f %M, median of a few runs) and its
# ratio to the larger of the input and output bitmaps (target: at most 3x).
#
#   bench/memory.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs ImageMagick, /usr/bin/time and python3.
# Environment: RUNS (default 3), WORK (default BUILD_FOLDER/bench-work),
# CASES (names of the cases below, default all).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/setup.sh"
runs=${RUNS:-3}
cases=${CASES:-"plain rotate-45 rotate-30 rotate-135 rotate-45-advanced resize-up resize-down frame-on-resized watermark-on-resized"}

need_tools convert /usr/bin/time python3

if [ ! -x "$build/pixalto" ]; then
    build_targets pixalto
fi
pixalto=$build/pixalto

picture=$work/memory/picture.pcx
if [ ! -f "$picture" ]; then
    mkdir -p "$work/memory"
    convert -size 6000x4000 gradient:"#102040-#f0d090" -attenuate 0.3 +noise Uniform -type TrueColor "$picture"
fi
out=$work/memory-out
results=$work/results
mkdir -p "$results"
use_own_runtime_folder

resized="--width=150 --width-unit=percent --height=150 --height-unit=percent"
frame="--fr-solid-left=40 --fr-solid-right=40 --fr-solid-top=40 --fr-solid-bottom=40 --fr-solid-left-color=C03020"
text="--wm-text='Pixalto sample picture' --wm-font='DejaVu Sans' --wm-font-size=48 --wm-text-antialiasing=1"

options() {
    case $1 in
    plain) echo "" ;;
    rotate-45) echo "--rotation=45 --rotation-back-color=FF0000" ;;
    rotate-30) echo "--rotation=30 --rotation-back-color=FF0000" ;;
    rotate-135) echo "--rotation=135 --rotation-back-color=FF0000" ;;
    rotate-45-advanced) echo "--rotation=45 --rotation-type=advanced --rotation-back-color=FF0000" ;;
    resize-up) echo "$resized" ;;
    resize-down) echo "--width=50 --width-unit=percent --height=50 --height-unit=percent" ;;
    frame-on-resized) echo "$resized $frame" ;;
    watermark-on-resized) echo "$resized $text" ;;
    *) echo "unknown case $1" >&2; exit 1 ;;
    esac
}

for name in $cases; do
    extra=$(options "$name")
    rm -rf "$out" && mkdir -p "$out"
    : >"$results/memory-$name.txt"
    i=0
    while [ "$i" -lt "$runs" ]; do
        sh -c "/usr/bin/time -f %M '$pixalto' -i '$picture' -o '$out/' -c bmp $extra" \
            2>>"$results/memory-$name.txt" >"$results/memory-$name.log"
        i=$((i + 1))
    done
    grep -q "Files converted: 1 of 1" "$results/memory-$name.log" || { echo "no conversion: $name" >&2; exit 1; }
    # Keep the output's size for the ratio, then free the disk.
    python3 - "$out/picture.bmp" "$results/memory-$name.size" <<'PY'
import struct, sys
header = open(sys.argv[1], "rb").read(26)
width, height = struct.unpack("<ii", header[18:26])
open(sys.argv[2], "w").write(f"{width} {abs(height)}\n")
PY
done
rm -rf "$out"

echo "Peak memory, one 6000 x 4000 24-bit PCX to BMP (median of $runs runs;"
echo "ratio to the larger of the input and output bitmaps, target at most 3x):"
python3 - "$results" $cases <<'PY'
import statistics, sys
folder, names = sys.argv[1], sys.argv[2:]
source = 6000 * 4000 * 3 / 1048576
for name in names:
    values = [int(v) for v in open(f"{folder}/memory-{name}.txt").read().split() if v.isdigit()]
    peak = statistics.median(values) / 1024
    width, height = map(int, open(f"{folder}/memory-{name}.size").read().split())
    output = width * height * 3 / 1048576
    larger = max(source, output)
    print(f"  {name:22s} {peak:7.1f} MiB  output {width} x {height} ({output:5.1f} MiB)  "
          f"{peak / larger:4.2f}x the larger, {peak / source:4.2f}x the input")
PY
