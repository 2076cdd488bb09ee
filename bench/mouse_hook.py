"""What kestil.exe's low-level mouse hook adds to each move of the mouse under Wine."""

import statistics
import subprocess

from harness import Desktop, Kestil, built_program

MOVES = 3000
ROUNDS = 3
# A hook that takes this long shows that the measure sees the time of a hook.
CALIBRATION_MICROS = 500
# No limit is set for the added time: it is reported beside the calibration, against a mouse that
# reports a thousand times a second and so sends a move every 1000 µs.


def move_micros(desktop, *hook):
    """The median time of one injected move, until every hook has seen it."""
    answer = subprocess.run(
        ["wine", built_program("mouse_mover"), str(MOVES), *map(str, hook)],
        env=desktop.environment,
        capture_output=True,
        check=True,
        text=True,
    )
    return float(answer.stdout.split()[-1])


def median_of_rounds(measure):
    return statistics.median(measure() for _ in range(ROUNDS))


with Desktop() as desktop:
    bare = median_of_rounds(lambda: move_micros(desktop))
    empty = median_of_rounds(lambda: move_micros(desktop, 0))
    slow = median_of_rounds(lambda: move_micros(desktop, CALIBRATION_MICROS))
    with Kestil(desktop) as kestil:
        kestil.start({"start_hidden": True, "show_clock": False, "auto_backup": False})
        kestil.wait_for_log("Keyboard hook: active")
        hooked = median_of_rounds(lambda: move_micros(desktop))
print(f"One mouse move under Wine: {bare:.1f} µs without a hook")
print(f"  with an empty hook: {empty:.1f} µs")
print(f"  with a hook that takes {CALIBRATION_MICROS} µs: {slow:.1f} µs")
print(f"  with kestil.exe's hooks: {hooked:.1f} µs, {hooked - bare:.1f} µs more")
