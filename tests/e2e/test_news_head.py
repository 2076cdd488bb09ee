"""A server's head past the bound fails the download, and the client stops reading it at once."""

import threading

import pytest
from harness import Site, wait_until
from test_news import PeakMemory, store_with, trusted  # noqa: F401 (trusted is a fixture)

HEAD_TOO_LARGE = "the server's headers were larger than allowed"
LINE = b"X-Padding: " + b"a" * 100 + b"\r\n"
FEED = b"<rss><channel><item><title>Harbour bridge opens</title></item></channel></rss>"
MOST_GROWTH = 50 * 1024 * 1024


def head_of(size):
    def answer(request):
        padding = LINE * (size // len(LINE))
        request.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n" % len(FEED))
        request.wfile.write(padding + b"\r\n" + FEED)

    return answer


class EndlessHead:
    """Sends header lines until the client goes away."""

    def __init__(self):
        self.dropped = threading.Event()

    def __call__(self, request):
        request.wfile.write(b"HTTP/1.1 200 OK\r\n")
        try:
            while True:
                request.wfile.write(LINE * 100)
        except OSError:  # A connection over TLS fails with an error of its own.
            self.dropped.set()


@pytest.mark.parametrize(
    ("size", "outcome"),
    [(60 * 1024, "News: 1 stories from Gazette"), (100 * 1024, HEAD_TOO_LARGE)],
)
def test_a_head_is_read_up_to_the_bound(kestil, size, outcome):
    with Site() as site:
        site.pages["/feed"] = head_of(size)
        kestil.start(store=store_with(f"{site.root}/feed"))
        kestil.click_header("News")
        kestil.wait_for_log(outcome)


# WinHTTP speaks to a server of another name than 127.0.0.1 as to a proxy, and then names the whole
# address in the request line.
@pytest.mark.parametrize(("secure", "host"), [(False, "127.0.0.1"), (True, "127.0.0.1"), (False, "localhost")])
def test_an_endless_head_fails_at_once_and_costs_no_memory(kestil, request, secure, host):
    endless = EndlessHead()
    with Site(request.getfixturevalue("trusted") if secure else None) as site:
        address = f"{'https' if secure else 'http'}://{host}:{site.server_port}/feed"
        site.pages["/feed" if host == "127.0.0.1" else address] = endless
        kestil.start(store=store_with(address))
        before = kestil.process.resident_bytes()
        with PeakMemory(kestil.process) as memory:
            kestil.click_header("News")
            kestil.wait_for_log(HEAD_TOO_LARGE)
            wait_until(endless.dropped.is_set, "the client to stop reading the head")
        growth = memory.peak - before
        assert growth <= MOST_GROWTH, f"{growth / 2**20:.0f} MB more than before the download"
