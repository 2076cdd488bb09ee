import shutil

import pytest
from harness import built_program, wait_until

QUIET = {"start_hidden": True, "show_clock": False}
DOUBLE_TAP = "Control_L", "Control_L"


def item(name, cmdline=r"C:\recorder.exe", **keys):
    return {"name": name, "cmdline": cmdline, **keys}


def pad(name, items, x=200, **keys):
    return {"name": name, "items": items, "pos": [x, 100], "size": [420, 440], **keys}


def names(store, index):
    return [one["name"] for one in store["pads"][index]["items"]]


def wait_for_bottom(window, y):
    wait_until(lambda: window.outer.bottom == y, lambda: f"{window} to end at {y}")


def right_click_in_front(window, x, y):
    """Under Wine, a click that also takes the keyboard from another window now and then loses its
    release, and then no menu opens. So the window is brought to the front first."""
    window.activate()
    window.right_click(x, y)


def test_a_docked_pad_follows_the_mouse_and_leaves_the_keyboard_alone(kestil):
    desktop = kestil.desktop
    panel = kestil.start({**QUIET, "pads": [pad("Tools", [], 1050)]})
    tools = desktop.window("Tools")
    desktop.run("notepad")
    notepad = desktop.window("Untitled - Notepad")
    notepad.activate()
    wait_for_bottom(tools, 10)

    desktop.move(1700, 0)
    wait_for_bottom(tools, 28)
    desktop.double_click(1700, 0)
    wait_for_bottom(tools, 440)
    desktop.right_click(1100, 0)
    wait_for_bottom(tools, 28)
    desktop.move(1100, 15)
    wait_until(lambda: tools.pixel(100, 430) == (255, 255, 0), "a yellow strip")
    desktop.move(1500, 900)
    wait_for_bottom(tools, 10)

    notepad.activate()
    desktop.move(1700, 0)
    wait_for_bottom(tools, 28)
    assert notepad.foreground
    desktop.click(1100, 15)
    wait_for_bottom(tools, 440)
    desktop.right_click(0, 1000)
    wait_until(lambda: panel.outer.x == 0, "the Control Panel to come out")


def test_menus_dialogs_and_dragging_between_windows(kestil):
    desktop = kestil.desktop
    icons = [item("Zebra"), item("Apple", args="one"), item("Mango", args="two")]
    kestil.start({**QUIET, "pads": [pad("First", icons), pad("Second", [], 800, floating=True)]})
    first, second = desktop.window("First"), desktop.window("Second")
    wait_until(lambda: second.client[:2] == (800, 100), lambda: f"{second} to be placed")
    desktop.click(300, 7)
    wait_for_bottom(first, 440)

    desktop.drag(first.to_screen(40, 30), first.to_screen(150, 30))
    kestil.wait_for_store(lambda store: names(store, 0) == ["Apple", "Zebra", "Mango"])
    desktop.drag(first.to_screen(200, 30), second.to_screen(100, 100))
    kestil.wait_for_store(lambda store: names(store, 1) == ["Mango"])

    right_click_in_front(second, 40, 30)
    second.click_text("Edit")
    second.find("Arguments (optional)")
    desktop.type("Renamed")
    desktop.key("Tab", "Tab", "Tab", "m", "Return")
    edited = kestil.wait_for_store(lambda store: names(store, 1) == ["Renamed"])
    assert edited["pads"][1]["items"][0]["hotkey"] == ord("M")

    right_click_in_front(first, 200, 150)
    first.click_text("Toggle Pad Docking")
    wait_until(lambda: first.client == (200, 100, 420, 440), lambda: f"{first} to float")
    second.close()
    wait_for_bottom(second, 10)


def start_behind_notepad(kestil, pads, text):
    """Starts Kestil with its keyboard hook, then Notepad in front on a file of that text."""
    kestil.start({**QUIET, "pads": pads})
    kestil.wait_for_log("Keyboard hook: active")
    typed = kestil.write("typed.txt", text)
    kestil.desktop.run("notepad", typed)
    notepad = kestil.desktop.window("typed.txt - Notepad")
    notepad.activate()
    # Without a window manager, X's own focus does not always follow.
    notepad.click(400, 400)
    return typed, notepad


def test_hotkeys_reach_past_the_program_in_front(kestil):
    desktop = kestil.desktop
    icons = [item("Seven", args="seven", hotkey=ord("7")), item("Painter", args="paint")]
    typed, notepad = start_behind_notepad(kestil, [pad("Tools", icons)], "")

    desktop.key("a", *DOUBLE_TAP, "7", "b")
    kestil.wait_for_store(lambda store: store["pads"][0]["items"][0].get("launches") == 1)
    wait_until(desktop.launches, "the icon's program")
    notepad.activate()
    desktop.key(*DOUBLE_TAP, "space")
    quick = desktop.window("Kestil Quick Launch")
    desktop.key("n", "t", "r", "Return")
    quick.wait_closed()
    wait_until(lambda: len(desktop.launches()) == 2, "the chosen program")
    assert [launch.arguments for launch in desktop.launches()] == [["seven"], ["paint"]]

    wait_until(lambda: notepad.foreground, "Notepad to have the keyboard back")
    notepad.click(400, 400)
    desktop.key("c", "ctrl+s")
    wait_until(lambda: typed.read_text() == "abc", lambda: f"abc, not {typed.read_text()!r}")


def test_a_dropped_shortcut_becomes_an_icon_of_its_target(kestil):
    desktop = kestil.desktop
    link = kestil.desktop_folder / "Editor.lnk"
    target = desktop.windows_path(shutil.copy(kestil.program, kestil.desktop_folder / "a.exe"))
    helper = built_program("shell_helper")
    assert desktop.run(helper, "shortcut", link, target, r"C:\users", "/a é").wait() == 0
    kestil.start({**QUIET, "pads": [pad("Tools", [], floating=True)]})
    tools = desktop.window("Tools")
    wait_until(lambda: tools.client[:2] == (200, 100), lambda: f"{tools} to be placed")

    tools.drop_files(link)
    (icon,) = kestil.wait_for_store(lambda store: names(store, 0))["pads"][0]["items"]
    assert icon == item("Editor", target, directory=r"C:\users", args="/a é", hotkey=0)

    def shows_the_programs_blue():
        pixels = tools.screenshot().crop((24, 6, 56, 38)).getdata()
        return sum(blue > 150 and red < 50 for red, _, blue in pixels) > 200

    wait_until(shows_the_programs_blue, "the target's own icon")


@pytest.mark.parametrize("file_name", ["a&calc.txt", "50%x% ^(x)!.txt"])
def test_items_start_exactly_as_written(kestil, file_name):
    desktop = kestil.desktop
    folder = kestil.desktop_folder / "R&D folder"
    folder.mkdir()
    document = folder / file_name
    document.touch()
    program = shutil.copy(desktop.recorder, folder / "my tool.exe")
    program, document, folder = map(desktop.windows_path, (program, document, folder))
    # Wine's shell expands a variable that exists, however the target reaches it, so none is named.
    address = "https://example.com/?a=1&b=%20%|c^d"
    icons = [
        item("Program", program, directory=folder, args=' "x  y" & z '),
        item("Document", document, directory=folder, args="-n"),
        item("Address", address, args="-n"),
    ]
    kestil.start({**QUIET, "pads": [pad("Startup", icons)]})

    wait_until(lambda: len(desktop.launches()) == 3, lambda: f"three of {desktop.launches()}")
    assert (folder, f'"{program}" "x  y" & z') in [launch[:2] for launch in desktop.launches()]
    assert sorted(desktop.opened()) == sorted([document, address])


def test_ctrl_with_clicks_then_ctrl_c_copies_and_starts_nothing(kestil):
    desktop = kestil.desktop
    typed, notepad = start_behind_notepad(kestil, [pad("Tools", [])], "word")
    desktop.key("ctrl+a")
    # The title bar takes the clicks and leaves the selection alone.
    title_bar = notepad.outer.x + 200, (notepad.outer.y + notepad.client.y) // 2
    for _ in range(2):
        with desktop.holding("Control_L"):
            desktop.click(*title_bar)
    desktop.key("ctrl+c", "End", "ctrl+v", "ctrl+s")
    wait_until(lambda: typed.read_text() == "wordword", lambda: f"not {typed.read_text()!r}")
    assert "Hotkey" not in kestil.log()
    assert "cmd.exe" not in desktop.programs()

    desktop.key(*DOUBLE_TAP, "c")
    wait_until(lambda: "cmd.exe" in desktop.programs(), lambda: f"cmd.exe in {desktop.programs()}")


def test_the_pad_menus_toggle_sort_hide_and_open_them_all(kestil):
    desktop = kestil.desktop
    shortcut = kestil.documents / "Tool.lnk"
    shortcut.write_text("a shortcut")
    (kestil.desktop_folder / "Tool.lnk").write_text("another")
    icons = [item("Zebra"), item("apple"), item("Tool", desktop.windows_path(shortcut))]
    store = {"show_clock": False, "pads": [pad("First", icons), pad("Second", [], 800, floating=True)]}
    panel = kestil.start(store)
    first, second = desktop.window("First"), desktop.window("Second")
    wait_until(lambda: second.client[:2] == (800, 100), lambda: f"{second} to be placed")
    wait_until(lambda: panel.outer.x == 0, "the Control Panel to be out")
    desktop.click(300, 7)
    wait_for_bottom(first, 440)

    def pad_menu(window, *entries):
        right_click_in_front(window, 300, 300)
        for entry in entries:
            window.click_text(entry)

    pad_menu(first, "Toggle Control Panel")
    wait_until(lambda: panel.outer.x < 0, "the Control Panel to go")
    pad_menu(first, "Sort Icons", "A to Z")
    kestil.wait_for_store(lambda store: names(store, 0) == ["apple", "Tool", "Zebra"])

    right_click_in_front(first, 120, 45)
    first.click_text("Copy to Desktop")
    kestil.wait_for_log("another Tool.lnk is on the Desktop, so this one is Tool (2).lnk")
    assert (kestil.desktop_folder / "Tool (2).lnk").read_text() == "a shortcut"
    assert (kestil.desktop_folder / "Tool.lnk").read_text() == "another"

    pad_menu(first, "All Pads", "Close")
    wait_for_bottom(first, 10)
    pad_menu(second, "All Pads", "Open")
    wait_for_bottom(first, 440)
    pad_menu(second, "Hide Pad")
    wait_for_bottom(second, 10)
    kestil.wait_for_store(lambda store: not store["pads"][1]["floating"])

    pad_menu(first, "Quick Launch...")
    quick = desktop.window("Kestil Quick Launch")
    wait_until(lambda: quick.foreground, "Quick Launch to take the keyboard")
    desktop.type("zeb")
    quick.find("Zebra")


def test_an_alert_and_an_open_docked_pad_stay_in_front_of_the_docked_panel(kestil):
    """All three stay on top and overlap. Windows brings a window forward when it is clicked, and
    SDL when the pointer enters it."""
    desktop = kestil.desktop
    store = {"show_clock": False, "auto_backup": False, "pads": [pad("Tools", [item("Apple")], 600)]}
    panel = kestil.start(store)
    tools = desktop.window("Tools")
    kestil.click_header("Events")
    panel.click_text("Delete")
    alert = desktop.window("Kestil - Error")
    desktop.click(700, 5)
    wait_for_bottom(tools, 440)
    in_front = [alert, tools, panel]

    def stacked():
        order = list(desktop.window_states())
        return sorted(in_front, key=lambda window: order.index(window.handle))

    def wait_for_order():
        wait_until(lambda: stacked() == in_front, lambda: f"{in_front} to be front to back")

    desktop.click(300, 600)
    wait_until(lambda: panel.foreground, "the Control Panel to be in front")
    wait_for_order()

    # The pointer leaves the pad after its dialog for the panel, where a tab lights up under it.
    right_click_in_front(tools, 40, 30)
    tools.click_text("Edit")
    tools.click_text("OK")
    tools.wait_gone("Arguments (optional)")
    tab = panel.find("Settings")
    spot = tab.x - round(4 * desktop.scale), tab.center[1]
    resting = panel.pixel(*spot)
    x, y = panel.to_screen(*spot)
    # Under Wine a window that is brought forward under the pointer hears that the pointer left.
    desktop.move(x, y)
    desktop.move(x + 2, y)
    wait_until(lambda: panel.pixel(*spot) != resting, "the Settings tab to light up")
    wait_for_order()
    alert.click_text("OK")
    alert.wait_closed()


def test_a_drag_ends_with_its_release_when_auto_close_took_its_pad(kestil):
    desktop = kestil.desktop
    store = {**QUIET, "auto_close": True, "auto_close_secs": 2}
    store["pads"] = [pad("First", [item("Zebra")]), pad("Second", [item("Apple")], 800, floating=True)]
    kestil.start(store)
    first, second = desktop.window("First"), desktop.window("Second")
    wait_until(lambda: second.client[:2] == (800, 100), lambda: f"{second} to be placed")
    desktop.click(300, 7)
    wait_for_bottom(first, 440)

    start = first.to_screen(40, 30)
    desktop.move(*start)
    with desktop.holding("left"):
        desktop.move(start[0] + 30, start[1] + 30)
        desktop.move(700, 700)
        wait_for_bottom(first, 10)
    desktop.move(*second.to_screen(40, 45))

    def hovered():
        picture = second.screenshot()
        return picture if picture.getpixel((10, 80)) != (160, 160, 160) else None

    picture = wait_until(hovered, "the icon under the mouse to light up")
    marker = [x for x in range(70, 90) if picture.getpixel((x, 45)) == (0, 120, 215)]
    assert not marker, "the drag goes on after its release"
