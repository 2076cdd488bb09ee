import time

TIMEOUT = 30.0
POLL_SECONDS = 0.03


def wait_until(condition, message, timeout=TIMEOUT):
    """Returns the first true value of `condition()`.

    `message` says what is waited for. It may be a function, which is called only on failure.
    """
    __tracebackhide__ = True
    deadline = time.monotonic() + timeout
    while True:
        last_try = time.monotonic() > deadline
        if value := condition():
            return value
        if last_try:
            what = message() if callable(message) else message
            raise AssertionError(f"waited {timeout:g} s for {what}")
        time.sleep(POLL_SECONDS)
