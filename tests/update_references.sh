#!/bin/bash
# Redraws the reference pictures under tests/reference/ from the current
# code: builds, starts a private X server and runs the picture tests with
# KRO_UPDATE_REFERENCES=1, which write the frames instead of checking them.
# Look at every picture it lists before committing it. A name pattern picks
# some of the tests, e.g. tests/update_references.sh Title
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

. tests/private_x.sh
start_private_x
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy KRO_UPDATE_REFERENCES=1

ctest --test-dir build -R "Pictures.*${1:-}" --output-on-failure
git status --short tests/reference
