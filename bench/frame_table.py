#!/usr/bin/env python3
"""The graph view's frame figures of two builds side by side: runs each
build's bench binary on the frame benchmarks in turn, several rounds, and
prints the median of each with the ratio new / old.

Usage: bench/frame_table.py OLD_BENCH_BINARY NEW_BENCH_BINARY [ROUNDS]
"""
import statistics
import sys

from benchmark_runs import run_benchmarks

FRAMES = [
    ("GraphViewFrame/full_20_curves", "20-curve full frame at 1600 x 1000 (a zoom)"),
    ("GraphViewFrame/full_4_curves", "4-curve full frame at 1600 x 1000"),
    ("GraphViewFrame/pan_20_curves", "pan frame, 20 curves (one pixel of a drag)"),
    ("GraphViewFrame/hover_20_curves", "hover frame, 20 curves (the trace)"),
    ("KeystrokeWithGraphViewOpen/20_curves_until_frame",
     "keystroke with the view open, 20 curves, to the new frame"),
    ("GraphPanFrame/20_curves", "20 curves sampled and drawn on one image, no view"),
    ("GraphSampling/20_curves", "20 curves sampled alone"),
    ("GraphPanSampling/20_curves", "20 curves sampled for a pan, on the frame before"),
    ("GraphSampling/default_4_curves", "4 curves sampled alone"),
]


def one_round(binary):
    names = "|".join("^" + name.replace("(", "\\(") + "$" for name, _ in FRAMES)
    runs = run_benchmarks(binary, ["--benchmark_filter=" + names, "--benchmark_min_time=0.5"])
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {run["run_name"]: run["real_time"] * scale[run["time_unit"]] for run in runs}


def main():
    old, new = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    times = {"old": [], "new": []}
    for _ in range(rounds):  # the two builds in turn, so that drift hits both
        times["old"].append(one_round(old))
        times["new"].append(one_round(new))
    print("ms, median of %d rounds, the builds run in turn" % rounds)
    print("%-62s %9s %9s %7s" % ("frame", "before", "now", "ratio"))
    for name, label in FRAMES:
        before = [t[name] for t in times["old"] if name in t]
        now = [t[name] for t in times["new"] if name in t]
        if not now:
            continue
        b = statistics.median(before) if before else float("nan")
        n = statistics.median(now)
        print("%-62s %9.2f %9.2f %7.2f" % (label, b, n, n / b if before else float("nan")))


if __name__ == "__main__":
    main()
