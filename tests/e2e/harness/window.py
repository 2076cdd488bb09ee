import itertools
from typing import NamedTuple

from . import ocr
from .rect import Rect
from .waiting import TIMEOUT, wait_until


class WindowState(NamedTuple):
    title: str
    outer: Rect
    client: Rect
    topmost: bool
    foreground: bool


class Window:
    """A top-level window. Its properties are read anew each time.

    `outer` and `client` are in screen pixels. Every other position is in pixels from the client
    area's top-left corner. A `region` is a Rect or (x, y, width, height).
    """

    def __init__(self, desktop, handle):
        self.desktop = desktop
        self.handle = handle

    def __eq__(self, other):
        return isinstance(other, Window) and self.handle == other.handle

    def __repr__(self):
        return f"<Window {self.desktop.window_states().get(self.handle, 'closed')}>"

    @property
    def _state(self):
        state = self.desktop.window_states().get(self.handle)
        assert state, "the window is closed"
        return state

    exists = property(lambda self: self.handle in self.desktop.window_states())
    title = property(lambda self: self._state.title)
    outer = property(lambda self: self._state.outer)
    client = property(lambda self: self._state.client)
    topmost = property(lambda self: self._state.topmost)
    foreground = property(lambda self: self._state.foreground)

    def activate(self):
        self.desktop.activate_window(self.handle)
        wait_until(lambda: self.foreground, lambda: f"{self} to be in front")

    def take_keyboard(self):
        """Waits until the keys typed next reach this window, and puts it in front meanwhile."""

        def has_it():
            if self.desktop.has_keyboard(self.handle):
                return True
            self.desktop.give_keyboard(self.handle)
            return False

        wait_until(has_it, lambda: f"{self} to have the keyboard")

    def close(self):
        self.desktop.ask("close", self.handle)

    def wait_closed(self, timeout=TIMEOUT):
        wait_until(lambda: not self.exists, lambda: f"{self} to close", timeout)

    def to_screen(self, x, y):
        client = self.client
        return client.x + x, client.y + y

    def screenshot(self):
        """The client area as the screen shows it; black where it is off the screen."""
        return self.desktop.screenshot().crop(self.client.corners)

    def pixel(self, x, y):
        return self.desktop.pixel(*self.to_screen(x, y))

    def move(self, x, y):
        self.desktop.move(*self.to_screen(x, y))

    def click(self, x, y, button="left", count=1):
        self.desktop.click(*self.to_screen(x, y), button, count)

    def double_click(self, x, y):
        self.click(x, y, count=2)

    def right_click(self, x, y):
        self.click(x, y, "right")

    def wheel(self, x, y, notches):
        self.desktop.wheel(*self.to_screen(x, y), notches)

    def drop_files(self, *paths, at=None):
        client = self.client
        x, y = at or (client.width // 2, client.height // 2)
        self.move(x, y)
        self.desktop.ask("drop", self.handle, x, y, *map(self.desktop.windows_path, paths))

    def texts(self, region=None):
        """Every phrase that can be read now."""
        return ocr.read_text(_cropped(self.screenshot(), region), self.desktop.scale)

    def shows(self, text, region=None):
        """Whether `text` can be read now."""
        return self._locate(self.screenshot(), text, region, 0) is not None

    def find(self, text, region=None, index=0, timeout=TIMEOUT):
        """Waits for `text` to show and stand still, and returns its Rect.

        Case and punctuation are ignored. `index` counts whole captions from the top, and after
        them the places where `text` is a part of a longer line.
        """
        __tracebackhide__ = True

        def standing_still():
            client, picture = self.client, self.screenshot()
            box = self._locate(picture, text, region, index)
            if box and self.client == client:
                before, after = _cropped(picture, box), _cropped(self.screenshot(), box)
                return box if before == after or self.shows(text, _around(box)) else None
            return None

        return wait_until(
            standing_still, lambda: f"{text!r} in {self}, which shows {self.texts(region)}", timeout
        )

    def wait_gone(self, text, region=None, timeout=TIMEOUT):
        wait_until(lambda: not self.shows(text, region), f"{text!r} to disappear", timeout)

    def click_text(self, text, region=None, index=0, button="left", count=1, offset=(0, 0)):
        __tracebackhide__ = True
        x, y = self.find(text, region, index).center
        self.click(x + offset[0], y + offset[1], button, count)

    def click_right_of(self, label, distance=40, region=None, index=0):
        """Clicks `distance` points after the end of `label`, where its field is."""
        box = self.find(label, region, index)
        self.click(box.right + round(distance * self.desktop.scale), box.center[1])

    def row_of(self, label, region=None, index=0):
        """The region of the whole line that holds `label`."""
        return _around(self.find(label, region, index))._replace(x=0, width=self.client.width)

    def below(self, label, region=None, index=0):
        """The region under the line that holds `label`."""
        top, client = self.find(label, region, index).bottom, self.client
        return Rect(0, top, client.width, client.height - top)

    def _locate(self, picture, text, region, index):
        boxes = ocr.find_text(_cropped(picture, region), text, self.desktop.scale)
        box = next(itertools.islice(boxes, index, None), None)
        return box.moved(*region[:2]) if box and region else box


def _cropped(picture, region):
    return picture.crop(Rect(*region).corners) if region else picture


def _around(box, margin=10):
    return Rect(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin)
