import zipfile
from datetime import datetime, timedelta

from harness import wait_until

EVENTS_DAT = "Backup Profiles/events.dat"
CLOCK_TEXT = 154, 205, 50
FORM = 0, 0, 640, 360
TIMER = 640, 0, 280, 420


def event_lines(index, **given):
    fields = {"msg": "", "time": "3/7/2026 9:05:00 PM", "freq": "Daily", "type": "Reminder"}
    fields |= {"prog": "NA", "snd": "", "dur": 0, "rptper": 0, "perst": 0, "perend": 23, "active": 1}
    return "".join(f"{key}{index}={value}\r\n" for key, value in (fields | given).items())


def open_events_tab(kestil):
    panel = kestil.start()
    kestil.click_header("Events")
    return panel


def test_a_reminder_from_the_form_fires_at_its_minute(kestil):
    desktop, panel = kestil.desktop, open_events_tab(kestil)
    panel.click_right_of("Message", 80)
    desktop.type("Tea = ready")
    panel.click_text("Daily")
    panel.click_right_of("Alert Duration", 30)
    desktop.type("3")

    hour_field = panel.find("What Time")
    save = panel.find("Save Reminder").center
    hide = panel.find("Hide").center
    due = (datetime.now() + timedelta(seconds=75)).replace(second=0, microsecond=0)
    x, y = hour_field.right + 30, hour_field.center[1]
    panel.click(x, y)
    desktop.type(f"{due:%I}\t{due:%M}")
    panel.click(x + 125, y)
    panel.click(x + 125, y + (52 if due.hour >= 12 else 28))
    panel.click(*save)
    panel.click(*hide)
    written = f"{datetime.now():%-m/%-d/%Y} {due:%-I:%M:%S %p}"
    expected = "[Events]\r\n" + event_lines(0, msg="Tea = ready", time=written, dur=3)
    wait_until((kestil.data / EVENTS_DAT).exists, "events.dat")
    assert (kestil.data / EVENTS_DAT).read_bytes() == expected.encode()

    alert = desktop.window("Kestil - Reminder", timeout=100)
    assert alert.topmost and alert.client[2:] == (380, 150)
    assert kestil.wait_for_log("Reminder Event: Tea = ready").startswith(f"{due:%Y-%m-%d %I:%M}:0")
    alert.wait_closed()


def test_reminders_beyond_sixteen_open_alerts_go_to_the_log(kestil):
    due = (datetime.now() + timedelta(seconds=75)).replace(second=0, microsecond=0)
    time = f"{due:%-m/%-d/%Y %-I:%M:%S %p}"
    reminders = "".join(event_lines(i, msg=f"Tea {i}", time=time) for i in range(30))
    kestil.write(EVENTS_DAT, "[Events]\r\n" + reminders)
    kestil.start({"auto_backup": False, "start_hidden": True})
    kestil.wait_for_log("Reminder Event: Tea 29", timeout=100)
    for i in range(16, 30):
        kestil.wait_for_log(f"Kestil - Reminder: Tea {i}")
    alerts = wait_until(lambda: kestil.desktop.windows("Kestil - Reminder")[15:], "16 alerts")
    assert len(alerts) == 1 and "Kestil - Reminder: Tea 15" not in kestil.log()
    alerts = kestil.desktop.windows("Kestil - Reminder")
    assert len(alerts) == 16 and all(alert.topmost for alert in alerts)


def test_a_browsed_program_and_a_backup_are_run(kestil):
    desktop = kestil.desktop
    letter = kestil.write("letter.txt", "Dear")
    kestil.write("Backup Profiles/Docs", f"[Files]\r\nfile0={desktop.windows_path(letter)}\r\n")
    kestil.write(EVENTS_DAT, "[Events]\r\n" + event_lines(0, type="Backup", prog="Docs", active=0))
    program = kestil.documents / "my tool.exe"
    program.write_bytes(desktop.recorder.read_bytes())
    panel = open_events_tab(kestil)

    panel.click_text("Backup: Docs")
    panel.click_text("Run")
    kestil.wait_for_log("Backup Created: ")
    with zipfile.ZipFile(next(kestil.documents.glob("Backups/Docs_*.zip"))) as archive:
        assert (archive.comment, archive.read("letter.txt")) == (b"Kestil Backup Event", b"Dear")

    panel.click_text("New")
    panel.click_text("Program Execution")
    panel.click_text("Monthly")
    save = panel.find("Save Program").center
    x, y = panel.find("Browse", FORM).center
    panel.click(x, y)
    dialog = desktop.window("Open")
    dialog.find("Executable Files")
    dialog.take_keyboard()
    desktop.type(desktop.windows_path(program))
    desktop.key("Return")
    dialog.wait_closed()

    def saved_with(text):
        panel.click(*save)
        return text in (kestil.data / EVENTS_DAT).read_text()

    wait_until(lambda: saved_with('my tool.exe"'), "the chosen program in the field")
    panel.click(x - 80, y)
    desktop.type(' -x "a b"')
    panel.click(*save)
    panel.click_text("Run")
    assert wait_until(desktop.launches, "the program to start")[0].arguments == ["-x", "a b"]


def test_the_countdown_shows_on_the_clock_and_ends_with_an_alert(kestil):
    desktop, panel = kestil.desktop, open_events_tab(kestil)
    clock = desktop.window("Kestil Clock")
    for caption, height in ("Start", 90), ("Pause", 60), ("Resume", 90), ("Reset", 60):
        panel.click_text(caption, TIMER)
        wait_until(lambda: clock.client.height == height, f"the clock to follow {caption}")

    panel.click_text("5 m", TIMER)
    desktop.type("0\t1")
    panel.click_text("Start", TIMER)
    alert = desktop.window("Countdown Timer")
    alert.find("Time's up!")
    alert.click(190, 117)
    alert.wait_closed()
    panel.click_text("Test", TIMER)
    kestil.exit()


def test_the_clock_is_see_through_drags_and_hides(kestil):
    desktop = kestil.desktop

    def on_its_text(clock):
        def pixels():
            picture = clock.screenshot()
            # The date, which stands still.
            spots = ((x, y) for x in range(picture.width) for y in range(28))
            return [spot for spot in spots if picture.getpixel(spot) == CLOCK_TEXT]

        return clock.to_screen(*wait_until(pixels, "the clock's text")[0])

    kestil.start()
    clock = desktop.window("Kestil Clock")
    x, y = on_its_text(clock)
    assert clock.topmost and clock.outer == (1660, 30, 250, 60)
    assert clock.pixel(240, 50) == desktop.pixel(1500, 800)
    assert max(green for _, green, _ in clock.screenshot().getdata()) == CLOCK_TEXT[1], "a fringe"

    desktop.drag((x, y), (x - 500, y + 400))
    kestil.wait_for_store(lambda store: store["clock_pos"] == [1160, 430])
    kestil.exit()
    kestil.start()
    clock = desktop.window("Kestil Clock")
    desktop.double_click(*on_its_text(clock))
    clock.wait_closed()
    assert kestil.wait_for_store(lambda store: not store["show_clock"])["clock_pos"] == [1160, 430]


def test_a_clock_stored_off_every_monitor_opens_on_the_screen(kestil):
    for stored in [-1500, 30], [5000, 4000]:
        kestil.start({"auto_backup": False, "clock_pos": stored})
        clock = kestil.desktop.window("Kestil Clock")
        wait_until(lambda: clock.outer[:2] == (1660, 30), f"the clock from {stored} on the screen")
        kestil.wait_for_store(lambda store: store["clock_pos"] == [1660, 30])
        kestil.exit()
