#!/bin/bash
# Installs the Debian 12 packages Kro needs to build, run and test; only
# what is missing, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3
  libsdl1.2-dev libsdl-mixer1.2-dev libgl-dev libgl1-mesa-dri
  libpng-dev zlib1g-dev libstk-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
