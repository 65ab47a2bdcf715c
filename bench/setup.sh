# What every benchmark script starts with, sourced after `set -eu` and
# `root=...`: the build folder from the script's first argument (default
# build/bench), the work folder (WORK, default BUILD_FOLDER/bench-work), and
# two helpers.
build=${1:-$root/build/bench}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
work=${WORK:-$build/bench-work}

# Ends the script when one of the tools is missing.
need_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool" >&2; exit 1; }
    done
}

# Builds the targets into the build folder (Release, without the tests).
build_targets() {
    [ -f "$build/build.ninja" ] ||
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPIXALTO_TESTS=OFF >/dev/null
    cmake --build "$build" --target "$@"
}

# A runtime folder of the benchmark's own: another pixalto on the machine
# holds its own single-instance lock.
use_own_runtime_folder() {
    XDG_RUNTIME_DIR=$work/runtime
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
}
