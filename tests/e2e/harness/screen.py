import contextlib
import os
import re
import subprocess
from pathlib import Path

from PIL import ImageGrab

from .waiting import TIMEOUT, wait_until
from .window import Window

BUTTONS = {"left": 1, "middle": 2, "right": 3}
# The pace of a quick hand. Screen-edge gestures and hotkeys are polled once a frame (40 ms), so a
# press lasts a little longer than that.
PRESS_SECONDS = 0.06
DRAG_STEPS = 8


class Screen:
    """An X display of its own, with its mouse, keyboard and picture. Keys have xdotool's names.

    A subclass runs the programs, and tells of their windows through `window_states()`.
    """

    def __init__(self, *sandbox_arguments):
        self._sandbox = subprocess.Popen(
            [Path(__file__).with_name("sandbox.sh"), *sandbox_arguments],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
            start_new_session=True,
        )
        settings = self._sandbox.stdout.readline().strip()
        assert settings, "the display or the Wine prefix could not be set up"
        own = dict(setting.split("=", 1) for setting in settings.split("\t"))
        # Drawing without extra threads leaves the other cores to the other tests.
        self.environment = {**os.environ, **own, "LC_ALL": "C.UTF-8", "LP_NUM_THREADS": "0"}
        self.environment.pop("WAYLAND_DISPLAY", None)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self._sandbox.communicate()

    def titles(self):
        return [state.title for state in self.window_states().values()]

    def windows(self, title):
        """The windows with exactly this title, or whose title a compiled pattern is found in."""
        matches = title.search if isinstance(title, re.Pattern) else title.__eq__
        states = self.window_states().items()
        return [Window(self, handle) for handle, state in states if matches(state.title)]

    def window(self, title, timeout=TIMEOUT):
        """Waits for one of `windows(title)`."""
        return wait_until(
            lambda: self.windows(title), lambda: f"window {title!r} among {self.titles()}", timeout
        )[0]

    def foreground(self):
        states = self.window_states().items()
        return next((Window(self, handle) for handle, state in states if state.foreground), None)

    def has_keyboard(self, handle):
        """Whether the keys typed next reach this window."""
        state = self.window_states().get(handle)
        return bool(state and state.foreground)

    def give_keyboard(self, handle):
        self.activate_window(handle)

    def xdotool(self, *arguments):
        command = ["xdotool", *map(str, arguments)]
        return subprocess.check_output(command, env=self.environment, text=True)

    def screenshot(self):
        return ImageGrab.grab(xdisplay=self.environment["DISPLAY"])

    def pixel(self, x, y):
        return self.screenshot().getpixel((x, y))

    def move(self, x, y):
        self.xdotool("mousemove", x, y, "sleep", PRESS_SECONDS)

    def click(self, x, y, button="left", count=1):
        number = BUTTONS[button]
        press = ["mousedown", number, "sleep", PRESS_SECONDS, "mouseup", number]
        self.move(x, y)
        self.xdotool(*[*press, "sleep", PRESS_SECONDS] * count)

    def double_click(self, x, y):
        self.click(x, y, count=2)

    def right_click(self, x, y):
        self.click(x, y, "right")

    def wheel(self, x, y, notches):
        """Positive `notches` scroll down."""
        self.move(x, y)
        self.xdotool("click", "--repeat", abs(notches), "--delay", 20, 5 if notches > 0 else 4)

    def drag(self, start, end, button="left"):
        self.move(*start)
        with self.holding(button):
            for step in range(1, DRAG_STEPS + 1):
                self.move(*(a + (b - a) * step // DRAG_STEPS for a, b in zip(start, end)))

    @contextlib.contextmanager
    def holding(self, name):
        """Holds a mouse button ("left") or a key ("Shift_L") down."""
        device, what = ("mouse", BUTTONS[name]) if name in BUTTONS else ("key", name)
        self.xdotool(f"{device}down", what, "sleep", PRESS_SECONDS)
        try:
            yield
        finally:
            self.xdotool(f"{device}up", what, "sleep", PRESS_SECONDS)

    def key(self, *keys):
        """Presses keys in turn: key("ctrl+a", "Delete"), key("Control_L", "Control_L", "space")."""
        pause = ["sleep", PRESS_SECONDS]
        presses = (["keydown", key, *pause, "keyup", key, *pause] for key in keys)
        self.xdotool(*(word for press in presses for word in press))

    def type(self, text):
        self.xdotool("type", "--", text)
