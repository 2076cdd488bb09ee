import os
import random
import subprocess
import zipfile
from datetime import datetime, timedelta

import pytest
from harness import BUILD, built_program, wait_until

QUIET = {"show_clock": False, "auto_backup": False}
LINUX_BACKUP = BUILD / "linux" / "tests" / "programs" / "backup"
BROWSER = 20, 150, 390, 480
GIB = 1 << 30


def noise(size):
    return random.Random(size).randbytes(size)


def make_files(folder, files):
    for name, content in files.items():
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(content)


def make_sparse(path, size):
    path.parent.mkdir(parents=True, exist_ok=True)
    with path.open("wb") as file:
        file.truncate(size)


def write_profile(kestil, *folders, timestamp=False):
    lines = ["[Files]"]
    for index, folder in enumerate(folders):
        lines += [f"file{index}={kestil.desktop.windows_path(folder)}", f"type{index}=8"]
    lines += ["[Options]", "PromptBackupName=0", f"DateTimeinBackupName={int(timestamp)}"]
    kestil.write("Backup Profiles/Mine", "\r\n".join(lines))
    return kestil.documents / "Backups" / "Mine.zip"


def test_a_profile_made_in_the_tab_gives_an_exact_archive(kestil):
    desktop = kestil.desktop
    files = {
        "Project/B.bin": noise(700_000),
        "Project/a/" + "long" * 50 + "/" + "Zoë" * 30: b"deep",
        "Project/empty": b"",
        "alpha.txt": b"first " * 1000,
        "bravo.txt": b"left out",
        "charlie.txt": b"third",
    }
    make_files(kestil.desktop_folder, files)
    written = datetime(2020, 2, 29, 10, 15, 59).timestamp()
    os.utime(kestil.desktop_folder / "alpha.txt", (written, written))
    os.utime(kestil.desktop_folder / "charlie.txt", (0, 0))

    panel = kestil.start(QUIET)
    kestil.click_header("Backup")
    panel.click_text("New", panel.row_of("Backup Folder"))
    panel.find("Enter a name for this Backup Profile")
    desktop.type("Work")
    desktop.key("Return")
    panel.click_text("Project", BROWSER)
    with desktop.holding("Shift_L"):
        panel.click_text("charlie.txt", BROWSER)
    # Rows are 19 high.
    with desktop.holding("Control_L"):
        panel.click_text("-Back-", BROWSER, offset=(0, 3 * 19))
    panel.click_text("Add", panel.below("Files on Disk"))
    panel.click_text("Run")
    panel.find("Enter a name for this Backup")
    desktop.key("Return")
    panel.find("Backup Complete.")

    (archive,) = (kestil.documents / "Backups").iterdir()
    assert datetime.strptime(archive.name, "Work_%Y-%m-%d - %H.%M.%S.zip")
    subprocess.run(["unzip", "-tqq", archive], check=True)
    del files["bravo.txt"]
    with zipfile.ZipFile(archive) as packed:
        stored = [entry for entry in packed.infolist() if not entry.is_dir()]
        assert [entry.filename for entry in stored] == [list(files)[i] for i in (1, 0, 2, 3, 4)]
        assert {entry.filename: packed.read(entry) for entry in stored} == files
        assert [entry.date_time for entry in stored[3:]] == [
            (2020, 2, 29, 10, 15, 58),
            (1980, 1, 1, 0, 0, 0),
        ]
        assert packed.comment.startswith(b"Backup made by Kestil at: ")


def test_what_is_left_out_is_said(kestil):
    source = kestil.desktop_folder / "Source"
    make_files(source, {"fine": b"1", "held": b"2"})
    archive = write_profile(kestil, source, kestil.desktop_folder / "Gone")
    kestil.desktop.run(built_program("shell_helper"), "lock", source / "held")
    wait_until((source / "held.locked").exists, "the lock")

    panel = kestil.start(QUIET)
    kestil.click_header("Backup")
    panel.click_text("Run")
    panel.find("Backup Complete With Errors")
    assert r"Source\held: " in kestil.wait_for_log("An error occurred while processing the files")
    assert kestil.wait_for_log("Not found: ").endswith("Gone")
    assert zipfile.ZipFile(archive).namelist() == ["Source/", "Source/fine", "Source/held.locked"]


def test_runs_of_the_documents_folder_never_pack_earlier_archives(kestil):
    make_files(kestil.documents, {"Letters/noise": noise(200_000)})
    write_profile(kestil, kestil.documents, timestamp=True)
    backups = kestil.documents / "Backups"
    panel = kestil.start(QUIET)
    kestil.click_header("Backup")
    for count in range(1, 4):
        started = datetime.now().replace(microsecond=0)
        panel.click_text("Run")
        wait_until(lambda: len(list(backups.glob("Mine_*.zip"))) == count, "the archive")
        panel.find("Backup Complete.")
        # Names differ by the second, and the program reads the clock once a second.
        wait_until(lambda: datetime.now() > started + timedelta(seconds=2), "a later name")

    archives = sorted(backups.glob("Mine_*.zip"))
    sizes = [archive.stat().st_size for archive in archives]
    assert max(sizes) < 1.1 * min(sizes), sizes
    for archive in archives:
        names = zipfile.ZipFile(archive).namelist()
        assert "Documents/Letters/noise" in names
        assert not [name for name in names if name.startswith("Documents/Backups/")]


def test_a_run_that_stores_nothing_keeps_the_older_archive(kestil):
    archive = write_profile(kestil, kestil.desktop_folder / "Unplugged")
    make_files(archive.parent, {archive.name: noise(1000)})
    older = archive.read_bytes()
    panel = kestil.start(QUIET)
    kestil.click_header("Backup")
    panel.click_text("Run")
    panel.find("Backup Complete With Errors (check log).")
    assert kestil.wait_for_log("Not found: ").endswith("Unplugged")
    kept = kestil.wait_for_log("No file could be stored, so the older archive was kept: ")
    assert kept.endswith(r"Backups\Mine.zip")
    assert "Backup Created" not in kestil.log()
    assert archive.read_bytes() == older
    assert list(archive.parent.iterdir()) == [archive]


def test_a_name_that_would_open_another_file_is_said(kestil):
    # Windows drops a trailing dot, so "same." would be read as "same".
    source = kestil.desktop_folder / "Source"
    make_files(source, {"same": b"plain", "same.": b"dotted"})
    archive = write_profile(kestil, source)
    panel = kestil.start(QUIET)
    kestil.click_header("Backup")
    panel.click_text("Run")
    panel.find("Backup Complete With Errors (check log).")
    line = kestil.wait_for_log("An error occurred while processing the files: ")
    assert r"Source\same.: " in line
    with zipfile.ZipFile(archive) as packed:
        assert packed.namelist() == ["Source/", "Source/same"]
        assert packed.read("Source/same") == b"plain"


def test_an_exit_in_the_middle_leaves_the_older_archive(kestil):
    make_sparse(kestil.desktop_folder / "Source" / "huge", 200 * GIB)
    archive = write_profile(kestil, kestil.desktop_folder / "Source")
    make_files(archive.parent, {archive.name: b"older"})
    panel = kestil.start(QUIET)
    kestil.click_header("Backup")
    panel.click_text("Run")

    def status_line():
        return panel.screenshot().crop((0, 645, 920, 675))

    wait_until(archive.with_suffix(".zip.part").exists, "the run to begin")
    for _ in range(2):
        earlier = status_line()
        wait_until(lambda: status_line() != earlier, "the progress to move")
    kestil.exit()
    assert archive.read_bytes() == b"older"


def test_the_data_folder_is_backed_up_by_itself(kestil):
    folder = kestil.documents / "Backups" / "Kestil Data"
    make_files(folder, {"Kestil-data-20200101-000000.zip": b""})
    os.utime(next(folder.iterdir()), (1e9, 1e9))
    kestil.write("Plugins/p/node_modules/x", "")
    make_sparse(kestil.data / "large.mp3", (50 << 20) + 1)
    kestil.start({"show_clock": False, "auto_backup_keep": 1})

    assert kestil.wait_for_log("Data backup: ", timeout=60).endswith("KB), removed 1 old")
    (archive,) = folder.iterdir()
    assert zipfile.ZipFile(archive).namelist() == ["kestil.json"]


@pytest.mark.parametrize("case", ["large file", "large archive", "many entries"])
def test_zip64(tmp_path, case):
    source, archive = tmp_path / "source", tmp_path / "a.zip"
    if case == "large file":
        make_sparse(source / "zeros", 4 * GIB + 5)
        arguments, expected = [source], (2, 4 * GIB + 5)
    elif case == "large archive":
        make_files(source, {"noise": noise(300_000)})
        arguments, expected = [source / "noise", 4 * GIB + 5], (1, 300_000)
    else:
        make_files(source, {f"{n % 100}/{n}": b"x" for n in range(66_000)})
        arguments, expected = [source], (66_101, 66_000)

    subprocess.run([LINUX_BACKUP, archive, *map(str, arguments)], check=True)
    with zipfile.ZipFile(archive) as packed:
        entries = packed.infolist()
        assert (len(entries), sum(entry.file_size for entry in entries)) == expected
        assert packed.testzip() is None
