"""Pictures of the real program for the README, taken through the end-to-end harness.

Run by scripts/screenshots.sh, which provides a Wine session of its own and sets
QUIRTLE_SCREENSHOT_DIR (docs/images). Each picture is one test, so one that cannot be taken
(a failure) does not stop the others; the pictures taken are written even when others fail.
"""
import os
import shutil
import unittest
from pathlib import Path

from quirtle_e2e import (SCREEN_HEIGHT, SCREEN_WIDTH, SOURCE_DIR, Process, Scenario, all_windows,
                         probe, settings_text, wait_for, windows_path, xdotool)

OUTPUT = Path(os.environ.get("QUIRTLE_SCREENSHOT_DIR", SOURCE_DIR / "docs" / "images"))
MARGIN = 12


class Pictures(Scenario):
    def keep(self, name, crop=None, differing_from=None):
        """Takes a desktop screenshot (cropped to a rect) once the screen has settled, and copies
        it into the output folder; returns its pixels."""
        OUTPUT.mkdir(parents=True, exist_ok=True)
        pixels = self.settled_pixels(name, crop, differing_from)
        shutil.copyfile(self.artifacts / f"{name}.png", OUTPUT / f"{name}.png")
        print(f"took {OUTPUT / f'{name}.png'}")
        return pixels

    def open_menu_and_choose(self, app, key):
        self.open_tray_menu(app)
        self.mouse_away()
        self.keys(key)

    # The English pictures: the same program with Language=en in its settings file.
    ENGLISH = settings_text(UI={"Language": "en"})

    def test_tray_menu(self):
        self.take_tray_menu("tray-menu")

    def test_tray_menu_english(self):
        self.take_tray_menu("tray-menu-en", self.ENGLISH)

    def take_tray_menu(self, name, settings=None):
        app = self.start_quirtle(self.install_quirtle(settings))
        menu = self.open_tray_menu(app)
        self.mouse_away()
        left, top, _, _ = menu.rect
        # The menu with the corner of the taskbar and its notification area below it.
        area = (max(0, left - MARGIN), max(0, top - MARGIN), SCREEN_WIDTH, SCREEN_HEIGHT)
        unselected = self.settled_pixels(f"{name}-unselected", area)
        self.keys("down")  # the first item highlighted, as under the pointer
        self.keep(name, area, differing_from=unselected)
        self.keys("escape")

    def test_about_box(self):
        app = self.start_quirtle()
        self.open_menu_and_choose(app, "a")
        box = self.wait_window(app, cls="#32770", title="关于")
        self.keep("about-box", box.rect)
        self.close_box(box)

    def test_settings_dialog(self):
        self.take_settings_dialog("settings-dialog", "设置")

    def test_settings_dialog_english(self):
        self.take_settings_dialog("settings-dialog-en", "Settings", self.ENGLISH)

    def take_settings_dialog(self, name, title, settings=None):
        app = self.start_quirtle(self.install_quirtle(settings))
        self.open_menu_and_choose(app, "o")
        dialog = self.wait_window(app, title=title)
        self.keep(name, dialog.rect)
        probe("close", dialog.hwnd)  # closing it is Cancel: nothing is written

    def test_region_overlay(self):
        # Something to select on the screen: this guide in Notepad.
        guide = self.folder / "README.txt"
        text = (SOURCE_DIR / "docs" / "guide.md").read_bytes().replace(b"\n", b"\r\n")
        guide.write_bytes(b"\xef\xbb\xbf" + text)
        notepad = Process("notepad", windows_path(guide))
        self.started.append(notepad)
        wait_for(lambda: any(w["visible"] and "notepad" in w["image"].lower() for w in
                             all_windows()), timeout=30, what="Notepad")
        app = self.start_quirtle()  # its hotkeys are registered once it returns
        self.keys("ctrl+alt+x")
        self.wait_window(app, cls="TForm4", timeout=10)
        start, end = (180, 140), (760, 470)
        xdotool("mousemove", *start)
        self.wait_handled(app)  # the press comes where the pointer is shown
        xdotool("mousedown", 1)
        for step in range(1, 11):  # a drag, not a jump
            xdotool("mousemove", start[0] + (end[0] - start[0]) * step // 10,
                    start[1] + (end[1] - start[1]) * step // 10)
        self.wait_handled(app)
        self.keep("region-overlay")
        self.keys("escape")  # cancel: releasing the button afterwards saves nothing
        xdotool("mouseup", 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
