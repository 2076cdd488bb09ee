import random
import resource
import signal
import subprocess

from harness import BUILD

PROGRAMS = BUILD / "linux" / "tests" / "programs"


def run_with_room_for(size, *command, folder):
    """Every write beyond `size` bytes of a file fails, as on a disk that has filled up."""

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))

    return subprocess.run(command, cwd=folder, preexec_fn=limit, capture_output=True, text=True)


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
