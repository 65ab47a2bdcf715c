#!/bin/sh
# The cost of --verify: whole-process time of a PNG run with and without it
# over the conversion corpus (bench/convert.sh makes it), and the peak memory
# of one large picture with and without it.
#
#   bench/verify.sh [BUILD_FOLDER]        (default: build/bench)
#
# Needs hyperfine, ImageMagick, netpbm and /usr/bin/time. Environment: RUNS
# (default 5), WORK (default BUILD_FOLDER/bench-work), PIXALTO_THREADS as for
# the program. Target: a verified PNG run takes at most 1.3x a plain one.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/setup.sh"
runs=${RUNS:-5}

need_tools hyperfine convert ppmtopcx /usr/bin/time python3

if [ ! -x "$build/pixalto" ]; then
    build_targets pixalto
fi
pixalto=$build/pixalto

# The corpus: 24 pictures of 1600 x 1200 (bench/corpus.sh).
. "$root/bench/corpus.sh"

out=$work/out
results=$work/results
mkdir -p "$results"
px="-c png --png-compression=zlib6"
hyperfine --style basic --warmup 1 --runs "$runs" \
    --prepare "rm -rf '$out' && mkdir -p '$out'" \
    --export-json "$results/verify.json" \
    -n plain "'$pixalto' -i '$corpus/' -o '$out/' $px" \
    -n verify "'$pixalto' -i '$corpus/' -o '$out/' $px --verify" \
    -n "verify and manifest" "'$pixalto' -i '$corpus/' -o '$out/' $px --verify --manifest" >/dev/null

# Peak memory: one 8000 x 6000 24-bit picture (a 144 MB bitmap) to PNG.
big=$work/big/huge.pcx
if [ ! -f "$big" ]; then
    mkdir -p "$work/big"
    convert -size 8000x6000 gradient:"#102040-#f0d090" -attenuate 0.3 +noise Uniform -type TrueColor "$big"
fi
for mode in plain verify; do
    rm -rf "$out" && mkdir -p "$out"
    flag=""
    [ "$mode" = verify ] && flag=--verify
    /usr/bin/time -v "$pixalto" -i "$big" -o "$out/" -c png $flag >/dev/null 2>"$results/memory-$mode.txt"
done

python3 - "$results" <<'PY'
import json, re, statistics, sys
folder = sys.argv[1]
runs = {r["command"]: statistics.median(r["times"]) for r in json.load(open(f"{folder}/verify.json"))["results"]}
plain = runs["plain"]
print("Median seconds for 24 pictures of 1600 x 1200 to PNG (ratio to the plain run; target verify <= 1.3x):")
for name, median in runs.items():
    print(f"  {name:20s} {median:7.3f} s   {median / plain:5.2f}x")
def peak(mode):
    text = open(f"{folder}/memory-{mode}.txt").read()
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1)) / 1024
p, v = peak("plain"), peak("verify")
print(f"Peak memory, one 8000 x 6000 24-bit PCX to PNG: plain {p:.0f} MiB, verify {v:.0f} MiB ({v / p:.2f}x)")
PY
