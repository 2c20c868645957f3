#!/usr/bin/env python3
"""Decoding all 135 fields of every record of a full table -4 (65,535 records, 38 MB) as whole
processes, alternately in the same run: "read_probe --all" opens the table as the program does and
decodes every field of every record into text, without formatting or writing it; GDAL's
"ogrinfo -q -al -ro" (Debian's gdal-bin) decodes every field too and also formats each record as
lines of text, written to /dev/null. Both are started directly, with no shell in between. The
goal: the probe at least 50 times faster. Usage: decode_vs_ogrinfo.py <build dir> [runs]"""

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
