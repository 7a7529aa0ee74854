"""Hostile surroundings: a DLL planted beside the exe, a folder named outside the ANSI code page,
a full or read-only save folder, the shell restarting its taskbar, the session ending."""
import contextlib
import os
import shutil
import subprocess
import unittest
from pathlib import Path

from quirtle_e2e import (BUILD_DIR, CANNOT_CREATE_BMP, SCREEN_HEIGHT, SCREEN_WIDTH, WINE_DIR,
                         WINE_RUN, Scenario, folder_names, probe, read_bmp, read_rgb,
                         settings_text, wait_for, wait_pictures, windows_path)

PLANTED_DWMAPI = BUILD_DIR / "tests" / "e2e" / "planted" / "dwmapi.dll"
# The probe built in the same tree as the planted DLL: a program of its own machine type, which
# can load it (the driving probe is always the 64-bit one).
SAME_MACHINE_PROBE = BUILD_DIR / "tests" / "e2e" / "quirtle_probe.exe"


@contextlib.contextmanager
def dll_overrides(overrides):
    """Wine programs started inside take these DLL overrides as well as the session's."""
    os.environ["QUIRTLE_EXTRA_DLLOVERRIDES"] = overrides
    try:
        yield
    finally:
        del os.environ["QUIRTLE_EXTRA_DLLOVERRIDES"]


class PlantedDll(Scenario):
    def test_a_dwmapi_beside_the_exe_is_never_loaded(self):
        shots = self.folder / "shots"
        exe = self.install_quirtle(settings_text(Save={"SavePath": windows_path(shots),
                                                       "PicFormat": 1}))
        planted = exe.parent / "dwmapi.dll"
        shutil.copy2(PLANTED_DWMAPI, planted)
        loaded = Path(str(planted) + ".loaded")
        # Wine is told to prefer a DLL found on the search path over its own, as Windows does
        # for any DLL that is not a known system DLL.
        with dll_overrides("dwmapi=n,b"):
            # The trap works: a program in that folder that loads dwmapi by name gets the planted
            # one.
            bait = exe.parent / "loader.exe"
            shutil.copy2(SAME_MACHINE_PROBE, bait)
            subprocess.run([str(WINE_RUN), str(WINE_DIR), str(bait), "load-library", "dwmapi.dll"],
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            self.assertTrue(loaded.exists(), "the planted DLL was not loaded by name")
            loaded.unlink()
            app = self.start_quirtle(exe)
        pattern = self.helper("pattern", 120, 90, 360, 240)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("alt+snapshot")  # the window capture asks dwmapi for the window's frame
        [picture] = wait_pictures(shots)
        left, top, right, bottom = pattern.info["rect"]
        self.assertEqual(read_bmp(picture)[:2], (right - left, bottom - top))
        self.assertTrue(app.running())
        self.assertFalse(loaded.exists(), "Quirtle loaded the planted dwmapi.dll")


class FolderOutsideTheCodePage(Scenario):
    def test_settings_are_read_and_pictures_saved_beside_the_exe(self):
        # Thai cannot be written in code page 936, the session's ANSI code page.
        folder = self.folder / "ภาพหน้าจอ"
        exe = self.install_quirtle(settings_text(Save={"PicFormat": 1}), folder=folder)
        self.app = self.start_quirtle(exe)
        self.keys("snapshot")
        [picture] = wait_pictures(folder)
        self.assertEqual(picture.suffix, ".bmp", "the settings file was not read")
        self.assertEqual(read_bmp(picture), self.screen_pixels("screen"))
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])


class SaveFolderOnASmallDisk(Scenario):
    """The save folder on a tmpfs of its own; the tests run as root, elsewhere they skip."""

    def test_full_disk_shows_the_error_leaves_no_file_and_the_next_capture_works(self):
        disk = self.small_disk("size=8m")
        filler = disk / "filler"
        for pic_format, extension in ((0, ".jpg"), (1, ".bmp"), (2, ".png")):
            with self.subTest(extension):
                app = self.start_saving(pic_format, save_path=disk)
                # Fill the disk to the last block.
                subprocess.run(["dd", "if=/dev/zero", f"of={filler}", "bs=64k"],
                               capture_output=True, timeout=60)
                self.keys("snapshot")
                # The guide's text for a picture that could not be written.
                self.assertEqual(self.error_box_text(), "Stream write error.")
                self.assertEqual(folder_names(disk), ["filler"], "a partial picture was left")
                self.assertTrue(app.running())
                filler.unlink()
                self.keys("snapshot")
                [picture] = wait_pictures(disk)
                self.assertEqual(folder_names(disk), [picture.name])
                self.assertEqual(picture.suffix, extension)
                self.assertEqual(read_rgb(picture)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
                self.wait_handled()
                self.assertEqual(self.message_boxes(app), [])
                app.end()
                # The next one is installed over this one's exe.
                wait_for(lambda: not app.windows(), what="Quirtle to end")
                picture.unlink()

    def test_read_only_folder_shows_the_error_and_works_once_writable(self):
        disk = self.small_disk("size=8m", "ro")
        self.start_saving(1, save_path=disk)
        self.keys("snapshot")
        self.assertRegex(self.error_box_text(), CANNOT_CREATE_BMP)
        self.assertEqual(folder_names(disk), [])
        subprocess.run(["mount", "-o", "remount,rw", str(disk)], check=True, timeout=30)
        self.keys("snapshot")
        [picture] = wait_pictures(disk)
        self.assertEqual(read_bmp(picture), self.screen_pixels("screen"))


class ShellEvents(Scenario):
    def taskbar_corner(self, name):
        """The right end of the taskbar, where the notification area grows leftwards, once it
        is drawn."""
        self.mouse_away()
        return self.settled_pixels(name, (SCREEN_WIDTH - 300, SCREEN_HEIGHT - 20, SCREEN_WIDTH,
                                          SCREEN_HEIGHT))

    def test_taskbar_created_leaves_one_icon_whose_menu_works(self):
        app = self.app = self.start_quirtle()
        before = self.taskbar_corner("before")
        probe("taskbar-created")
        self.wait_handled()  # Quirtle has added its icon anew, and the taskbar has drawn it
        self.assertEqual(self.taskbar_corner("after"), before, "the icon is not there just once")
        self.open_tray_menu(app)
        self.keys("a")
        box = self.wait_window(app, cls="#32770", title="关于")
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(app), what="the About box to close")

    def test_log_off_removes_the_icon_and_nothing_breaks(self):
        app = self.app = self.start_quirtle()
        answers = probe("end-session", app.windows_pid)
        ended = answers[-1]
        self.assertGreaterEqual(ended["windows"], 2)  # the hidden windows all get both messages
        self.assertTrue(ended["ended"], f"a window refused to end the session: {answers}")

        def tray_empty():
            _, _, pixels = self.tray_area_pixels()
            return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) <= 2
        wait_for(tray_empty, what="the tray icon to go")
        # Windows ends the process once its windows have answered; Quirtle may also end itself.
        if app.running():
            self.wait_handled()
            self.assertEqual(self.message_boxes(app), [])
        self.assertFalse([w for w in probe("windows") if "winedbg" in w["image"].lower()],
                         "something crashed")
        if not app.running():
            self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
