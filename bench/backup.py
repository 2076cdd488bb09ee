"""A backup's time and size beside `zip -r -6`, and its memory for a small and a huge file."""

import shutil
import subprocess
import tempfile
import time
from pathlib import Path

BACKUP = Path(__file__).resolve().parents[1] / "build" / "linux" / "tests" / "programs" / "backup"
RUNS = 5


def best_time(command, archive):
    times = []
    for _ in range(RUNS):
        archive.unlink(missing_ok=True)
        start = time.perf_counter()
        subprocess.run(command, cwd=archive.parent, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times), archive.stat().st_size


def peak_mebibytes(folder, size):
    source = folder / str(size)
    source.mkdir()
    with (source / "zeros").open("wb") as file:
        file.truncate(size)
    command = ["/usr/bin/time", "-f", "%M", BACKUP, folder / "zeros.zip", source]
    return int(subprocess.run(command, check=True, capture_output=True).stderr) / 1024


with tempfile.TemporaryDirectory() as name:
    folder = Path(name)
    headers = sorted(path for path in Path("/usr/include").rglob("*.h") if path.is_file())[:8000]
    for header in headers:
        copy = folder / "tree" / header.relative_to("/usr/include")
        copy.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(header, copy)

    archive = folder / "tree.zip"
    ours = best_time([BACKUP, archive, "tree"], archive)
    peer = best_time(["zip", "-q", "-r", "-6", archive, "tree"], archive)
    print(f"Backup of {len(headers)} source files: {ours[0]:.2f} s, {ours[1]} bytes")
    print(f"zip -r -6: {peer[0]:.2f} s, {peer[1]} bytes")
    print(f"  time {ours[0] / peer[0]:.2f} of zip's (at most 0.6)")
    print(f"  size {ours[1] / peer[1]:.3f} of zip's (at most 1.02)")

    small, huge = (peak_mebibytes(folder, size) for size in (5 << 20, 5 << 30))
    print(f"Peak memory: {small:.1f} MiB for 5 MiB, {huge:.1f} MiB for 5 GiB (within 2 MiB)")
