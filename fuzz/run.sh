#!/bin/bash
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour
# sanitizers) in build-fuzz and runs each for a bounded time, starting from
# its seed corpus and its regression inputs. A crash, a hang (an input that
# takes more than 10 s), a leak or a broken property fails the run; the input
# is left in build-fuzz/fuzz/artifacts/<harness>/ and belongs, once the fault
# is mended, in fuzz/regressions/<harness>/.
#
#   fuzz/run.sh [seconds per harness, default 60] [harness ...]
#   harnesses: options levels highscores png (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
[ $# -gt 0 ] && shift
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(options levels highscores png)
jobs=${KRO_JOBS:-3}
build=$root/build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKRO_SANITIZE=ON -DKRO_FUZZ=ON -DKRO_TESTS=OFF -DKRO_BENCHMARKS=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:${ASAN_OPTIONS:-}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}
status=0
for h in "${harnesses[@]}"; do
    work=$build/fuzz/work/$h          # what this machine found; never committed
    artifacts=$build/fuzz/artifacts/$h
    log=$build/fuzz/$h.log
    mkdir -p "$work" "$artifacts"
    echo "fuzz_$h: ${seconds} s"
    # Git keeps no empty folders: a harness without regressions yet has none.
    inputs=("$work" "$root/fuzz/corpus/$h")
    [ -d "$root/fuzz/regressions/$h" ] && inputs+=("$root/fuzz/regressions/$h")
    # Corpus paths are absolute: the harnesses change into a scratch directory.
    if "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "${inputs[@]}" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /" || true
    else
        status=1
        echo "fuzz_$h FAILED; the input is in $artifacts/:"
        ls -l "$artifacts" || true
        tail -n 60 "$log"
    fi
done
exit $status
