import re
import subprocess
import zipfile

from harness import BUILD, Kestil

WINDOWS_OWN = """advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt ole32 oleaut32 psapi
setupapi shcore shell32 shlwapi user32 version winhttp winmm ws2_32""".split()


def test_the_packaged_program_runs_alone(desktop, tmp_path):
    subprocess.run([BUILD.parent / "scripts" / "package"], check=True)
    zipfile.ZipFile(BUILD / "kestil.zip").extractall(tmp_path)
    program = tmp_path / "Kestil" / "kestil.exe"
    assert (program.parent / "white-noise.mp3").exists()
    assert program.stat().st_size <= 10_000_000
    headers = subprocess.check_output(["x86_64-w64-mingw32-objdump", "-p", program], text=True)
    imported = re.findall(r"dll name: (\w+)\.dll", headers.lower())
    assert imported and set(imported) <= set(WINDOWS_OWN)

    with Kestil(desktop, program) as kestil:
        kestil.start()
        kestil.exit()
