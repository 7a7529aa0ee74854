"""Region capture with real keys and a real mouse: the frozen, dimmed screen, the crosshair, the
bright selection, and exactly the selected pixels on disk."""
import time
import unittest

from quirtle_e2e import (MB_TEXT_ID, Scenario, anonymous_memory_kib, crop_rgb, darkened,
                         differing_pixels, linux_pid_of, pasted, picture_files, psnr, read_bmp,
                         read_rgb, settings_text, wait_for, wait_pictures, windows_path,
                         with_crosshair, xdotool)

LEFT, MIDDLE, RIGHT = 1, 2, 3
PARKED = (60, 40)  # where the pointer rests when the overlay comes up
SELECTION = (100, 100, 300, 200)


class RegionScenario(Scenario):
    def start_with(self, pic_format=1, save_path=None):
        self.shots = save_path or self.folder / "shots"
        save = {"SavePath": windows_path(self.shots), "PicFormat": pic_format}
        self.app = self.start_quirtle(self.install_quirtle(settings_text(Save=save)))
        self.helper("pattern", 80, 60, 460, 320)  # known pixels under the selection
        xdotool("mousemove", *PARKED)
        return self.app

    def original_screen(self):
        time.sleep(0.5)  # the pattern and the pointer have settled
        return self.screen_pixels("original")

    def region_hotkey(self):
        self.keys("ctrl+alt+x")
        return self.wait_window(self.app, cls="TForm4")

    def overlay_visible(self):
        return any(w["class"] == "TForm4" and w["visible"] for w in self.app.windows())

    def wait_overlay_gone(self):
        wait_for(lambda: not self.overlay_visible(), what="the overlay to hide")

    def assert_screen(self, name, *candidates):
        """Waits until the desktop shows one of the candidate pictures."""
        shown = None

        def matches():
            nonlocal shown
            shown = self.screen_pixels(name)
            return shown in candidates

        try:
            wait_for(matches, timeout=10, interval=0.3, what=f"the screen to show {name}")
        except AssertionError:
            raise AssertionError(f"{name}: first differences (x, y, shown, expected): "
                                 f"{differing_pixels(shown, candidates[0])}") from None
        return shown

    def dimmed_with_pointer(self, picture):
        """The dimmed picture as the overlay may show it at first: a window appearing under the
        pointer gets a move there, which draws the crosshair."""
        return picture, with_crosshair(picture, PARKED)

    def drag(self, button, start, end, release=True):
        xdotool("mousemove", *start)
        xdotool("mousedown", button)
        xdotool("mousemove", (start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        xdotool("mousemove", *end)
        if release:
            time.sleep(0.3)
            xdotool("mouseup", button)

    def assert_nothing_saved(self):
        time.sleep(1.5)
        self.assertEqual(picture_files(self.shots), [])


class Showing(RegionScenario):
    def test_tracking_shows_the_screen_darkened_by_64_with_an_inverting_crosshair(self):
        self.start_with()
        original = self.original_screen()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        self.assert_screen("overlay", *self.dimmed_with_pointer(dimmed))
        xdotool("mousemove", 300, 200)
        self.assert_screen("crosshair", with_crosshair(dimmed, (300, 200)))
        xdotool("mousemove", 500, 410)  # the old lines go, the new ones come
        self.assert_screen("crosshair-moved", with_crosshair(dimmed, (500, 410)))

    def test_drag_shows_the_selection_undimmed_without_crosshair_and_saves_it_exactly(self):
        self.start_with(pic_format=1)
        original = self.original_screen()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        selected = crop_rgb(original, SELECTION)
        self.assert_screen("dragging", pasted(dimmed, selected, SELECTION[:2]))
        xdotool("mouseup", LEFT)
        [picture] = wait_pictures(self.shots)
        self.assertTrue(picture.name.endswith(".bmp"))
        self.assertEqual(read_bmp(picture), selected)  # columns 100-299 of rows 100-199
        self.wait_overlay_gone()
        self.assert_screen("after", original)

    def test_topmost_window_does_not_cover_the_overlay(self):
        self.start_with()
        self.helper("topmost-pattern", 640, 300, 240, 160)
        original = self.original_screen()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        # The whole screen dimmed: the topmost window and the taskbar lie under the overlay.
        xdotool("mousemove", 700, 350)
        self.assert_screen("over-topmost", with_crosshair(dimmed, (700, 350)))


class Saving(RegionScenario):
    def saved(self, pic_format, button, start, end):
        self.start_with(pic_format=pic_format)
        original = self.original_screen()
        self.region_hotkey()
        self.drag(button, start, end)
        [picture] = wait_pictures(self.shots)
        self.wait_overlay_gone()
        return picture, crop_rgb(original, SELECTION)

    def test_reverse_drag_saves_the_same_png(self):
        picture, selected = self.saved(2, LEFT, (300, 200), (100, 100))
        self.assertTrue(picture.name.endswith(".png"))
        self.assertEqual(read_rgb(picture), selected)  # ImageMagick decodes PNG with libpng

    def test_middle_button_drags_as_well_into_a_jpeg(self):
        picture, selected = self.saved(0, MIDDLE, (100, 100), (300, 200))
        self.assertTrue(picture.name.endswith(".jpg"))
        decoded = read_rgb(picture)  # ImageMagick decodes JPEG with libjpeg
        self.assertEqual(decoded[:2], selected[:2])
        self.assertGreater(psnr(decoded[2], selected[2]), 30.0)

    def test_right_press_during_a_left_drag_is_ignored_and_its_release_saves(self):
        self.start_with()
        original = self.original_screen()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        time.sleep(0.3)
        xdotool("mousedown", RIGHT)
        time.sleep(0.3)
        self.assertTrue(self.overlay_visible())
        xdotool("mouseup", RIGHT)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), crop_rgb(original, SELECTION))
        self.wait_overlay_gone()
        xdotool("mouseup", LEFT)


class Cancelling(RegionScenario):
    def test_right_press_while_tracking_saves_nothing(self):
        self.start_with()
        self.region_hotkey()
        xdotool("mousemove", 200, 200, "click", RIGHT)
        self.wait_overlay_gone()
        self.assert_nothing_saved()

    def test_esc_while_tracking_saves_nothing(self):
        self.start_with()
        self.region_hotkey()
        xdotool("mousemove", 200, 200)
        self.keys("escape")
        self.wait_overlay_gone()
        self.assert_nothing_saved()

    def test_esc_during_a_drag_and_the_later_release_save_nothing(self):
        self.start_with()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        self.keys("escape")
        self.wait_overlay_gone()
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
        original = self.original_screen()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200))
        box = self.wait_window(self.app, cls="#32770", title="Quirtle by Durnavel")
        self.assertEqual(box.child_text(MB_TEXT_ID), "Invalid filename.")
        self.assertTrue(self.overlay_visible())
        # The box is seen above the overlay.
        shown = self.screen_pixels("error-box")
        self.assertNotEqual(crop_rgb(shown, box.rect), crop_rgb(dimmed, box.rect))
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")
        self.assertTrue(self.overlay_visible())
        self.keys("escape")
        self.wait_overlay_gone()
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

    def test_memory_after_twenty_region_captures_is_back_where_it_was_after_the_first(self):
        self.start_with()
        pid = wait_for(lambda: linux_pid_of(self.app.exe), what="Quirtle's process")
        readings = []
        for n in range(20):
            self.region_hotkey()
            self.drag(LEFT, (100 + n, 100), (300, 200))
            wait_pictures(self.shots, 1)
            self.wait_overlay_gone()
            time.sleep(0.3)
            readings.append(anonymous_memory_kib(pid))
        # One 1280x800 grab and its dimmed copy are about 7 MiB: a region capture that kept
        # either would show here many times over.
        self.assertLess(readings[-1] - readings[0], 3 * 1024, readings)


if __name__ == "__main__":
    unittest.main()
