from harness import wait_until

EDITOR = (10, 125, 900, 200)


def test_a_formatted_note_looks_the_same_after_a_restart(kestil):
    panel = kestil.start()
    panel.find("Clear Formatting")
    keys = kestil.desktop
    panel.click(400, 400)
    keys.type("Zoë wrote this")
    keys.key("ctrl+shift+Left", "ctrl+b", "ctrl+x", "ctrl+z", "Home", "shift+ctrl+Right")
    panel.click_text("Normal")
    panel.click_text("Huge")
    keys.key("End")
    panel.click_text("Bar")
    panel.click_text("Rename Note")
    panel.find("Note name")
    keys.type("Diary")
    panel.click_text("OK")
    note = kestil.wait_for_store(lambda store: store["notebook"][0]["title"] == "Diary")["notebook"][0]
    assert note["text"].startswith("Zoë wrote this\n——")
    assert note["attrs"][:3] == [[4, 0, 0, 3], [6, 0, 0, 0], [4, 1, 0, 0]]

    def editor():
        x, y, width, height = EDITOR
        return kestil.panel.screenshot().crop((x, y, x + width, y + height))

    panel.wait_gone("Note name")
    before = editor()
    kestil.exit()
    kestil.start()
    wait_until(lambda: editor() == before, "the note to look as it did")


def test_an_edit_is_saved_without_an_exit_and_the_clipboard_works(kestil):
    panel = kestil.start()
    panel.find("Clear Formatting")
    panel.click(400, 400)
    kestil.desktop.type("one")
    kestil.desktop.key("Return", "ctrl+a", "ctrl+c", "ctrl+End", "ctrl+v")
    kestil.wait_for_store(lambda store: store["notebook"][0]["text"] == "one\none\n")
    kestil.kill()


def test_help_scrolls_and_can_be_replaced(kestil):
    panel = kestil.start()
    kestil.click_header("Help")
    panel.click_text("Hotkeys", (0, 50, 175, 300))
    panel.find("Hotkeys", (185, 50, 400, 40))

    panel.click_text("Edit Help Text")
    kestil.desktop.wait_for_opened(kestil.data / "help.md")
    kestil.write("help.md", "## My own section\nMy own words")
    panel.click_text("Reload")
    panel.find("My own words")


def test_each_note_keeps_its_caret_undo_and_formats(kestil):
    panel = kestil.start()
    panel.find("Clear Formatting")
    keys = kestil.desktop
    panel.click(400, 400)
    keys.type("secret")
    keys.key("ctrl+a", "Delete")
    panel.click_text("+")
    panel.find("Note 2")
    panel.click(400, 400)
    # The bold "a" goes in between the two, not at the end of the run.
    bold_between = [[1, 0, 0, 0], [1, 1, 0, 0], [1, 0, 0, 0]]
    keys.type("aa")
    keys.key("Home", "Right", "ctrl+b")
    keys.type("a")
    kestil.wait_for_store(lambda store: store["notebook"][1]["attrs"] == bold_between)

    panel.click_text("Note 1")
    panel.click_text("Note 2")
    panel.click_text("Bar")
    bar = kestil.wait_for_store(lambda store: "—" in store["notebook"][1]["text"])["notebook"][1]
    assert bar["text"].startswith("aa\n—") and bar["text"].endswith("—\na"), bar["text"]
    keys.key("ctrl+z")
    kestil.wait_for_store(lambda store: store["notebook"][1]["attrs"] == bold_between)

    panel.click_text("Note 1")
    panel.click_text("Delete Note")
    panel.click_text("OK")
    panel.wait_gone("OK")
    panel.click(400, 400)
    keys.key("ctrl+z")
    # Note 2 takes back its own typing, not the deleted note's.
    store = kestil.wait_for_store(lambda store: store["notebook"][0]["text"] == "aa")
    assert [note["title"] for note in store["notebook"]] == ["Note 2"]
