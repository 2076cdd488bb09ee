import errno
import os
import random
import resource
import signal
import subprocess

import pytest
from harness import BUILD, wait_until
from harness.desktop import built_program

PROGRAMS = BUILD / "linux" / "tests" / "programs"


def run_with_room_for(size, *command, folder):
    """Every write beyond `size` bytes of a file fails, as on a disk that has filled up."""

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))

    return subprocess.run(command, cwd=folder, preexec_fn=limit, capture_output=True, text=True)


QUIET = {"show_clock": False, "auto_backup": False}
SMALL_DISK_SIZE = "1m"


class SmallDisk:
    """A disk of its own over `folder`, which fills up when asked and frees its room again."""

    def __init__(self, folder):
        folder.mkdir(parents=True, exist_ok=True)
        command = ["mount", "-t", "tmpfs", "-o", f"size={SMALL_DISK_SIZE}", "tmpfs", folder]
        subprocess.run(command, check=True)
        self.folder = folder
        self.filler = folder / "filler"

    def fill(self):
        with self.filler.open("ab", buffering=0) as filler:
            try:
                while True:
                    filler.write(bytes(4096))
            except OSError as full:
                assert full.errno == errno.ENOSPC

    def make_room(self):
        self.filler.unlink()

    def close(self):
        # A program that failed to end may still hold files on it.
        subprocess.run(["umount", "--lazy", self.folder], check=True)


@pytest.fixture
def small_disk():
    if os.geteuid() != 0:
        pytest.skip("mounting a disk of its own needs root")
    disks = []
    yield lambda folder: disks.append(SmallDisk(folder)) or disks[-1]
    for disk in disks:
        disk.close()


def make_noise(folder):
    folder.mkdir()
    (folder / "noise").write_bytes(random.Random(1).randbytes(300_000))
    return folder


def test_a_write_that_fails_anywhere_leaves_the_old_files(tmp_path):
    source = make_noise(tmp_path / "source")
    subprocess.run([PROGRAMS / "rewriter", source, "a"], cwd=tmp_path, check=True)
    old = {path: path.read_bytes() for path in tmp_path.iterdir() if path.is_file()}
    assert len(old) == 4
    for size in random.Random(2).sample(range(300_000), 200):
        run = run_with_room_for(size, PROGRAMS / "rewriter", source, "b", folder=tmp_path)
        assert run.returncode == 4
        assert all(path.read_bytes() == content for path, content in old.items()), size


def test_a_failed_backup_says_why_and_leaves_no_part_file(tmp_path):
    source = make_noise(tmp_path / "source")
    (source / "loop").symlink_to(tmp_path)
    run = run_with_room_for(100_000, PROGRAMS / "backup", "./a.zip", source, folder=tmp_path)
    assert run.stdout.splitlines() == [
        f"Skipped link: {source}/loop",
        "Backup Error: File too large (os error 27)",
    ]
    assert list(tmp_path.iterdir()) == [source]


def type_a_note_and_exit_at_once(kestil):
    """Types before the note's own delayed save is due, as when the user leaves in a hurry."""
    panel = kestil.panel
    exit_button = panel.find("Exit", (0, 0, panel.client.width, 90)).center
    panel.click(400, 400)
    kestil.desktop.type("typed on a full disk")
    panel.click(*exit_button)
    alert = wait_until(lambda: kestil.desktop.windows("Kestil - Error"), "the alert")[0]
    alert.find("leaves without saving")
    assert kestil.running
    assert "typed on a full disk" not in kestil.store_path.read_text()
    return exit_button


def test_an_exit_that_cannot_save_stays_until_there_is_room(kestil, small_disk):
    disk = small_disk(kestil.data)
    kestil.start(store=QUIET)
    disk.fill()
    type_a_note_and_exit_at_once(kestil)
    disk.make_room()
    kestil.exit()
    assert kestil.store()["notebook"][0]["text"].startswith("typed on a full disk")


def test_the_second_exit_on_a_full_disk_leaves_without_saving(kestil, small_disk):
    disk = small_disk(kestil.data)
    kestil.start(store=QUIET)
    before = kestil.store_path.read_bytes()
    disk.fill()
    exit_button = type_a_note_and_exit_at_once(kestil)
    kestil.panel.click(*exit_button)
    kestil.wait_for_exit()
    assert kestil.store_path.read_bytes() == before


def test_a_backup_that_fills_the_disk_leaves_no_part_file_under_wine(kestil, small_disk, tmp_path):
    source = make_noise(tmp_path / "source")
    disk = small_disk(tmp_path / "disk")
    disk.fill()
    backup = kestil.desktop.run(built_program("backup"), disk.folder / "a.zip", source)
    assert backup.wait() == 1
    assert [path.name for path in disk.folder.iterdir()] == [disk.filler.name]


def test_an_exit_saves_a_reminder_that_could_not_be_saved(kestil, small_disk):
    disk = small_disk(kestil.data)
    panel = kestil.start(store=QUIET)
    kestil.click_header("Events")
    disk.fill()
    panel.click_right_of("Message", 80)
    kestil.desktop.type("Stretch")
    panel.click_text("Daily")
    panel.click_text("Save Reminder")
    alert = wait_until(lambda: kestil.desktop.windows("Kestil - Error"), "the alert")[0]
    alert.find("Error saving events")
    disk.make_room()
    kestil.exit()
    events = (kestil.data / "Backup Profiles" / "events.dat").read_bytes()
    assert b"\r\nmsg0=Stretch\r\n" in events
