#!/usr/bin/env python3
"""Reading a full table -4 (65,535 records, 38 MB) as a whole process, alternately in the same run:
read_probe opens it as the program opens a sheet table (for reading and writing, mapped from the
page cache) and takes one field of every record as text; cat reads the file's bytes and writes
them to /dev/null, each started directly, with no shell in between. The goal: the probe within 1.5
times cat. "read_probe --none" starts and ends reading nothing: the floor that the loading of Qt
sets to any process of the program. Usage: read_vs_cat.py <build dir with bench/read_probe> [runs]"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wholeprocess  # noqa: E402

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 40
probe = os.path.join(build, "bench", "read_probe")

with tempfile.TemporaryDirectory() as work:
    table = os.path.join(work, "0000000001-4.dbf")
    subprocess.run([probe, "--make", table], check=True)
    commands = {
        "cat": ["cat", table],
        "read_probe": [probe, table],
        "no_reading": [probe, "--none"],
    }
    medians = wholeprocess.compare(commands, runs)
    print(f"ratio (medians) {medians['read_probe'] / medians['cat']:.2f}; "
          f"the floor {medians['no_reading'] / medians['cat']:.2f}")
