"""Settings as users write them by hand, and the failures Quirtle reports or passes over: hotkey
texts in the forms the guide allows, a post-save command that cannot start, the active-window
hotkey held by another program, and a read-only settings file."""
import os
import stat
import subprocess
import unittest

from quirtle_e2e import (MB_TEXT_ID, SCREEN_HEIGHT, SCREEN_WIDTH, crop_rgb, folder_names,
                         picture_files, read_bmp, read_rgb, settings_text, wait_for, wait_pictures,
                         windows_path, xdotool)
from region_scenario import LEFT, PARKED, SELECTION, RegionScenario
from test_settings_dialog import SettingsDialog

MOD_ALT = 1
VK_SNAPSHOT = 0x2C


def visible_windows(app):
    """Quirtle's own visible top-level windows: its main window is hidden, so any is a box."""
    return [(w["class"], w["title"]) for w in app.windows() if w["visible"]]


class HotKeyTexts(RegionScenario):
    def test_caret_any_case_and_any_order_each_register_the_combination_they_name(self):
        hotkeys = {"isDefaultHotKey": 0,
                   "FullScreen": "^Alt+C",  # "^" stands for "Ctrl+"
                   "ActiveWindow": "alt+CTRL+hOmE",  # any order, any case, a named key
                   "Rectangle": "aLT+^r"}
        pattern = self.helper("pattern", 80, 60, 460, 320)
        self.start_saving(1, hotkeys=hotkeys)
        xdotool("mousemove", *PARKED)
        self.bring_forward(pattern.info["hwnd"])

        self.press_for("ctrl+alt+c", lambda: picture_files(self.shots), "the full-screen picture")
        [whole] = wait_pictures(self.shots)
        screen = self.screen_pixels("screen")
        self.assertEqual(read_bmp(whole), screen)

        self.press_for("ctrl+alt+0x24", lambda: len(picture_files(self.shots)) == 2,
                       "the active window's picture")
        [window] = [p for p in wait_pictures(self.shots, 2) if p != whole]
        self.assertEqual(read_bmp(window), crop_rgb(screen, tuple(pattern.info["rect"])))

        self.press_for("ctrl+alt+r", self.overlay_window, "the region overlay")
        self.drag(LEFT, SELECTION[:2], SELECTION[2:])
        [region] = [p for p in wait_pictures(self.shots, 3) if p not in (whole, window)]
        self.assertEqual(read_bmp(region), crop_rgb(screen, SELECTION))
        self.wait_overlay_gone()
        # Every text was understood: no registration warning was shown.
        self.wait_handled()
        self.assertEqual(visible_windows(self.app), [])


class UnstartableCommand(RegionScenario):
    def test_picture_is_saved_nothing_is_said_and_the_next_capture_works(self):
        missing = self.folder / "no such program.exe"
        self.start_saving(1, Command=windows_path(missing), Parameter='"%filename%"')
        self.keys("snapshot")
        [first] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(first)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
        # The launch is over once the next hotkey has been handled: a box it raised is up by now.
        self.keys("snapshot")
        files = wait_pictures(self.shots, 2)
        self.assertEqual([read_bmp(f)[:2] for f in files], [(SCREEN_WIDTH, SCREEN_HEIGHT)] * 2)
        self.wait_handled()
        self.assertEqual(visible_windows(self.app), [])
        # And after the second launch: the tray menu still comes up, and nothing else did.
        menu = self.open_tray_menu(self.app)
        self.assertEqual([w["class"] for w in self.app.windows() if w["visible"]], ["#32768"],
                         menu)
        self.keys("escape")
        wait_for(lambda: not visible_windows(self.app), what="the menu to close")
        self.assertTrue(self.app.running())


class ActiveWindowRefused(RegionScenario):
    def test_alt_print_screen_held_by_another_program(self):
        holder = self.helper("hold-hotkey", MOD_ALT, VK_SNAPSHOT)
        self.assertTrue(holder.info["held"])
        # The refusal comes in the start-up: the box is waited for, not the start-up's end.
        self.start_saving(1, wait=False)
        # The first box after a start can take long: the 32-bit exe starts through emulation.
        box = self.wait_window(self.app, cls="#32770", title="提示", timeout=30)
        self.assertEqual(box.child_text(MB_TEXT_ID), "注册活动窗口截图热键失败！")
        self.wait_handled()  # a second refusal would be up by now
        self.assertEqual(len(self.message_boxes(self.app)), 1)
        self.close_box(box)
        self.wait_tray_icon()
        # Alt+PrintScreen stays the holder's; PrintScreen and the region hotkey are Quirtle's.
        pattern = self.helper("pattern", 80, 60, 460, 320)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("alt+snapshot", "snapshot")  # handled in this order, each saved before the next
        [whole] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(whole)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [whole.name], "Alt+PrintScreen took a picture")
        xdotool("mousemove", *PARKED)
        self.region_hotkey()
        self.escape_overlay()
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])


class ReadOnlySettingsFile(SettingsDialog):
    def make_read_only(self, path):
        """The read-only attribute as Windows shows it (no write permission), kept by a read-only
        mount as well: the tests run as root, whom permissions alone do not stop."""
        os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        for command in (["mount", "--bind", str(path), str(path)],
                        ["mount", "-o", "remount,bind,ro", str(path)]):
            result = subprocess.run(command, capture_output=True, text=True, timeout=30)
            if result.returncode != 0:
                self.unmount()
                self.skipTest(f"cannot mount the file read-only (needs root): "
                              f"{result.stderr.strip()}")
            self.mounted = path

    def unmount(self):
        if getattr(self, "mounted", None):
            subprocess.run(["umount", "-l", str(self.mounted)], capture_output=True, timeout=30)
            self.mounted = None

    def tearDown(self):
        self.unmount()
        super().tearDown()

    def test_ok_shows_the_write_error_keeps_the_file_and_quirtle_goes_on(self):
        shots = self.folder / "shots"
        exe = self.install_quirtle(settings_text(
            HotKey={"isDefaultHotKey": 0, "FullScreen": "Ctrl+Alt+F", "ActiveWindow": "Ctrl+Alt+G",
                    "Rectangle": "Ctrl+Alt+X"},
            Save={"SavePath": windows_path(shots), "PicFormat": 2}))
        ini = exe.parent / "Quirtle.ini"
        before = ini.read_bytes()
        self.make_read_only(ini)
        self.app = self.start_quirtle(exe)
        box = self.ok_gives_write_error(self.open_dialog())
        self.close_box(box)
        self.wait_closed()
        self.wait_handled()  # a box the reload raised would be up by now
        self.assertEqual(self.message_boxes(self.app), [])
        # Nothing lost: the file is as it was, and its settings are still the ones in use.
        self.assertEqual(self.ini.read_bytes(), before)
        self.press_for("ctrl+alt+f", lambda: picture_files(shots), "the full-screen picture")
        [picture] = wait_pictures(shots)
        self.assertTrue(picture.name.endswith(".png"))
        self.assertEqual(read_rgb(picture)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
        self.assertTrue(self.app.running())


if __name__ == "__main__":
    unittest.main()
