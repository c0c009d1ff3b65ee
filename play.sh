#!/bin/bash
# Installs what is missing, builds Kro and starts it; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kro -j "$(nproc)"
exec ./build/kro "$@"
