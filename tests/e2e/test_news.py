"""Every test selects a feed on loopback before it shows the tab, so none asks an outside host."""

import gzip
import io
import socket
import ssl
import subprocess
import threading
import time
from email.utils import formatdate

import pytest
from harness import Site, page, trusted_tls, wait_until
from PIL import Image

FEED_LIMIT = 5 * 1024 * 1024
UNREAD, READ = (20, 50, 110), (110, 110, 110)
PICTURES = {"JPEG": (200, 30, 30), "WEBP": (30, 160, 30), "PNG": (30, 30, 200)}
HEADLINES = ["Harbour bridge opens", "Café über naïve Ελλάδα", "Comet passes tonight"]


def trickle(request):
    page(Content_Length=10_000)(request)
    while True:
        request.wfile.write(b" ")
        time.sleep(0.5)


@pytest.fixture
def site():
    with Site() as server:
        items = ""
        for hours, (headline, (kind, colour)) in enumerate(zip(HEADLINES, PICTURES.items()), 1):
            picture = io.BytesIO()
            Image.new("RGB", (800, 300), colour).save(picture, kind, progressive=True)
            server.pages[f"/{kind}"] = page(picture.getvalue())
            items += f"""<item><title>{headline}</title><link>{server.root}/story/{hours}</link>
                <pubDate>{formatdate(time.time() - hours * 3600)}</pubDate>
                <description>{"Some words on the matter. " * 20}</description>
                <enclosure url="{server.root}/{kind}"/></item>"""
        feed = f"<rss><channel><link>{server.root}/front</link>{items}</channel></rss>"
        server.pages["/feed"] = page(gzip.compress(feed.encode()), Content_Encoding="gzip")
        yield server


def store_with(address):
    return {"news_custom": [{"name": "Gazette", "url": address}], "news_selected": address}


def show_news(kestil, store=None):
    panel = kestil.start(store=store)
    kestil.click_header("News")
    return panel


def shows_colour(panel, colour, region=None, pixels=1, tolerance=0):
    picture = panel.screenshot().convert("RGB").crop(region and region.corners)
    counts = picture.getcolors(picture.width * picture.height)
    near = (n for n, seen in counts if max(abs(a - b) for a, b in zip(seen, colour)) <= tolerance)
    return sum(near) >= pixels


def wait_for_pictures(panel):
    for kind, colour in PICTURES.items():
        wait_until(lambda: shows_colour(panel, colour, pixels=7500, tolerance=5), f"the {kind}")


def test_a_story_stays_read_and_pictures_come_from_the_cache_after_a_restart(kestil, site):
    panel = show_news(kestil, store_with(f"{site.root}/feed"))
    panel.find("2 hours ago")
    wait_for_pictures(panel)
    panel.click_text("Home")
    kestil.desktop.wait_for_opened(f"{site.root}/front")
    panel.click_text("Filter stories")
    kestil.desktop.type("COMET")
    panel.wait_gone(HEADLINES[0])
    panel.click_text(HEADLINES[2])
    kestil.desktop.wait_for_opened(f"{site.root}/story/3")
    kestil.exit()

    site.asked.clear()
    panel = show_news(kestil)
    wait_for_pictures(panel)
    assert site.asked == ["/feed"]
    assert len(list((kestil.local_app_data / "Kestil" / "news").glob("*.img"))) == 3
    unread, read = panel.find(HEADLINES[0]), panel.find(HEADLINES[2])
    assert shows_colour(panel, UNREAD, unread)
    assert shows_colour(panel, READ, read) and not shows_colour(panel, UNREAD, read)


def test_a_feed_is_added_and_removed_and_exit_does_not_wait_for_a_download(kestil, site):
    site.pages["/slow"] = trickle
    panel = show_news(kestil, store_with(f"{site.root}/feed"))
    remove, exit_button = panel.find("Remove Feed").center, panel.find("Exit").center
    panel.click_text("Add Feed")
    panel.click_text("OK")
    panel.find("Give the feed a name")
    panel.click_text("Name", offset=(100, 30))
    kestil.desktop.type(f"Slow\t{site.root}/slow")
    panel.click_text("OK")
    kestil.wait_for_log("News: added feed Slow")
    wait_until(lambda: "/slow" in site.asked, "the new feed's download")

    # The running download keeps the built-in feed that is now selected from being loaded.
    # It lasts 25 seconds, so no time is spent here on reading the screen.
    panel.click(*remove)
    kestil.wait_for_log("News: removed feed Slow", timeout=10)
    panel.click(*exit_button)
    kestil.wait_for_exit()
    assert [feed["name"] for feed in kestil.store()["news_custom"]] == ["Gazette"]
    assert "interrupted" not in kestil.log() and "CBS" not in kestil.log()


def test_every_failure_is_told_and_keeps_the_old_stories(kestil, site, tmp_path):
    key = tmp_path / "key.pem"
    request = "req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1".split()
    subprocess.check_output(["openssl", *request, "-keyout", key, "-out", key], stderr=subprocess.STDOUT)
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(key)

    panel = show_news(kestil, store_with(f"{site.root}/feed"))
    panel.find(HEADLINES[0])
    reload = panel.find("Reload").center
    with Site(tls) as untrusted, socket.socket() as deaf:
        deaf.bind(("127.0.0.1", 0))
        failures = [
            (page(status=404), "The server answered with error 404."),
            (page(status=302, Location="/feed"), "Could not connect: too many redirects"),
            (
                page(status=302, Location=f"http://127.0.0.1:{deaf.getsockname()[1]}/"),
                "Could not connect: the server could not be reached",
            ),
            (page(status=302, Location=untrusted.root), "Could not connect: the server's cert"),
            (page(b"<rss>", Content_Length=100), "The download was interrupted: the connection"),
            (page(b" " * (FEED_LIMIT + 1)), "The download was larger than allowed."),
            (page(b"<!DOCTYPE html><p>Hello"), "This is not a feed I can read (it is a web page)."),
            (
                page(gzip.compress(b" " * 20 * FEED_LIMIT), Content_Encoding="gzip"),
                "The download was larger than allowed.",
            ),
        ]
        for count, (answer, text) in enumerate(failures, 1):
            site.pages["/feed"] = answer
            panel.click(*reload)
            assert text in kestil.wait_for_log("News: Gazette: ", count)
        assert untrusted.asked == []

    site.pages["/feed"] = trickle
    panel.click(*reload)
    panel.find("Loading")
    panel.click_text(HEADLINES[0])
    kestil.desktop.wait_for_opened(f"{site.root}/story/1")
    assert "took too long" not in kestil.log()
    kestil.wait_for_log("The download was interrupted: the server took too long", timeout=60)
    panel.find("the server took too long")
    panel.find(HEADLINES[2])


@pytest.fixture
def trusted(kestil, tmp_path):
    tls, key = trusted_tls(kestil.desktop, tmp_path)
    yield tls
    kestil.desktop.run("reg", "delete", key, "/f").wait()


def test_a_feed_over_https_loads_when_its_authority_is_trusted(kestil, site, trusted):
    with Site(trusted) as secure:
        secure.pages["/feed"] = site.pages["/feed"]
        panel = show_news(kestil, store_with(f"{secure.root}/feed"))
        kestil.wait_for_log("News: 3 stories from Gazette")
        panel.find(HEADLINES[0])
        wait_for_pictures(panel)
        assert secure.asked == ["/feed"]


HUGE_SIDE = 7000
HUGE_STORIES = 60
MOST_GROWTH = 150 * 1024 * 1024


class PeakMemory:
    """The most that a process held while this was open, read every few milliseconds."""

    def __init__(self, process):
        self.process = process
        self.peak = process.resident_bytes()
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._watch)

    def _watch(self):
        while not self._done.wait(0.005):
            self.peak = max(self.peak, self.process.resident_bytes())

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *_):
        self._done.set()
        self._thread.join()


def test_huge_pictures_are_refused_and_memory_stays_bounded(kestil, site):
    huge = io.BytesIO()
    Image.new("RGB", (HUGE_SIDE, HUGE_SIDE), (200, 30, 30)).save(huge, "PNG")
    items = ""
    for n in range(HUGE_STORIES):
        site.pages[f"/huge/{n}"] = page(huge.getvalue())
        picture = f"<enclosure url='{site.root}/huge/{n}'/>"
        items += f"<item><title>Huge story {n}</title>{picture}</item>"
    site.pages["/huge"] = page(f"<rss><channel>{items}</channel></rss>".encode())

    panel = kestil.start(store=store_with(f"{site.root}/huge"))
    before = kestil.process.resident_bytes()
    with PeakMemory(kestil.process) as memory:
        kestil.click_header("News")
        panel.find("Huge story 0")
        asked = lambda: sum(path.startswith("/huge/") for path in site.asked) == HUGE_STORIES
        wait_until(asked, "every picture to be asked for", timeout=120)
        panel.find(f"{HUGE_STORIES} stories, updated")
        growth = memory.peak - before
        assert growth <= MOST_GROWTH, f"{growth / 2**20:.0f} MB more than before the load"
    kestil.wait_for_log(f"the picture is too large ({HUGE_SIDE} x {HUGE_SIDE})", count=3)
