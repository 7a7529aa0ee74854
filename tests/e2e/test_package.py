"""The downloads in dist/ (scripts/package.sh): what each zip holds, and that the 64-bit program
unpacked from its zip into a fresh folder starts, captures and exits under Wine."""
import calendar
import hashlib
import os
import struct
import subprocess
import unittest
import zipfile
from pathlib import Path

from quirtle_e2e import (QUIRTLE_EXE, SOURCE_DIR, Scenario, folder_names, psnr, read_rgb,
                         wait_pictures)

DIST = Path(os.environ.get("QUIRTLE_DIST_DIR", SOURCE_DIR / "dist"))
VERSION = "0.5"
BOM = b"\xef\xbb\xbf"
MACHINES = {"win64": 0x8664, "win32": 0x14C}  # IMAGE_FILE_MACHINE_AMD64, _I386


def zip_path(target):
    return DIST / f"Quirtle-{VERSION}-{target}.zip"


def pe_header(exe):
    """(machine, TimeDateStamp, symbol count, section names) from a PE file's headers."""
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    assert exe[pe:pe + 4] == b"PE\0\0"
    machine, sections, stamp, symbol_table, symbols, optional_size = struct.unpack_from(
        "<HHIIIH", exe, pe + 4)
    strings = symbol_table + 18 * symbols  # long section names live in the string table
    table = pe + 24 + optional_size
    names = []
    for i in range(sections):
        name = exe[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode("ascii")
        if name.startswith("/"):
            start = strings + int(name[1:])
            name = exe[start:exe.index(b"\0", start)].decode("ascii")
        names.append(name)
    return machine, stamp, symbols, names


def commit_time():
    result = subprocess.run(["git", "-C", str(SOURCE_DIR), "log", "-1", "--format=%ct"],
                            capture_output=True, text=True)
    return int(result.stdout) if result.returncode == 0 else None


def require_fresh_zips(test):
    for target in MACHINES:
        if not zip_path(target).exists():
            test.fail(f"{zip_path(target)} is missing: run scripts/package.sh after the build")
    if zip_path("win64").stat().st_mtime < QUIRTLE_EXE.stat().st_mtime:
        test.fail(f"{zip_path('win64')} is older than {QUIRTLE_EXE}: run scripts/package.sh")


class Contents(unittest.TestCase):
    """What the zips hold; no desktop needed."""

    def setUp(self):
        require_fresh_zips(self)

    def test_each_zip_holds_one_folder_with_the_exe_the_guide_and_the_licence(self):
        for target, machine in MACHINES.items():
            with self.subTest(target=target), zipfile.ZipFile(zip_path(target)) as archive:
                self.assertIsNone(archive.testzip())
                folder = f"Quirtle-{VERSION}-{target}/"
                self.assertEqual(archive.namelist(), [folder, folder + "Quirtle.exe",
                                                      folder + "README.txt",
                                                      folder + "LICENSE.txt"])
                exe = archive.read(folder + "Quirtle.exe")
                found_machine, stamp, symbols, sections = pe_header(exe)
                self.assertEqual(found_machine, machine)
                self.assertEqual(stamp, 0, "no link time in the PE header")
                self.assertEqual(symbols, 0, "stripped: no symbol table")
                self.assertIn(".text", sections)
                self.assertFalse([s for s in sections if s.startswith(".debug")], sections)

                guide = archive.read(folder + "README.txt")
                self.assertTrue(guide.startswith(BOM), "Notepad needs the byte-order mark")
                text = guide[len(BOM):].decode("utf-8")
                self.assertNotIn("\n", text.replace("\r\n", ""), "CRLF line ends only")
                self.assertLess(text.index("使用说明"), text.index("User guide"))
                self.assertLess(text.index("三种截图"), text.index("The three captures"))
                for must in ("PrintScreen", "Alt+PrintScreen", "Ctrl+Alt+X", "_2", "%filename%",
                             "isDefaultHotKey", "SavePath", "PicFormat", "Command", "Parameter",
                             "退出(&E)", "注册区域截图热键失败！", "Quirtle已有实例在运行了！"):
                    self.assertIn(must, text)
                self.assertEqual(guide[len(BOM):].replace(b"\r\n", b"\n"),
                                 (SOURCE_DIR / "docs" / "guide.md").read_bytes())

                licence = archive.read(folder + "LICENSE.txt").decode("ascii")
                self.assertTrue(licence.startswith("MIT License\r\n"))
                self.assertIn("the Quirtle authors", licence)

    def test_entry_times_are_the_commit_time(self):
        expected = commit_time()
        if expected is None:
            self.skipTest("not a git checkout")
        # DOS times have two-second steps (an odd second is rounded); package.sh stores UTC.
        for target in MACHINES:
            with self.subTest(target=target), zipfile.ZipFile(zip_path(target)) as archive:
                for info in archive.infolist():
                    self.assertLessEqual(abs(calendar.timegm(info.date_time) - expected), 1,
                                         (info.filename, info.date_time, expected))

    def test_checksums_list_both_zips(self):
        lines = (DIST / "SHA256SUMS").read_text().splitlines()
        expected = [f"{hashlib.sha256(zip_path(t).read_bytes()).hexdigest()}  {zip_path(t).name}"
                    for t in MACHINES]
        self.assertEqual(sorted(lines), sorted(expected))


class Packaged64BitProgram(Scenario):
    def setUp(self):
        super().setUp()
        require_fresh_zips(self)

    def test_unpacked_exe_captures_the_screen_beside_itself_and_exits(self):
        with zipfile.ZipFile(zip_path("win64")) as archive:
            archive.extractall(self.folder / "unpacked")
        folder = self.folder / "unpacked" / f"Quirtle-{VERSION}-win64"
        shipped = folder_names(folder)
        pattern = self.helper("pattern", 100, 80, 420, 300)
        app = self.start_quirtle(folder / "Quirtle.exe")
        self.keys("snapshot")
        [picture] = wait_pictures(folder)  # no settings file: pictures go beside the exe
        screen = self.screen_pixels("screen")
        self.assertTrue(picture.name.endswith(".jpg"), picture.name)
        decoded = read_rgb(picture)  # ImageMagick decodes JPEG with libjpeg
        self.assertEqual(decoded[:2], screen[:2])
        self.assertGreater(psnr(decoded[2], screen[2]), 30.0)
        self.assertTrue(pattern.running())

        self.open_tray_menu(app)
        self.keys("e")
        self.assertEqual(app.wait_exit(), 0)
        # It wrote the picture and nothing else.
        self.assertEqual(folder_names(folder), sorted(shipped + [picture.name]))


if __name__ == "__main__":
    unittest.main()
