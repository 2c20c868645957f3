#!/usr/bin/env python3
"""Decoding all 135 fields of every record of a full table -4 (65,535 records, 38 MB) as a whole
process ("read_probe --all"), beside GDAL's "ogrinfo -q -al" of the same file (Debian's gdal-bin),
which decodes and lists every field, in the same run. The goal: the probe at least 50 times faster.
Usage: decode_vs_ogrinfo.py <build dir with bench/read_probe> [runs]"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wholeprocess  # noqa: E402

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
probe = os.path.join(build, "bench", "read_probe")

with tempfile.TemporaryDirectory() as work:
    table = os.path.join(work, "0000000001-4.dbf")
    subprocess.run([probe, "--make", table], check=True)
    commands = {
        "ogrinfo": ["ogrinfo", "-q", "-al", "-ro", table],
        "read_probe": [probe, "--all", table],
    }
    medians = wholeprocess.compare(commands, runs)
    print(f"ogrinfo / read_probe (medians) {medians['ogrinfo'] / medians['read_probe']:.1f}")
