import re
import time

from harness import wait_until

STAMP = r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d[AP]M  "


def test_first_start_docks_the_panel_and_exit_saves(kestil):
    kestil.rename_documents("Dokumente für Zoë")
    panel = kestil.start()
    wait_until(lambda: panel.outer == (0, 40, 920, 690), lambda: f"a docked {panel}")
    assert panel.topmost
    wait_until(lambda: panel.pixel(900, 5) == (212, 212, 212), "the first frame to be whole")
    kestil.exit()

    lines = kestil.log().splitlines()
    assert re.fullmatch(STAMP + r"=+Welcome to Kestil \(\w+\) version 202612170950 =+", lines[0])
    assert re.fullmatch(STAMP + r"Loaded 0 pads with 0 items from .*Zoë\\Kestil\\kestil.json", lines[1])
    assert re.fullmatch(STAMP + "Kestil Shutdown", lines[-1])
    assert kestil.store()["notebook"] == [{"title": "Note 1", "text": "", "attrs": []}]


def test_floating_panel_comes_back_where_it_was_left(kestil):
    panel = kestil.start()
    kestil.click_header("Undock")
    wait_until(lambda: panel.client[:2] == (60, 40) and not panel.topmost, "the panel to float")
    kestil.wait_for_store(lambda store: store["panel_pos"] == [60, 40])
    kestil.desktop.drag((500, 30), (700, 230))
    left_at = kestil.wait_for_store(lambda store: store["panel_pos"][1] > 200)["panel_pos"]
    kestil.exit()

    panel = kestil.start()
    wait_until(lambda: panel.client == (*left_at, 920, 690), lambda: f"{panel} at {left_at}")
    kestil.click_header("Dock")
    wait_until(lambda: panel.outer == (0, left_at[1], 920, 690), lambda: f"a docked {panel}")
    kestil.click_header("Hide")
    wait_until(lambda: panel.outer.x == -910, "the panel to hide")
    wait_until(lambda: panel.pixel(914, 300) == (105, 105, 105), "its strip to show")
    kestil.desktop.key("Control_L", "Control_L", "Shift_L")
    panel.find("Undock")


def test_logging_off_saves_as_exit_does(kestil):
    panel = kestil.start()
    panel.find("Note 1")
    kestil.desktop.ask("log off", panel.handle)
    kestil.wait_for_exit()
    assert kestil.log().endswith("Kestil Shutdown\n")
    assert kestil.store()["notebook"]


def test_damaged_settings_are_reported_and_left_alone(kestil):
    damaged = b'{"pads": [1,]}'
    panel = kestil.start(store=damaged)
    kestil.wait_for_log(
        "LoadConfig File I/O Error: invalid type: integer `1`, expected struct Pad at line 1"
    )
    panel.find("Changes will not be saved")
    kestil.exit()
    assert kestil.store_path.read_bytes() == damaged


def test_old_settings_are_copied_once(kestil):
    old = kestil.app_data / "Kestil" / "kestil.json"
    old.parent.mkdir(parents=True)
    old.write_text('{"auto_close_secs": 15}')
    for _ in range(2):
        kestil.start()
        kestil.exit()
    assert kestil.log().count("Settings copied from") == 1
    assert kestil.store()["auto_close_secs"] == 15


def test_log_scrolls_and_its_links_open(kestil):
    filler = "".join(f"line {n}\n" for n in range(100))
    kestil.write("kestil-desk.log", "first https://example.com/page\n" + filler)
    panel = kestil.start()
    kestil.click_header("Log")
    panel.find("pads with 0 items")
    panel.wheel(400, 300, -30)
    panel.click_text("https://example.com/page")
    kestil.desktop.wait_for_opened("https://example.com/page")


def test_notes_whose_formats_claim_millions_of_characters_load_in_little_memory(kestil):
    def memory_once_shown(start):
        kestil.wait_for_log("Loaded 0 pads", count=start)
        kestil.panel.find("Clear Formatting")
        return kestil.process.peak_resident_bytes()

    kestil.start()
    usual = memory_once_shown(1)
    kestil.exit()
    claims = [[10_000_000, 1, 0, 0], [10_000_000, 2, 0, 0]]
    notes = [{"title": f"Note {n}", "text": "abc", "attrs": claims} for n in range(200)]
    kestil.start(store={"notebook": notes})
    memory = memory_once_shown(2)
    assert memory < usual + 20e6, f"{memory / 1e6:.0f} MB against {usual / 1e6:.0f} MB"
    kestil.exit()
    assert kestil.store()["notebook"][0]["attrs"] == [[3, 1, 0, 0]]


def test_a_second_start_shows_the_running_panel_and_ends(kestil):
    panel = kestil.start()
    panel.find("Clear Formatting")
    panel.click(400, 400)
    kestil.desktop.type("typed in the first")
    kestil.click_header("Hide")
    wait_until(lambda: panel.outer.x == -910, "the panel to hide")

    started = time.monotonic()
    second = kestil.desktop.run(kestil.program)
    wait_until(lambda: second.poll() is not None, "the second process to end")
    assert time.monotonic() - started < 2
    assert second.returncode == 0
    wait_until(lambda: panel.outer.x == 0, "the first one's panel to come out")
    kestil.exit()
    assert kestil.store()["notebook"][0]["text"] == "typed in the first"


def test_frames_go_on_while_the_title_bar_is_held(kestil):
    kestil.start(store={"panel_floating": True, "panel_pos": [60, 40]})
    clock = kestil.desktop.window("Kestil Clock")
    kestil.panel.find("Clear Formatting")
    desktop = kestil.desktop
    desktop.move(500, 30)
    with desktop.holding("left"):
        for step in range(1, 9):
            desktop.move(500 + 5 * step, 30 + 5 * step)
        wait_until(lambda: kestil.panel.client[:2] == (100, 80), "the panel to follow the mouse")
        held = clock.screenshot()
        wait_until(lambda: clock.screenshot() != held, "the clock's seconds to move", timeout=3)
