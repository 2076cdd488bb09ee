"""Measures what 16 open alerts add to the idle cost of kestil.exe under Wine."""

import sys
import time
from datetime import datetime, timedelta

from harness import Desktop, Kestil, wait_until

WARM_UP_SECONDS = 3
MEASURED_SECONDS = 30
# The minute of the reminders comes after the first measurement.
LEAD_SECONDS = 2 * WARM_UP_SECONDS + MEASURED_SECONDS + 5
REMINDERS = 30
MOST_OPEN = 16
MOST_POINTS = 0.2


def reminders_due(at):
    time_text = f"{at:%-m/%-d/%Y %-I:%M:%S %p}"
    lines = ["[Events]"]
    for i in range(REMINDERS):
        fields = {"msg": f"Tea {i}", "time": time_text, "freq": "Daily", "type": "Reminder"}
        fields |= {"prog": "NA", "snd": "", "dur": 0, "rptper": 0, "perst": 0, "perend": 23}
        lines += [f"{key}{i}={value}" for key, value in (fields | {"active": 1}).items()]
    return "\r\n".join(lines) + "\r\n"


def percents(kestil, seconds):
    """Of one core: the program's, and the program's with Wine's server."""
    processes = kestil.process, kestil.desktop.wineserver
    time.sleep(WARM_UP_SECONDS)
    before = [process.cpu_seconds() for process in processes]
    time.sleep(seconds)
    used = [process.cpu_seconds() - start for process, start in zip(processes, before)]
    return 100 * used[0] / seconds, 100 * sum(used) / seconds


with Desktop() as desktop, Kestil(desktop) as kestil:
    due = (datetime.now() + timedelta(seconds=LEAD_SECONDS + 60)).replace(second=0, microsecond=0)
    kestil.write("Backup Profiles/events.dat", reminders_due(due))
    kestil.start({"auto_backup": False, "start_hidden": True})
    without = percents(kestil, MEASURED_SECONDS)
    assert datetime.now() < due, "the reminders came too early"
    wait_until(lambda: len(desktop.windows("Kestil - Reminder")) == MOST_OPEN, "the alerts", 120)
    shown = percents(kestil, MEASURED_SECONDS)
    still_open = len(desktop.windows("Kestil - Reminder"))

print(f"Idle without alerts: {without[0]:.2f}% of a core, {without[1]:.2f}% with Wine's server")
print(f"With {still_open} alerts open: {shown[0]:.2f}%, {shown[1]:.2f}% with Wine's server")
added, added_with_server = shown[0] - without[0], shown[1] - without[1]
print(f"They add {added:.2f} points (at most {MOST_POINTS})")
print(f"  {added_with_server:.2f} with Wine's server")
sys.exit(still_open != MOST_OPEN or added > MOST_POINTS)
