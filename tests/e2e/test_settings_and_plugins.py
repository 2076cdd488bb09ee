import json

from harness import BUILD, built_program, wait_until

QUIET = {"show_clock": False, "auto_backup": False, "panel_size": [920, 1000]}
EVERY_CONTROL = BUILD.parent / "tests" / "data" / "plugins" / "every_control.json"


def test_pads_are_made_filled_and_spread_from_the_settings_tab(kestil):
    desktop = kestil.desktop
    panel = kestil.start(QUIET)
    kestil.click_header("Settings")
    panel.click_right_of("New Pad:")
    desktop.type("Work")
    panel.click_text("Create Pad")
    work = desktop.window("Work")

    for count, text in enumerate((r"C:\windows\notepad.exe", "https://example.com/"), 1):
        panel.click_text("Data folder:", offset=(0, -36))
        desktop.type(text)
        desktop.key("Tab", "space")
        store = kestil.wait_for_store(lambda store: len(store["pads"][0]["items"]) == count)
    assert [item["name"] for item in store["pads"][0]["items"]] == ["notepad", text]

    panel.click_text("Refactor Pads")
    wait_until(lambda: work.outer.x == 10, lambda: f"{work} to move")
    panel.click_text("Normal")
    panel.click_text("Smaller")
    wait_until(lambda: panel.client.width == 736, lambda: f"{panel} to follow the font size")
    assert kestil.store()["small_font"] == 2


def test_a_plugin_is_ticked_worked_restarted_and_ended(kestil):
    desktop = kestil.desktop
    program = desktop.windows_path(built_program("plugin"))
    manifest = {"name": "Tester", "tab": "Trial", "command": "none", "windows": [program]}
    kestil.write("Plugins/test/plugin.json", json.dumps(manifest))
    messages = [
        json.loads(EVERY_CONTROL.read_text()),
        {"type": "log", "text": "Zoë is here"},
        {"type": "open", "target": "https://example.com/opened"},
        {"type": "notify", "text": "Knock", "seconds": 3},
    ]
    script = kestil.write("Plugins/test/script.txt", "\n".join(map(json.dumps, messages)) + "\n")

    panel = kestil.start(QUIET)
    kestil.click_header("Settings")
    panel.click_text("Tester", panel.below("Install Example Plugin"))
    desktop.window("Trial").wait_closed()
    desktop.wait_for_opened("https://example.com/opened")
    kestil.wait_for_log("[Trial] Zoë is here")
    script.write_text(json.dumps(messages[0]) + "\n")

    def wait_for_event(event, control, value=""):
        kestil.wait_for_log(f'[Trial] {{"event":"{event}","id":"{control}","type":"event"{value}}}')

    kestil.click_header("Trial")
    panel.click_text("Proceed", offset=(-200, 0))
    desktop.key("a", "Return")
    wait_for_event("submit", "name", ',"value":"a"')
    for caption in ("Proceed", "Shout", "Yellow", "Purple"):
        panel.click_text(caption)
    wait_for_event("click", "go")
    wait_for_event("change", "loud", ',"value":true')
    wait_for_event("change", "colour", ',"value":"Purple"')
    y = panel.find("Speed").center[1]
    desktop.drag(panel.to_screen(45, y), panel.to_screen(300, y))
    wait_for_event("change", "speed", ',"value":100.0')
    assert kestil.log().count('"id":"speed"') == 1

    panel.click_text("Finish")
    panel.click_text("Restart")
    kestil.wait_for_log("Plugin Loaded: Tester", count=2)
    kestil.click_header("Settings")
    panel.click_text("Rescan")
    kestil.wait_for_log("Plugin Loaded: Tester", count=3)
    kestil.exit()
    assert "plugin.exe" not in desktop.programs()


def test_an_exit_in_a_flood_is_clean(kestil):
    program = kestil.desktop.windows_path(built_program("plugin"))
    kestil.write("Plugins/p/plugin.json", json.dumps(["Flood", "", "", "", "", program, ["flood"]]))
    kestil.write("Plugins/p/script.txt", '{"type":"log","text":"more"}\n')
    kestil.start({**QUIET, "plugins_enabled": ["p"]})
    # A file grown too long is cut back to its newest 3000 lines, so this many stay once there.
    kestil.wait_for_log("[Flood] more", count=2_500)
    kestil.exit()
    assert "plugin.exe" not in kestil.desktop.programs()


def test_what_a_plugin_started_ends_with_it_and_leaves_no_thread(kestil):
    """The plugin is a script that starts a second program beside the first."""
    program = kestil.desktop.windows_path(built_program("plugin"))
    script = f'@echo off\r\nstart "" /b "{program}" sleep\r\n"{program}"\r\n'
    kestil.write("Plugins/p/run.bat", script)
    kestil.write("Plugins/p/plugin.json", json.dumps({"name": "Pair", "command": "./run.bat"}))
    kestil.write("Plugins/p/script.txt", '{"type":"log","text":"up"}\n')
    programs = kestil.desktop.programs

    def wait_for_a_pair(starts):
        kestil.wait_for_log("[Pair] up", count=starts)
        wait_until(lambda: programs().count("plugin.exe") == 2, lambda: f"two in {programs()}")

    panel = kestil.start({**QUIET, "plugins_enabled": ["p"]})
    wait_for_a_pair(1)
    threads = kestil.process.threads()
    kestil.click_header("Settings")
    for starts in range(2, 7):
        panel.click_text("Rescan")
        wait_for_a_pair(starts)
    wait_until(lambda: kestil.process.threads() <= threads, "the threads of earlier starts to end")
    kestil.exit()
    wait_until(lambda: not programs(), lambda: f"{programs()} to end at Exit")

    kestil.start()
    wait_for_a_pair(7)
    kestil.kill()
    wait_until(lambda: not programs(), lambda: f"{programs()} to end with us")


def test_a_plugin_that_sends_what_is_not_utf8_is_ended(kestil):
    program = kestil.desktop.windows_path(built_program("plugin"))
    manifest = {"name": "Latin", "command": "none", "windows": [program, ["deaf"]]}
    kestil.write("Plugins/p/plugin.json", json.dumps(manifest))
    kestil.write("Plugins/p/script.txt", b"caf\xe9\n")
    kestil.start({**QUIET, "plugins_enabled": ["p"]})
    kestil.wait_for_log("[Latin] sent a line that is not UTF-8; it was stopped.")
    programs = kestil.desktop.programs
    wait_until(lambda: "plugin.exe" not in programs(), lambda: f"{programs()} to end", timeout=1)


def test_the_example_plugin_runs_on_python(linux_kestil):
    kestil = linux_kestil
    panel = kestil.start(QUIET, environment={"PYTHONIOENCODING": "cp1252"})
    kestil.click_header("Settings")
    panel.click_text("Install Example Plugin")
    panel.click_text("Hello Python 1.0")
    kestil.wait_for_log("[Hello] Hello plugin started")

    kestil.click_header("Hello")
    panel.click_right_of("Your name:")
    kestil.desktop.type("Zoë")
    panel.click_text("Shout")
    panel.find("HELLO, ZOË!")
    panel.click_text("Clicked 0 times")
    panel.find("Clicked 1 times")
    panel.click_text("Reset")
    panel.find("Clicked 0 times")
    panel.click_text("Show a message")
    kestil.desktop.window("Hello plugin").find("Zoë pressed the button.")
