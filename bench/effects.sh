#!/bin/sh
# What a frame and a text watermark cost: one 4000 x 3000 24-bit PCX to BMP,
# plain, with a 20-pixel frame on four sides, and with a text watermark of a
# few words; whole-process medians of time and of peak memory, and each
# effect's ratio to the plain run (target: at most 1.15x in both).
#
#   bench/effects.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs hyperfine, ImageMagick, /usr/bin/time and python3.
# Environment: RUNS (default 7), WORK (default BUILD_FOLDER/bench-work).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/setup.sh"
runs=${RUNS:-7}

need_tools hyperfine convert /usr/bin/time python3

if [ ! -x "$build/pixalto" ] || [ ! -f "$build/pixalto-drawing.so" ]; then
    build_targets pixalto
fi
pixalto=$build/pixalto

picture=$work/effects/picture.pcx
if [ ! -f "$picture" ]; then
    mkdir -p "$work/effects"
    convert -seed 3 -size 4000x3000 plasma:fractal -blur 0x1 -depth 8 -type TrueColor "$picture"
fi
out=$work/effects-out
results=$work/results
mkdir -p "$results" "$out"

run="'$pixalto' -i '$picture' -o '$out/' -c bmp"
frame="--fr-solid-left=20 --fr-solid-right=20 --fr-solid-top=20 --fr-solid-bottom=20 --fr-solid-left-color=C03020"
text="--wm-text='Pixalto sample picture' --wm-font='DejaVu Sans' --wm-font-size=24 --wm-text-antialiasing=1"

for extra in "" "$frame" "$text"; do
    sh -c "$run $extra" | grep -q "Files converted: 1 of 1" || { echo "no conversion with: $extra" >&2; exit 1; }
done

echo "== effects: one 4000 x 3000 24-bit PCX to BMP =="
hyperfine --style basic --warmup 1 --runs "$runs" --export-json "$results/effects.json" \
    -n plain "$run" \
    -n frame "$run $frame" \
    -n "text watermark" "$run $text" >/dev/null

# Peak memory: the median of five runs of each.
for name in plain frame text; do
    case $name in
    plain) extra="" ;;
    frame) extra=$frame ;;
    text) extra=$text ;;
    esac
    : >"$results/effects-memory-$name.txt"
    for i in 1 2 3 4 5; do
        sh -c "/usr/bin/time -f %M $run $extra" 2>>"$results/effects-memory-$name.txt" >/dev/null
    done
done

python3 - "$results" <<'PY'
import json, statistics, sys
folder = sys.argv[1]
times = {r["command"]: statistics.median(r["times"]) for r in json.load(open(f"{folder}/effects.json"))["results"]}
def peak(name):
    values = [int(line) for line in open(f"{folder}/effects-memory-{name}.txt") if line.strip().isdigit()]
    return statistics.median(values) / 1024
memory = {"plain": peak("plain"), "frame": peak("frame"), "text watermark": peak("text")}
print("Median time and peak memory (ratio to the plain run; target at most 1.15x):")
for name in ("plain", "frame", "text watermark"):
    print(f"  {name:15s} {times[name]:6.3f} s {times[name] / times['plain']:5.2f}x   "
          f"{memory[name]:6.1f} MiB {memory[name] / memory['plain']:5.2f}x")
PY
