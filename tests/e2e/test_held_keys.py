"""Held hotkeys start one capture; boxes and dialogs never stack while the program waits on one."""
import time
import unittest

from quirtle_e2e import (MB_TEXT_ID, Scenario, picture_files, probe, settings_text, wait_for,
                         wait_pictures, windows_path)

ERROR_TITLE = "Quirtle by Durnavel"


class HeldKeys(Scenario):
    def start_with(self, save_path, wait=True):
        self.shots = save_path
        text = settings_text(Save={"SavePath": windows_path(save_path), "PicFormat": 1})
        return self.start_quirtle(self.install_quirtle(text), wait=wait)

    def hold(self, combo, seconds):
        """Holds a key as the keyboard does, repeating its down event until it is let go."""
        probe("hold-key", combo, int(seconds * 1000), timeout=seconds + 30)

    def error_boxes(self, app):
        return self.message_boxes(app, title=ERROR_TITLE)

    def test_held_print_screen_writes_one_file(self):
        self.start_with(self.folder / "shots")
        self.hold("snapshot", 2)
        wait_pictures(self.shots)
        time.sleep(2)  # any repeats still queued would be handled by now
        self.assertEqual(len(picture_files(self.shots)), 1)

    def test_two_separate_presses_write_two_files(self):
        self.start_with(self.folder / "shots")
        self.keys("snapshot")
        wait_pictures(self.shots, 1)
        time.sleep(1.5)
        self.keys("snapshot")
        self.assertEqual(len(wait_pictures(self.shots, 2)), 2)

    def test_held_print_screen_with_a_broken_save_path_opens_one_box(self):
        app = self.start_with(self.folder / "no-parent" / "shots")
        self.hold("snapshot", 2)
        box = self.wait_window(app, cls="#32770", title=ERROR_TITLE)
        time.sleep(2)
        self.screenshot("one-error-box")
        boxes = self.error_boxes(app)
        self.assertEqual(len(boxes), 1)
        self.assertEqual(box.child_text(MB_TEXT_ID), "Invalid filename.")
        self.close_box(box)
        wait_for(lambda: not self.error_boxes(app), what="the box to close")
        # The program answers the tray afterwards.
        menu = self.open_tray_menu(app)
        self.assertTrue(menu["visible"])
        self.keys("escape")


class BoxesDoNotStack(Scenario):
    def test_a_second_about_brings_the_open_box_forward_instead_of_opening_another(self):
        app = self.start_quirtle()
        self.open_tray_menu(app)
        self.keys("a")
        box = self.wait_window(app, cls="#32770", title="关于")
        self.open_tray_menu(app)
        self.keys("a")
        time.sleep(1.5)
        self.assertEqual(len(self.message_boxes(app, title="关于")), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(app), what="the box to close")
        # With the box gone, About opens again.
        self.open_tray_menu(app)
        self.keys("a")
        self.close_box(self.wait_window(app, cls="#32770", title="关于"))

    def test_an_error_while_the_about_box_is_up_adds_no_box(self):
        shots = self.folder / "no-parent" / "shots"
        text = settings_text(Save={"SavePath": windows_path(shots), "PicFormat": 1})
        app = self.start_quirtle(self.install_quirtle(text))
        self.open_tray_menu(app)
        self.keys("a")
        self.wait_window(app, cls="#32770", title="关于")
        self.keys("snapshot")
        time.sleep(2)
        self.assertEqual(self.message_boxes(app, title=ERROR_TITLE), [])
        self.assertEqual(len(self.message_boxes(app)), 1)


if __name__ == "__main__":
    unittest.main()
