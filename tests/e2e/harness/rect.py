from typing import NamedTuple


class Rect(NamedTuple):
    x: int
    y: int
    width: int
    height: int

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def center(self):
        return self.x + self.width // 2, self.y + self.height // 2

    @property
    def corners(self):
        return self.x, self.y, self.right, self.bottom

    def moved(self, dx, dy):
        return self._replace(x=self.x + dx, y=self.y + dy)

    def contains(self, x, y):
        return self.x <= x < self.right and self.y <= y < self.bottom
