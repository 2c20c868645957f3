#!/usr/bin/env python3
"""Runs a benchmark program of bench/ several times over, its benchmarks interleaved at random
within each run (so that a program and its anchor meet the same load of the machine), and prints
the minimum, median and maximum wall time of each benchmark with its counters' medians, then the
ratios asked for. Usage:
  runs.py <benchmark program> [--runs N] [--ratio NAME=A:B[@COUNTER] ...] [benchmark arguments ...]
where A and B are parts of benchmark names, each naming one, and the ratio is of the medians of
their wall times, or of a counter (cpu_ms, say), for example
  runs.py build-release/bench/sheet_bench --ratio sort=SortOnDevices:SortTableAlone/0"""

import json
import statistics
import subprocess
import sys


def main():
    args = sys.argv[1:]
    program = args.pop(0)
    runs, ratios, rest = 5, [], []
    while args:
        a = args.pop(0)
        if a == "--runs":
            runs = int(args.pop(0))
        elif a == "--ratio":
            name, pair = args.pop(0).split("=", 1)
            ratios.append((name, *pair.split(":", 1)))
        else:
            rest.append(a)
    output = subprocess.run([program, f"--benchmark_repetitions={runs}", "--benchmark_enable_random_interleaving=true",
                             "--benchmark_format=json"] + rest, check=True, stdout=subprocess.PIPE).stdout
    times, counters = {}, {}
    for b in json.loads(output)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        times.setdefault(name, []).append(b["real_time"] * scale)
        for key, value in b.items():
            if key in ("cpu_ms", "archive_bytes", "peak_over_source", "pages", "boxes", "lines", "records"):
                counters.setdefault(name, {}).setdefault(key, []).append(value)
    def spread(values):
        return f"{min(values):.4g} / {statistics.median(values):.4g} / {max(values):.4g}"

    for name, t in times.items():
        extra = "  ".join(f"{k} {spread(v)}" for k, v in counters.get(name, {}).items())
        print(f"{name:60s} min {min(t):9.2f}  median {statistics.median(t):9.2f}  max {max(t):9.2f} ms  {extra}")
    for name, a, b in ratios:
        b, _, counter = b.partition("@")
        source = {n: c.get(counter, []) for n, c in counters.items()} if counter else times
        num = [t for n, t in source.items() if a in n and t]
        den = [t for n, t in source.items() if b in n and t]
        if len(num) == 1 and len(den) == 1:
            print(f"ratio {name}: {statistics.median(num[0]) / statistics.median(den[0]):.2f} (medians"
                  f"{' of ' + counter if counter else ''})")
        else:
            print(f"ratio {name}: names not found once each")


main()
