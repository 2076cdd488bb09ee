import re

import pytest
from harness import Desktop, Kestil, LinuxDesktop
from harness.desktop import ROOT


@pytest.fixture(scope="session")
def desktop():
    with Desktop() as shared:
        yield shared


@pytest.fixture
def kestil(desktop):
    with Kestil(desktop) as program:
        yield program


@pytest.fixture
def linux_kestil():
    with LinuxDesktop() as display, Kestil(display) as program:
        yield program


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    report = (yield).get_result()
    fixtures = getattr(item, "funcargs", {})
    program = fixtures.get("kestil") or fixtures.get("linux_kestil")
    if report.failed and program and call.when != "teardown":
        folder = ROOT / "build" / "e2e" / re.sub(r"[^\w.-]+", "_", f"{item.path.stem}-{item.name}")
        program.save_evidence(folder)
        report.sections.append(("screenshot and log", str(folder)))
