"""Reads one feed of 5 MiB with Kestil and with the feedparser module, and compares the times."""

import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import feedparser

BENCH = Path(__file__).resolve().parents[1] / "build" / "linux" / "kestil_bench"
LEAST_RATIO = 20

with tempfile.NamedTemporaryFile() as file:
    report = subprocess.check_output(
        [BENCH, "--benchmark_filter=5 MiB feed", "--benchmark_format=json"],
        env={**os.environ, "KESTIL_BENCH_FEED": file.name},
    )
    feed = file.read()
ours = json.loads(report)["benchmarks"][0]["real_time"]

start = time.perf_counter()
entries = feedparser.parse(feed).entries
theirs = (time.perf_counter() - start) * 1000

print(f"Kestil, the first 60 entries as stories: {ours:.1f} ms")
print(f"feedparser, all {len(entries)} entries: {theirs:.0f} ms")
print(f"{theirs / ours:.0f} times faster (at least {LEAST_RATIO})")
sys.exit(theirs / ours < LEAST_RATIO)
