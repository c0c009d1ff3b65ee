#!/usr/bin/env python3
"""Turns the benchmark programs' JSON output into bench/results.md: each
figure's median and maximum, the peak resident memory the kernel reports,
and whether the number the game has to hold was reached."""
import argparse
import json
import platform
import time

# (benchmark, what it measures, median limit ms, maximum limit ms)
FIGURES = [
    ("BM_StressWorldUpdate", "World::update of the stress scene, 3000 ticks", 1, None),
    ("BM_StressTick", "whole stress tick (update, draw, swap), 800 x 600, 3000 ticks", 5, 20),
    ("BM_LevelConstructionClouds", "building a level with the noise-cloud background", 20, None),
    ("BM_LevelConstructionRetro", "building a level with the retro grid", 20, None),
    ("BM_EffectSynthesis", "all eight effects synthesised and converted", 60, None),
    ("BM_SoundManagerStartup", "the sound manager's start-up (device, eight effects)", 60, None),
    ("BM_StartToTitleFrame", "process start to the first title frame", 400, None),
    ("BM_BareWindowFirstFrame", "floor: a bare SDL OpenGL window's first frame", None, None),
    ("BM_ThreadWakeFloor", "floor: one thread per CPU woken for 1 ms of work, a tick apart, 1500 rounds", None, None),
    ("BM_WorldUpdate", "World::update, 300 drifters, 60 shots, one big kill (first tick)", None, None),
]
# Processes whose peak resident memory is the game's: the game itself at its
# title, and the stress tick, which runs a level in a window as the game does.
MEMORY = ["BM_StartToTitleFrame", "BM_StressTick"]
MEMORY_LIMIT_MB = 100


def load(paths):
    runs, context, labels = {}, {}, {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context = context or data.get("context", {})
        for b in data.get("benchmarks", []):
            name = b["name"].split("/")[0]
            runs[name] = b
            if b.get("label"):
                labels[b["label"]] = True
    return runs, context, list(labels)


UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def figures_of(run):
    """Median, maximum and sample count; a benchmark that keeps no samples of
    its own gives Google Benchmark's mean as its median."""
    if "median_ms" in run:
        return run["median_ms"], run.get("max_ms"), int(run.get("samples", 0))
    mean = run["real_time"] * UNIT_MS.get(run.get("time_unit", "ns"), 1e-6)
    return mean, None, int(run.get("iterations", 0))


def ms(value):
    if value is None:
        return "-"
    return f"{value:.3f}" if value < 1 else f"{value:.1f}"


def verdict(run, median_limit, max_limit):
    if run is None or run.get("error_occurred"):
        return "not run"
    checks = []
    if median_limit is not None:
        checks.append(run["median_ms"] < median_limit)
    if max_limit is not None:
        checks.append(run.get("max_warm_ms", run["max_ms"]) <= max_limit)
    if not checks:
        return "(reference)"
    return "yes" if all(checks) else "**NO**"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--load-before", default="?")
    parser.add_argument("--load-after", default="?")
    parser.add_argument("--commit", default="?")
    parser.add_argument("json", nargs="+")
    args = parser.parse_args()
    runs, context, labels = load(args.json)

    out = []
    out.append("# Benchmark figures")
    out.append("")
    out.append("Written by `bench/run.sh`; each run replaces this file, so `git log -p "
               "bench/results.md` compares changes. Times are wall-clock milliseconds per "
               "iteration; memory is the peak resident set the kernel reports (getrusage), "
               "shared libraries and the OpenGL driver included, of the whole process so far "
               "(the benchmarks of one program share a process).")
    out.append("")
    out.append(f"- date: {time.strftime('%Y-%m-%d %H:%M')}; commit: {args.commit}")
    out.append(f"- machine: {context.get('num_cpus', '?')} CPUs at "
               f"{context.get('mhz_per_cpu', '?')} MHz, {platform.platform()}")
    out.append(f"- load average (1, 5, 15 min) before: {args.load_before}; after: {args.load_after}")
    if labels:
        out.append(f"- OpenGL renderer: {', '.join(labels)}")
    out.append("")
    out.append("| figure | median | max | samples | target | process peak RSS MB | reached |")
    out.append("|---|---|---|---|---|---|---|")
    for name, what, median_limit, max_limit in FIGURES:
        run = runs.get(name)
        target = []
        if median_limit is not None:
            target.append(f"median < {median_limit}")
        if max_limit is not None:
            target.append(f"max <= {max_limit}")
        if run is None or run.get("error_occurred"):
            why = run.get("error_message", "") if run else "missing"
            out.append(f"| {what} | - | - | - | {', '.join(target) or '-'} | - | not run: {why} |")
            continue
        median, maximum, samples = figures_of(run)
        peak = f"{run['peak_rss_mb']:.1f}" if "peak_rss_mb" in run else "-"
        out.append(f"| {what} | {ms(median)} | {ms(maximum)} | {samples} | "
                   f"{', '.join(target) or '-'} | {peak} | {verdict(run, median_limit, max_limit)} |")
    peaks = [(runs[n]["peak_rss_mb"], n) for n in MEMORY if n in runs and not runs[n].get("error_occurred")]
    out.append("")
    if peaks:
        peak, where = max(peaks)
        ok = "yes" if peak < MEMORY_LIMIT_MB else "**NO**"
        out.append(f"Peak resident memory of the game's processes: {peak:.1f} MB ({where}); "
                   f"target < {MEMORY_LIMIT_MB} MB: {ok}.")
        tick = runs.get("BM_StressTick", {})
        if tick.get("shared_rss_mb"):
            out.append(f"Of the stress tick's resident set at its end, {tick['shared_rss_mb']:.1f} MB "
                       "were mapped from files (libraries, the driver and its LLVM compiler) and "
                       f"{tick.get('private_rss_mb', 0):.1f} MB were private.")
    floor = runs.get("BM_BareWindowFirstFrame")
    if floor and not floor.get("error_occurred"):
        out.append(f"A bare OpenGL window needs {ms(floor['median_ms'])} ms (median) and "
                   f"{floor['peak_rss_mb']:.1f} MB to its first frame on this machine: the floor "
                   "under the start-up and memory figures.")
    tick = runs.get("BM_StressTick")
    if tick and not tick.get("error_occurred"):
        out.append(f"The stress tick's maximum over all ticks, {ms(tick['max_ms'])} ms, includes "
                   "the driver compiling a shader on the first frame that uses each drawing "
                   f"state; from the 51st tick on the maximum is {ms(tick.get('max_warm_ms'))} ms, "
                   "which is the figure held against the 20 ms limit.")
    wake = runs.get("BM_ThreadWakeFloor")
    if wake and not wake.get("error_occurred"):
        out.append(f"Waking one thread per CPU for a millisecond of work each, as the driver's "
                   f"rasterizer is woken every frame, takes {ms(wake['median_ms'])} ms (median) "
                   f"and up to {ms(wake['max_ms'])} ms on this machine with no game code at all: "
                   "the scheduler's share of the stress tick's maximum.")
    out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
