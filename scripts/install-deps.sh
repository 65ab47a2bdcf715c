#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and benchmarking
# Pixalto needs. Packages already present are skipped, so a second call is quick.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libfreeimage-dev libdevil-dev libjxr-dev libjxr-tools libopenjp2-7-dev libtiff-dev
  libarchive-dev librsvg2-bin libpng-dev libdeflate-dev libwebp-dev libjpeg-dev zlib1g-dev libicu-dev
  qt6-base-dev libgl-dev
  libfontconfig-dev fontconfig fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev llvm
  imagemagick libmagickcore-6.q16-6-extra graphicsmagick netpbm python3-pil hyperfine time python3
  desktop-file-utils man-db groff-base dpkg-dev file tzdata locales
  xvfb openbox xdotool
  libssl-dev slurm-wlm munge parallel jq
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
