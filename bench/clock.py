"""Measures what the desktop clock adds to the idle cost of kestil.exe under Wine."""

import sys
import time

from harness import Desktop, Kestil

WARM_UP_SECONDS = 3
MEASURED_SECONDS = 30
MOST_PERCENT = 0.5


def idle_percent(desktop, show_clock):
    """Of one core, for the program and Wine's server together."""
    with Kestil(desktop) as kestil:
        kestil.start(store={"show_clock": show_clock, "start_hidden": True, "auto_backup": False})
        processes = kestil.process, desktop.wineserver
        time.sleep(WARM_UP_SECONDS)
        before = sum(process.cpu_seconds() for process in processes)
        time.sleep(MEASURED_SECONDS)
        used = sum(process.cpu_seconds() for process in processes) - before
    return 100 * used / MEASURED_SECONDS


with Desktop() as shared:
    without, shown = idle_percent(shared, False), idle_percent(shared, True)
print(f"Idle without the clock: {without:.2f}% of a core; with it: {shown:.2f}%")
print(f"The clock adds {shown - without:.2f}% (at most {MOST_PERCENT}%)")
sys.exit(shown - without > MOST_PERCENT)
