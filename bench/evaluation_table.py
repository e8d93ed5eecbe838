#!/usr/bin/env python3
"""Runs the evaluation benchmarks in several processes and prints one table:
for each formula and peer, the median over the processes of each process's
median time per evaluation, with the spread over the processes.

Several processes, because muparser's transcendental rows take one of two
speeds for a whole process (about 1.45x apart), whatever ran before them:
repetitions inside one process all share its speed, so only processes show
the spread.

Usage: bench/evaluation_table.py BENCH_BINARY [PROCESSES]
"""
import statistics
import sys

from benchmark_runs import run_benchmarks

SAMPLES = 401  # evaluations per benchmark iteration: x from -20 to 20 by 0.1
PEERS = ["tessaly", "series", "muparser", "native80", "native64"]


def one_process(binary):
    """{(peer, formula): median ns per evaluation} of one process."""
    runs = run_benchmarks(binary, ["--benchmark_filter=^Eval/", "--benchmark_repetitions=3",
                                   "--benchmark_min_time=0.2",
                                   "--benchmark_report_aggregates_only=true"])
    times = {}
    for run in runs:
        if run.get("aggregate_name") != "median":
            continue
        assert run["time_unit"] == "ns", run["time_unit"]
        _, peer, formula = run["run_name"].split("/", 2)
        times[(peer, formula)] = run["real_time"] / SAMPLES
    return times


def main():
    binary = sys.argv[1]
    processes = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    runs = [one_process(binary) for _ in range(processes)]
    formulas = sorted({formula for (_, formula) in runs[0]})

    def cell(peer, formula):
        values = [run[(peer, formula)] for run in runs]
        return statistics.median(values), values

    def ratio(a, b):
        # The ratio of the medians, and the range of the ratio process by process.
        ratios = [x / y for x, y in zip(a[1], b[1])]
        return "%5.2f (%4.2f-%4.2f)" % (a[0] / b[0], min(ratios), max(ratios))

    print("\nns per evaluation, median of %d processes (3 repetitions each);" % processes)
    print("ratio columns: ratio of the medians (lowest-highest ratio in one process)")
    print("interp: the interpreter, one value at a time; series: the plotter's path "
          "(generated code where it applies)")
    header = "%-30s" % "expression" + "".join("%9s" % p[:8] for p in
                                               ["interp", "series", "muparser", "native80",
                                                "native64"])
    print(header + "%20s%20s%20s" % ("interp÷muparser", "series÷muparser", "series÷native80"))
    for formula in formulas:
        cells = {peer: cell(peer, formula) for peer in PEERS}
        shown = formula if len(formula) <= 30 else formula[:27] + "..."
        spreads = "".join("%9.2f" % cells[p][0] for p in PEERS)
        print("%-30s%s%20s%20s%20s" % (shown, spreads,
                                       ratio(cells["tessaly"], cells["muparser"]),
                                       ratio(cells["series"], cells["muparser"]),
                                       ratio(cells["series"], cells["native80"])))


if __name__ == "__main__":
    main()
