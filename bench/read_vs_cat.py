#!/usr/bin/env python3
"""Opening and reading every record of a full table -4 (65,535 records, 38 MB) as a whole process
(read_probe), beside "cat" of the same file to /dev/null, alternately in the same run. The goal:
the probe within 2 times cat. Usage: read_vs_cat.py <build dir with bench/read_probe> [runs]"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
probe = os.path.join(build, "bench", "read_probe")

with tempfile.TemporaryDirectory() as work:
    table = os.path.join(work, "0000000001-4.dbf")
    subprocess.run([probe, "--make", table], check=True)
    commands = {
        "cat": ["sh", "-c", 'exec cat "$0" > /dev/null', table],
        "read_probe": [probe, table],
    }
    times = {name: [] for name in commands}
    for name, command in commands.items():  # warm the page cache
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    for _ in range(runs):
        for name, command in commands.items():
            start = time.perf_counter()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - start)
    for name, t in times.items():
        print(f"{name:12s} median {statistics.median(t) * 1000:7.2f} ms  min {min(t) * 1000:7.2f} ms")
    print(f"ratio (medians) {statistics.median(times['read_probe']) / statistics.median(times['cat']):.2f}")
