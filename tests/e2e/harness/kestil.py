import json
import re

from .desktop import NORMAL_DPI, Desktop, Process
from .waiting import TIMEOUT, wait_until

PANEL_TITLE = re.compile("^Kestil Control Panel")
HEADER_HEIGHT = 90


class Kestil:
    """The program with a fresh data folder, on `desktop` or on a Desktop of its own."""

    def __init__(self, desktop=None, program=None):
        self._owns_desktop = desktop is None
        self.desktop = desktop or Desktop()
        self.desktop.reset()
        self.program = program or self.desktop.kestil_program
        self.panel = None
        self._child = None
        self.documents = self.desktop.home / "Documents"
        self.desktop_folder = self.desktop.home / "Desktop"
        self.app_data = self.desktop.home / "AppData" / "Roaming"
        self.local_app_data = self.desktop.home / "AppData" / "Local"

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self._owns_desktop:
            self.desktop.close()
        else:
            self.desktop.end_programs()

    data = property(lambda self: self.documents / "Kestil")
    store_path = property(lambda self: self.data / "kestil.json")
    log_path = property(lambda self: self.data / "kestil-desk.log")
    running = property(lambda self: self._child is not None and self._child.poll() is None)
    process = property(lambda self: Process(self._child.pid))

    def rename_documents(self, name):
        """Makes a new folder of this name the user's Documents folder. Call it before `start`."""
        self.documents = self.desktop.home / name
        self.desktop.set_documents(self.documents)

    def write(self, name, content):
        """Writes text or bytes to a file in the data folder, and returns its path."""
        path = self.data / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content.encode() if isinstance(content, str) else content)
        return path

    def start(self, store=None, dpi=NORMAL_DPI, environment=None):
        """Starts the program and returns its Control Panel.

        `store` (a dict, or the file's text or bytes) replaces kestil.json.
        """
        assert self.program.exists(), f"{self.program} is missing: run scripts/build"
        assert not self.running, "the program is already running"
        if store is not None:
            self.write("kestil.json", json.dumps(store) if isinstance(store, dict) else store)
        self.desktop.set_dpi(dpi)
        self._child = self.desktop.run(self.program, environment=environment)

        def panels():
            assert self.running, f"the program ended with {self._child.returncode}:\n{self.log()}"
            return self.desktop.windows(PANEL_TITLE)

        self.panel = wait_until(panels, "the Control Panel")[0]
        return self.panel

    def click_header(self, caption):
        """Clicks a tab or a button in the Control Panel's header."""
        header = (0, 0, self.panel.client.width, round(HEADER_HEIGHT * self.desktop.scale))
        self.panel.click_text(caption, header)

    def exit(self):
        """Clicks Exit, which must be on the screen, and waits for a clean end."""
        self.click_header("Exit")
        self.wait_for_exit()

    def wait_for_exit(self):
        wait_until(lambda: not self.running, "the program to end")
        assert self._child.returncode == 0, f"the program ended with {self._child.returncode}"

    def kill(self):
        self._child.kill()
        self._child.wait()
        wait_until(lambda: not self.panel.exists, "the windows to go")

    def log(self):
        try:
            return self.log_path.read_text(encoding="utf-8", errors="replace")
        except FileNotFoundError:
            return ""

    def wait_for_log(self, text, count=1, timeout=TIMEOUT):
        """Waits until `count` lines hold `text`, and returns the last of them."""
        __tracebackhide__ = True

        def lines():
            return [line for line in self.log().splitlines() if text in line][count - 1 :]

        return wait_until(lines, lambda: f"{text!r} in the log:\n{self.log()[-2000:]}", timeout)[-1]

    def store(self):
        """The content of kestil.json, or None while there is none."""
        try:
            return json.loads(self.store_path.read_bytes())
        except FileNotFoundError:
            return None

    def wait_for_store(self, predicate, timeout=TIMEOUT):
        __tracebackhide__ = True

        def matching():
            store = self.store()
            return store if store is not None and predicate(store) else None

        return wait_until(matching, lambda: f"a change in kestil.json: {self.store()}", timeout)

    def save_evidence(self, folder):
        folder.mkdir(parents=True, exist_ok=True)
        self.desktop.screenshot().save(folder / "screen.png")
        for path in (self.log_path, self.store_path, self.desktop.output_path):
            if path.is_file():
                (folder / path.name).write_bytes(path.read_bytes())
