"""Times whole processes beside each other: each command once to warm the page cache, then all of
them in turn, run after run, so that every one meets the same load of the machine. Each command is
started directly (no shell), its output going to /dev/null."""

import statistics
import subprocess
import time


def compare(commands, runs):
    times = {name: [] for name in commands}
    for command in commands.values():
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    for _ in range(runs):
        for name, command in commands.items():
            start = time.perf_counter()
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - start)
    for name, t in times.items():
        print(f"{name:12s} min {min(t) * 1000:9.2f} ms  median {statistics.median(t) * 1000:9.2f} ms  "
              f"max {max(t) * 1000:9.2f} ms")
    return {name: statistics.median(t) for name, t in times.items()}
