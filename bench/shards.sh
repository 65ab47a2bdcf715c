#!/bin/sh
# Runs over many machines: the cost of the split itself and of the journal.
# 1. A list of 1,000,000 paths (1,000 folders of 1,000 names, no files) read
#    by bench/shard_split.cpp as the list import keeps it, then the naming
#    pass of one shard of 64 over the whole list: time and peak memory per
#    shard, once with the default mask and once with %n%.
# 2. A batch of small pictures converted with --shard=0/1 with and without
#    --journal (hyperfine): the journal's share of the run's time.
#
#   bench/shards.sh [BUILD_FOLDER]        (default: build/bench)
#
# Environment: PATHS (default 1000000), PICTURES (default 400), RUNS (default 5),
# WORK (default BUILD_FOLDER/shards-work).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
paths=${PATHS:-1000000}
pictures=${PICTURES:-400}
runs=${RUNS:-5}
work=${WORK:-$build/shards-work}

for tool in hyperfine convert /usr/bin/time python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
done
if [ ! -x "$build/pixalto" ] || [ ! -x "$build/bench/shard_split" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXALTO_TESTS=OFF >/dev/null
    cmake --build "$build" --target pixalto shard_split
fi
mkdir -p "$work"

list=$work/paths-$paths.txt
if [ ! -f "$list" ]; then
    python3 - "$list" "$paths" <<'PY'
import sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "w") as out:
    for i in range(count):
        out.write(f"/data/folder-{i // 1000:04d}/picture-{i % 1000:05d}.pcx\n")
PY
fi
echo "== The split: $paths paths, shard 0 of 64 =="
echo "list file: $(du -h "$list" | cut -f1)"
for mask in '%filename%.%ext%' '%n%_%filename%'; do
    /usr/bin/time -f "  wall %e s, peak %M KiB" "$build/bench/shard_split" "$list" 0 64 "$mask"
done

echo "== The journal: $pictures pictures of 320 x 240, PNG =="
batch=$work/batch-$pictures
if [ ! -f "$batch/.complete" ]; then
    rm -rf "$batch"
    mkdir -p "$batch"
    convert -size 320x240 gradient:red-blue -attenuate 0.3 +noise Uniform "$work/one.pcx"
    i=0
    while [ $i -lt "$pictures" ]; do cp "$work/one.pcx" "$batch/p$i.pcx"; i=$((i + 1)); done
    touch "$batch/.complete"
fi
out=$work/out
use_own_runtime_folder
mkdir -p "$out"
hyperfine --warmup 1 --runs "$runs" \
    --prepare "rm -rf '$out' '$work/j.jsonl'; mkdir -p '$out'" \
    -n "no journal" "'$build/pixalto' -i '$batch' -o '$out' -c png -q --shard=0/1" \
    -n "journal" "'$build/pixalto' -i '$batch' -o '$out' -c png -q --shard=0/1 --journal='$work/j.jsonl'"
echo "journal size: $(wc -c < "$work/j.jsonl") bytes for $pictures records"
echo "== Resume: the same run again with its journal (every output checked) =="
hyperfine --runs "$runs" \
    -n "resume" "'$build/pixalto' -i '$batch' -o '$out' -c png -q --shard=0/1 --journal='$work/j.jsonl'"
