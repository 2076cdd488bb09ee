import contextlib
import os
import re
import shutil
import signal
import subprocess
import tempfile
from pathlib import Path

from .desktop import BUILD, MOUSE_REST, NORMAL_DPI
from .rect import Rect
from .screen import Screen
from .window import WindowState


class LinuxDesktop(Screen):
    """A display and a home folder for the Linux build. Windows have no frames and no levels."""

    kestil_program = BUILD / "linux" / "kestil"
    scale = 1.0

    def __init__(self):
        super().__init__()
        self._folder = Path(tempfile.mkdtemp(prefix="kestil-e2e-"))
        self._children = []
        self.home = self._folder / "home"
        self.output_path = self._folder / "output.txt"

        opener = self._folder / "xdg-open"
        opener.write_text('#!/bin/sh\nprintf "%s\\n" "$1" >>"$HOME/opened.txt"\n')
        opener.chmod(0o755)
        self.environment = {k: v for k, v in self.environment.items() if not k.startswith("XDG_")}
        self.environment.update(HOME=str(self.home), PATH=f"{self._folder}:/usr/bin:/bin")

    def close(self):
        self.end_programs()
        super().close()
        shutil.rmtree(self._folder)

    def reset(self):
        self.end_programs()
        shutil.rmtree(self.home, ignore_errors=True)
        for name in ("Documents", "Desktop"):
            (self.home / name).mkdir(parents=True)
        self.move(*MOUSE_REST)

    def set_dpi(self, dpi):
        assert dpi == NORMAL_DPI, "only the Windows desktop can be scaled"

    def run(self, program, *arguments, environment=None):
        with self.output_path.open("ab") as output:
            child = subprocess.Popen(
                [program, *arguments],
                env={**self.environment, **(environment or {})},
                cwd=self.home,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=output,
                start_new_session=True,
            )
        self._children.append(child)
        return child

    def end_programs(self):
        for child in self._children:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(child.pid, signal.SIGKILL)
            child.wait()
        self._children.clear()

    def opened(self):
        path = self.home / "opened.txt"
        return path.read_text().splitlines() if path.exists() else []

    def type(self, text):
        if text.isascii():
            super().type(text)
            return
        # Characters that the keyboard lacks never reach the program from xdotool, so they are
        # pasted.
        command = ["xclip", "-selection", "clipboard"]
        subprocess.run(command, input=text.encode(), env=self.environment, check=True)
        self.key("ctrl+v")

    def activate_window(self, handle):
        self.xdotool("windowraise", handle, "windowfocus", handle)

    def window_states(self):
        focus = self._query("getwindowfocus", "-f").strip()
        states = {}
        for handle in self._query("search", "--onlyvisible", "--name", ".").split():
            answer = self._query("getwindowname", handle, "getwindowgeometry", "--shell", handle)
            if sides := re.search(r"X=(.+)\nY=(.+)\nWIDTH=(.+)\nHEIGHT=(.+)", answer):
                title, rect = answer.partition("\n")[0], Rect(*map(int, sides.groups()))
                states[int(handle)] = WindowState(title, rect, rect, False, handle == focus)
        return states

    def _query(self, *arguments):
        # xdotool fails when there is no window, or when one has just closed.
        try:
            return self.xdotool(*arguments)
        except subprocess.CalledProcessError:
            return ""
