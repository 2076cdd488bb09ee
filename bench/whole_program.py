"""What kestil.exe costs under Wine, beside a bare window of the same libraries."""

import json
import statistics
import subprocess
import time
from typing import NamedTuple

from harness import Desktop, Kestil, Process, built_program, wait_until

# The kernel counts CPU time in hundredths of a second. Over this long, one of them is a twentieth
# of what the bare window uses.
IDLE_SECONDS = 40
STARTS = 5
DOUBLE_TAP = "Control_L", "Control_L"
PLAIN = {"auto_backup": False, "show_clock": False}
ICONS = [{"name": f"Icon {n}", "cmdline": r"C:\windows\notepad.exe"} for n in range(50)]
PADS = {**PLAIN, "pads": [{"name": f"Pad {n}", "items": ICONS} for n in range(10)]}


class Cost(NamedTuple):
    cpu_percent: float
    megabytes: float


def seconds_until(condition):
    """Asks as fast as it can, unlike wait_until."""
    start = time.perf_counter()
    while not condition():
        assert time.perf_counter() - start < 60
    return time.perf_counter() - start


def start_up_seconds(desktop, program, title):
    """Until a window of that title is there, which for both programs follows the first frame."""
    times = []
    for _ in range(STARTS):
        desktop.run(program)
        times.append(seconds_until(lambda: any(name.startswith(title) for name in desktop.titles())))
        desktop.end_programs()
    return statistics.median(times)


def idle_cost(desktop, process, behind_notepad):
    if behind_notepad:
        desktop.run("notepad")
        desktop.window("Untitled - Notepad").activate()
    time.sleep(3)
    before = process.cpu_seconds()
    time.sleep(IDLE_SECONDS)
    cpu = (process.cpu_seconds() - before) / IDLE_SECONDS
    return Cost(100 * cpu, process.resident_bytes() / 1e6)


def kestil_idle_cost(desktop, store, behind_notepad=True):
    with Kestil(desktop) as kestil:
        kestil.start(store)
        return idle_cost(desktop, kestil.process, behind_notepad)


def report_idle_and_start_up(desktop):
    bare_program = built_program("bare_window")
    child = desktop.run(bare_program)
    desktop.window("Bare")
    bare = idle_cost(desktop, Process(child.pid), True)
    alone = kestil_idle_cost(desktop, PLAIN, behind_notepad=False)
    pads = kestil_idle_cost(desktop, PADS)
    # The clock has a limit of its own, in clock.py.
    full = kestil_idle_cost(desktop, {**PADS, "show_clock": True})
    print(f"Idle, bare window: {bare.cpu_percent:.2f}% of a core, {bare.megabytes:.0f} MB")
    print(f"Idle, Control Panel in front: {alone.cpu_percent:.2f}% (at most 2)")
    print(f"Idle, 10 pads of 50 icons: {pads.cpu_percent:.2f}%")
    print(f"  {pads.cpu_percent / bare.cpu_percent:.2f} times the bare window's (at most 1.5)")
    print(f"  {pads.megabytes - bare.megabytes:.0f} MB more memory (at most 25)")
    print(f"Idle, with the clock too: {full.cpu_percent:.2f}% (at most 3)")
    print(f"  {full.cpu_percent / bare.cpu_percent:.2f} times the bare window's")

    floor = start_up_seconds(desktop, bare_program, "Bare")
    # The pads are shown last, and the settings of the run above are still in place.
    ours = start_up_seconds(desktop, desktop.kestil_program, "Pad 9")
    print(f"Start-up: {ours:.2f} s, bare window {floor:.2f} s: {ours / floor:.2f} times (at most 1.35)")


def report_busy_plugin(desktop):
    """A plugin that sends 20 screens a second to its tab, which is not shown: a line of text that
    counts, as a plugin shows its progress. Screens of a few hundred controls cost more, in reading
    them, whether the tab shows or not."""
    program = desktop.windows_path(built_program("plugin"))
    manifest = {"name": "Ticker", "command": "none", "windows": [program, ["ticking", "50", "0"]]}
    without = kestil_idle_cost(desktop, PADS)
    with Kestil(desktop) as kestil:
        kestil.write("Plugins/ticker/plugin.json", json.dumps(manifest))
        kestil.start({**PADS, "plugins_enabled": ["ticker"]})
        kestil.wait_for_log("Plugin Loaded: Ticker")
        busy = idle_cost(desktop, kestil.process, True)
    print(f"Idle, 10 pads: {without.cpu_percent:.2f}% of a core without a plugin, ", end="")
    print(f"{busy.cpu_percent:.2f}% beside a busy one whose tab is hidden")
    print(f"  {busy.cpu_percent - without.cpu_percent:.2f} points more (at most 0.3)")


def open_quick_launch(desktop):
    """Gives the time from asking xdotool for the last key until the window has the keyboard."""
    desktop.xdotool("key", *DOUBLE_TAP)
    typist = subprocess.Popen(["xdotool", "key", "space"], env=desktop.environment)

    def has_the_keyboard():
        states = desktop.window_states().values()
        return any(state.foreground and state.title == "Kestil Quick Launch" for state in states)

    seconds = seconds_until(has_the_keyboard)
    typist.wait()
    return seconds


def close_quick_launch(desktop):
    desktop.window("Kestil Quick Launch").close()
    wait_until(lambda: "Kestil Quick Launch" not in desktop.titles(), "Quick Launch to close")
    # Another hotkey in between, or the next Space would be dropped as a repeat.
    desktop.xdotool("key", *DOUBLE_TAP, "b")


def open_and_close_alert(desktop, run_button):
    desktop.xdotool("mousemove", *run_button, "click", 1)
    alert = desktop.window("Kestil - Error")
    alert.close()
    alert.wait_closed()


def resources(desktop, process):
    def files(pid):
        return len(subprocess.check_output(["ls", f"/proc/{pid}/fd"]).split())

    tree = subprocess.check_output(["xwininfo", "-root", "-tree"], env=desktop.environment)
    return (
        f"{process.resident_bytes() / 1e6:.1f} MB, {files(process.pid)} descriptors, "
        f"{files(desktop.wineserver.pid)} in wineserver, {tree.count(b' 0x')} X windows"
    )


def report_windows(desktop):
    with Kestil(desktop) as kestil:
        panel = kestil.start({**PADS, "tabs_off": ["Backup"]})
        kestil.click_header("Events")
        run_button = panel.to_screen(*panel.find("Run").center)
        latencies = []
        for pair in range(510):
            if pair == 10:
                before = resources(desktop, kestil.process)
            latencies.append(open_quick_launch(desktop))
            close_quick_launch(desktop)
            open_and_close_alert(desktop, run_button)
        print(f"Hotkey to Quick Launch: {1000 * statistics.median(latencies):.0f} ms (at most 80)")
        print(f"Before 1000 windows: {before}")
        print(f"After 1000 windows:  {resources(desktop, kestil.process)}")


if __name__ == "__main__":
    print(f"kestil.exe: {Desktop.kestil_program.stat().st_size / 1e6:.1f} MB (at most 10)")
    with Desktop() as shared:
        report_idle_and_start_up(shared)
        report_busy_plugin(shared)
        report_windows(shared)
