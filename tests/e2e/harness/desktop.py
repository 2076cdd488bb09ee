import os
import re
import shutil
import subprocess
from pathlib import Path
from typing import NamedTuple

from .rect import Rect
from .screen import Screen
from .waiting import wait_until
from .window import WindowState

ROOT = Path(__file__).resolve().parents[3]
BUILD = ROOT / "build"
NORMAL_DPI = 96
# Away from the screen edges, where the mouse would reveal a pad.
MOUSE_REST = 1500, 900
VK_PAUSE = 0x13
SHELL_FOLDERS = r"Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"


def built_program(name):
    """The Windows build of a program in tests/programs."""
    path = BUILD / "windows" / "tests" / "programs" / f"{name}.exe"
    assert path.exists(), f"{path} is missing: run scripts/build windows"
    return path


class Launch(NamedTuple):
    """One start of the recorder."""

    folder: str
    command_line: str
    arguments: list


class Process(NamedTuple):
    """What a process costs."""

    pid: int

    def cpu_seconds(self):
        fields = Path(f"/proc/{self.pid}/stat").read_text().rpartition(")")[2].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def threads(self):
        return len(list(Path(f"/proc/{self.pid}/task").iterdir()))

    def resident_bytes(self):
        pages = Path(f"/proc/{self.pid}/statm").read_text().split()[1]
        return int(pages) * os.sysconf("SC_PAGE_SIZE")

    def peak_resident_bytes(self):
        """The most that was ever resident, which a brief spike that was freed again still shows."""
        status = Path(f"/proc/{self.pid}/status").read_text()
        return int(re.search(r"^VmHWM:\s+(\d+) kB$", status, re.MULTILINE)[1]) * 1024


class Desktop(Screen):
    """A Windows desktop of its own: an X display and a throwaway Wine prefix."""

    kestil_program = BUILD / "windows" / "kestil.exe"

    def __init__(self):
        super().__init__("wine")
        self.drive_c = Path(self.environment["WINEPREFIX"]) / "drive_c"
        self.home = next(p for p in (self.drive_c / "users").iterdir() if p.name != "Public")
        self.recorder = self.drive_c / "recorder.exe"
        self.output_path = self.drive_c.parent / "output.txt"
        self.dpi = NORMAL_DPI
        self._home_folders = [path for path in self.home.rglob("*") if path.is_dir()]
        self._children = []
        for name in ("recorder.exe", "handler.exe"):
            shutil.copy(built_program("recorder"), self.drive_c / name)
        self._start_probe()

    def close(self):
        super().close()
        self._probe.communicate()
        for child in self._children:
            child.wait()

    def reset(self):
        """Ends the programs that were started, and empties the user's folders."""
        self.end_programs()
        self.set_dpi(NORMAL_DPI)
        shutil.rmtree(self.home)
        for folder in self._home_folders:
            folder.mkdir(parents=True, exist_ok=True)
        (self.drive_c / "recorded.txt").unlink(missing_ok=True)
        self.output_path.write_bytes(b"")
        self.set_documents(self.home / "Documents")
        self.move(*MOUSE_REST)

    @property
    def scale(self):
        return self.dpi / NORMAL_DPI

    def set_dpi(self, dpi):
        """Restarts the desktop when `dpi` is new, which ends its programs."""
        if dpi == self.dpi:
            return
        value = ["/v", "LogPixels", "/t", "REG_DWORD", "/d", dpi, "/f"]
        assert self.run("reg", "add", r"HKCU\Control Panel\Desktop", *value).wait() == 0
        for option in ("-k", "-w"):
            subprocess.run(["wineserver", option], env=self.environment, check=False)
        self._probe.communicate()
        self.dpi = dpi
        self._start_probe()

    def set_documents(self, folder):
        folder.mkdir(parents=True, exist_ok=True)
        self.ask("set", SHELL_FOLDERS, "Personal", self.windows_path(folder))

    def windows_path(self, path):
        """A Path as Windows programs name it. Text is taken to be such a name already."""
        if isinstance(path, str):
            return path
        if path.is_relative_to(self.drive_c):
            return "C:\\" + "\\".join(path.relative_to(self.drive_c).parts)
        return "Z:" + str(path.absolute()).replace("/", "\\")

    def run(self, program, *arguments, environment=None):
        """Starts a Windows program ("notepad", or a Path) and returns its Popen."""
        words = [self.windows_path(a) if isinstance(a, Path) else str(a) for a in arguments]
        with self.output_path.open("ab") as output:
            child = subprocess.Popen(
                ["wine", program, *words],
                env={**self.environment, **(environment or {})},
                cwd=self.drive_c,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=output,
            )
        self._children.append(child)
        return child

    def programs(self):
        """The file names of the running programs, without the system's own."""
        return list(self._started_processes().values())

    def end_programs(self):
        def all_ended():
            running = self._started_processes()
            for process in running:
                self.ask("end", process)
            return not running

        for child in self._children:
            child.kill()
            child.wait()
        self._children.clear()
        wait_until(all_ended, lambda: f"{self.programs()} to end")

    @property
    def wineserver(self):
        mark = f"WINEPREFIX={self.environment['WINEPREFIX']}\0".encode()
        for folder in Path("/proc").glob("[0-9]*"):
            try:
                is_server = (folder / "comm").read_text().startswith("wineserver")
                if is_server and mark in (folder / "environ").read_bytes():
                    return Process(int(folder.name))
            except OSError:
                continue
        raise AssertionError("wineserver is not running")

    def launches(self):
        """The starts of `recorder` and of its copies, oldest first."""
        path = self.drive_c / "recorded.txt"
        lines = path.read_bytes().split(b"\n")[:-1] if path.exists() else []
        records = (line.decode().split("\0") for line in lines)
        return [Launch(folder, line, arguments) for folder, line, *arguments in records]

    def opened(self):
        """The links, text files and folders that were opened with their default handler."""
        handled = (one for one in self.launches() if "C:\\handler.exe" in one.command_line)
        return [launch.arguments[0] for launch in handled]

    def wait_for_opened(self, target):
        name = self.windows_path(target)
        wait_until(lambda: name in self.opened(), lambda: f"{name} among {self.opened()}")

    def window_states(self):
        """The visible top-level windows by handle, front to back."""
        states = {}
        for record in self.ask("windows"):
            *numbers, title = record.split(" ", 11)
            handle, foreground, topmost, *sides = map(int, numbers)
            outer, client = Rect(*sides[:4]), Rect(*sides[4:])
            states[handle] = WindowState(title, outer, client, bool(topmost), bool(foreground))
        return states

    def type(self, text):
        if text.isascii():
            super().type(text)
            return
        # Wine ignores keys that the layout lacks, so such text is entered on the Windows side. It
        # would overtake keys and clicks that are still on their way, so an idle key goes first.
        with self.holding("Pause"):
            wait_until(lambda: self.ask("key", VK_PAUSE) == ["down"], "a window to take keys")
        self.ask("type", text.replace("\n", "\r"))

    def activate_window(self, handle):
        self.ask("activate", handle)

    # Without a window manager, X's keyboard focus does not always follow the window that Windows
    # has in front: when a window opens while its owner holds the focus, it can stay with the owner,
    # and typed keys are lost. So X is asked for its focus too, and told where it belongs.
    def has_keyboard(self, handle):
        return super().has_keyboard(handle) and self._x_focus() == self._x_window(handle)

    def give_keyboard(self, handle):
        if not super().has_keyboard(handle):
            self.activate_window(handle)
        self.xdotool("windowfocus", self._x_window(handle))

    def _x_window(self, handle):
        return int(self.ask("x window", handle)[0])

    def _x_focus(self):
        return int(self.xdotool("getwindowfocus"))

    def ask(self, *request):
        """One exchange with tests/programs/windows/probe.cpp."""
        self._probe.stdin.write("\0".join(map(str, request)).encode() + b"\n")
        self._probe.stdin.flush()
        status, *fields = self._probe.stdout.readline().decode().removesuffix("\n").split("\0")
        assert status == "ok", f"the probe could not do {request}"
        return fields

    def _start_probe(self):
        self._probe = subprocess.Popen(
            ["wine", built_program("probe")],
            env=self.environment,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
        )
        # The first look at the windows starts the desktop's own process.
        self.window_states()
        self._system_processes = set(self.ask("processes"))

    def _started_processes(self):
        started = (p.split(" ", 1) for p in self.ask("processes") if p not in self._system_processes)
        return {number: name for number, name in started if name != "rpcss.exe"}
