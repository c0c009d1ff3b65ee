#!/bin/bash
# Builds the benchmarks, runs them on a private X server (Mesa's llvmpipe
# draws, sound goes to SDL's dummy driver) and writes the figures to
# bench/results.md, next to the numbers the game has to hold.
#   bench/run.sh [build directory, default build-bench]
# KRO_BENCH_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
jobs=${KRO_BENCH_JOBS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRO_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target kro gl_first_frame bench_world bench_tick bench_sound bench_startup bench_floor

. "$root/tests/private_x.sh"
start_private_x
out=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
unset KRO_BENCH_TICKS

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for bench in bench_world bench_tick bench_sound bench_startup bench_floor; do
    echo "== $bench"
    "$build/bench/$bench" --benchmark_out="$out/$bench.json" --benchmark_out_format=json
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

python3 "$root/bench/summarise.py" --load-before "$load_before" --load-after "$load_after" \
    --commit "$(git -C "$root" rev-parse --short HEAD)$(git -C "$root" diff --quiet HEAD -- . ':!bench/results.md' || echo '+changes')" \
    "$out"/*.json >"$root/bench/results.md"
echo "== written to bench/results.md"
cat "$root/bench/results.md"
