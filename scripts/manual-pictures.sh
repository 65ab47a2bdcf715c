#!/usr/bin/env bash
# Makes the manual's picture of the main window, docs/pictures/main-window.jpg,
# with the program's own screenshot mode ("pixalto -T FOLDER") on a private X
# server with a window manager, so that the picture shows the window's frame.
#   scripts/manual-pictures.sh [BUILD_FOLDER] [DISPLAY_NUMBER]
# BUILD_FOLDER defaults to build/dev; without DISPLAY_NUMBER the first free
# display from :90 on is taken.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
number=${2:-90}
if [ -z "${2:-}" ]; then
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
fi
display=:$number
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Private settings and runtime folders: the screenshot mode reads no settings,
# and a running desktop of the user's must not count as another instance.
mkdir -p "$work/shots" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
DISPLAY=$display XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  "$build/pixalto" -T "$work/shots"

cp "$work/shots/pixalto1.jpg" docs/pictures/main-window.jpg
identify docs/pictures/main-window.jpg 2>/dev/null || ls -l docs/pictures/main-window.jpg
