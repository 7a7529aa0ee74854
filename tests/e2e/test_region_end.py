"""How a region capture ends without a picture, after a failed save, and when it is started over
a running one; and that it leaves no memory behind."""
import unittest

from quirtle_e2e import (ERROR_TITLE, MB_TEXT_ID, anonymous_memory_kib, crop_rgb, darkened,
                         linux_pid_of, probe, read_bmp, wait_for, wait_pictures, with_crosshair,
                         xdotool)
from region_scenario import LEFT, PARKED, RIGHT, SELECTION, RegionScenario

WM_CHAR = 0x0102


class Cancelling(RegionScenario):
    def test_right_press_while_tracking_saves_nothing(self):
        self.start_with()
        self.region_hotkey()
        xdotool("mousemove", 200, 200, "click", RIGHT)
        self.wait_overlay_gone()
        self.assert_nothing_saved()

    def test_esc_while_tracking_saves_nothing(self):
        self.start_with()
        overlay = self.region_hotkey()
        xdotool("mousemove", 200, 200)
        # Characters whose low byte is Esc's 27 (Л on a Russian layout, ě on a Czech one) are
        # other keys: the overlay stays.
        for character in (0x041B, 0x011B):
            probe("send", overlay.hwnd, WM_CHAR, character, 0)
            self.assertTrue(self.overlay_visible(), hex(character))
        self.escape_overlay()
        self.assert_nothing_saved()

    def test_esc_ends_the_overlay_when_another_window_has_taken_the_keyboard(self):
        # A program that comes to the front meanwhile (or a window that had the keyboard when the
        # overlay appeared) would get the key: the overlay takes Esc wherever the focus is.
        self.start_with()
        self.region_hotkey()
        self.bring_forward(self.pattern.info["hwnd"])
        self.escape_overlay()
        self.assert_nothing_saved()

    def test_esc_during_a_drag_and_the_later_release_save_nothing(self):
        self.start_with()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        self.escape_overlay()
        xdotool("mouseup", LEFT)
        self.assert_nothing_saved()

    def test_straight_line_drag_writes_nothing(self):
        self.start_with()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 100))
        self.wait_overlay_gone()
        self.assert_nothing_saved()
        self.assertTrue(self.app.running())


class Failures(RegionScenario):
    def test_failed_save_shows_the_error_over_the_overlay_which_stays_up(self):
        missing = self.folder / "no-parent"
        self.start_with(save_path=missing / "shots")
        # The same failure from the tray menu, over the plain desktop with Quirtle in front:
        # how the box must look over the overlay as well.
        self.choose(1)
        box = self.wait_window(self.app, cls="#32770", title=ERROR_TITLE)
        plain_box = self.settled_pixels("plain-box", box.rect)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")
        xdotool("mousemove", *PARKED)
        original = self.original_screen()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200))
        box = self.wait_window(self.app, cls="#32770", title=ERROR_TITLE)
        self.assertEqual(box.child_text(MB_TEXT_ID), "Invalid filename.")
        self.assertTrue(self.overlay_visible())
        # The box is seen whole above the overlay.
        self.assertEqual(self.settled_pixels("error-box", box.rect), plain_box)
        # Esc closes the box, as in any box, and the overlay stays: it takes Esc only while no
        # box of its own is up.
        self.press_for("escape", lambda: not self.message_boxes(self.app), "the box to close")
        self.wait_handled()
        self.assertTrue(self.overlay_visible())
        self.escape_overlay()
        missing.mkdir()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200))
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), crop_rgb(original, SELECTION))


class Repeating(RegionScenario):
    def test_second_hotkey_grabs_the_overlay_and_dims_it_again(self):
        self.start_with()
        original = self.original_screen()
        once = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        first = self.assert_screen("first", *self.dimmed_with_pointer(once))
        self.keys("ctrl+alt+x")
        again = first[:2] + (darkened(first[2], 64),)
        self.assert_screen("second", *self.dimmed_with_pointer(again))
        twice = original[:2] + (darkened(original[2], 128),)
        self.assertEqual(crop_rgb(again, SELECTION), crop_rgb(twice, SELECTION))
        self.drag(LEFT, (100, 100), (300, 200))
        [picture] = wait_pictures(self.shots)
        # The grab of the dimmed overlay: 64 darker than the real screen.
        self.assertEqual(read_bmp(picture), crop_rgb(once, SELECTION))

    def test_full_screen_capture_while_the_overlay_is_up_captures_the_overlay(self):
        self.start_with()
        original = self.original_screen()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        xdotool("mousemove", 300, 200)
        shown = self.assert_screen("overlay", with_crosshair(dimmed, (300, 200)))
        self.keys("snapshot")
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), shown)
        self.assertTrue(self.overlay_visible())

    def test_memory_after_twenty_region_captures_is_back_where_it_was_after_the_first(self):
        self.start_with()
        pid = wait_for(lambda: linux_pid_of(self.app.exe), what="Quirtle's process")
        readings = []
        for n in range(20):
            self.region_hotkey()
            self.drag(LEFT, (100 + n, 100), (300, 200))
            wait_pictures(self.shots, 1)
            self.wait_overlay_gone()
            self.wait_handled()  # the capture's memory given back before it is read
            readings.append(anonymous_memory_kib(pid))
        # Wine's allocator keeps some freed picture memory for reuse (a few MiB, once), but a
        # region capture that kept its grab (4 MiB at 1280x800) or its dimmed copy (3 MiB) would
        # add that 19 times over.
        self.assertLess(readings[-1] - readings[0], 10 * 1024, readings)


if __name__ == "__main__":
    unittest.main()
