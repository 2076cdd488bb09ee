"""Kestil's memory after a hundred reloads of a feed whose sixty pictures are new every time."""

import io
import sys
import time

from harness import Kestil, Site, page, wait_until
from PIL import Image

RELOADS = 100
STORIES = 60
MOST_GROWTH_MB = 30
# A news photograph's proportions, so that each becomes a texture of 220 x 165.
PHOTO = io.BytesIO()
Image.effect_noise((640, 480), 60).convert("RGB").save(PHOTO, "JPEG")


class Pages(dict):
    """The feed names new picture addresses at every download; every picture is the same photo."""

    def __init__(self, root):
        super().__init__()
        self.root = root
        self.rounds = 0

    def feed(self, request):
        self.rounds += 1
        items = "".join(
            f"<item><title>Story {n}</title><link>{self.root}/story/{n}</link>"
            f"<enclosure url='{self.root}/picture/{self.rounds}/{n}'/></item>"
            for n in range(STORIES)
        )
        page(f"<rss><channel>{items}</channel></rss>".encode())(request)

    def __missing__(self, path):
        return self.feed if path == "/feed" else page(PHOTO.getvalue())


def settled_megabytes(process):
    """Once a second's worth of reads no longer differ by more than a megabyte."""
    while True:
        reads = []
        for _ in range(10):
            reads.append(process.resident_bytes() / 2**20)
            time.sleep(0.1)
        if max(reads) - min(reads) < 1:
            return reads[-1]


with Site() as site, Kestil() as kestil:
    site.pages = Pages(site.root)
    store = {"news_custom": [{"name": "Photos", "url": f"{site.root}/feed"}]}
    panel = kestil.start(store={**store, "news_selected": f"{site.root}/feed"})
    kestil.click_header("News")

    def load(number):
        kestil.wait_for_log(f"News: {STORIES} stories from Photos", count=number, timeout=60)
        prefix = f"/picture/{number}/"
        asked = lambda: sum(path.startswith(prefix) for path in site.asked) == STORIES
        wait_until(asked, f"the pictures of load {number}", timeout=60)

    load(1)
    first = settled_megabytes(kestil.process)
    reload = panel.find("Reload").center
    for number in range(2, RELOADS + 2):
        panel.click(*reload)
        load(number)
    last = settled_megabytes(kestil.process)
    kestil.exit()

print(f"News, memory after the first load: {first:.0f} MB")
print(f"  after {RELOADS} reloads with new pictures: {last:.0f} MB, {last - first:+.0f} MB "
      f"(at most {MOST_GROWTH_MB})")
sys.exit(last - first > MOST_GROWTH_MB)
