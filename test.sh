#!/bin/bash
# Installs what is missing, builds Kro and runs every test: the normal build
# (unit, rendering and end-to-end tests) and a sanitizer build of the unit and
# rendering tests. Starts its own X server; sound goes to SDL's dummy driver.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKRO_SANITIZE=ON -DKRO_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"

. tests/private_x.sh
start_private_x
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy
# The leak checker's own record of dynamic TLS blocks goes wrong for Mesa's
# TLS and sends its thread scan into garbage; left out, the blocks are still
# found through each thread's static TLS.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

status=0
ctest --test-dir build --output-on-failure -j "$jobs" || status=1
# From here on llvmpipe draws in the calling thread: no rasterizer pool per
# sanitizer-build program competing for a small machine's cores.
export LP_NUM_THREADS=0
ctest --test-dir build-asan --output-on-failure -j "$jobs" -L 'unit|render' || status=1

# Every input reader under libFuzzer for a bounded time (clang, sanitizers),
# then the soak: the sanitizer build left alone for 20 minutes of game time,
# cut off at a wall-time bound on a slow machine.
KRO_JOBS=$jobs fuzz/run.sh "${KRO_FUZZ_SECONDS:-45}" || status=1
(cd tests/e2e && KRO_BINARY="$PWD/../../build-asan/kro" KRO_SOURCE_DIR="$PWD/../.." \
    KRO_BINARY_DIR="$PWD/../../build-asan" KRO_SOAK_SECONDS="${KRO_SOAK_SECONDS:-300}" \
    python3 soak.py) || status=1
exit $status
