"""Region capture with real keys and a real mouse: the frozen, dimmed screen, the crosshair, the
bright selection, and exactly the selected pixels on disk."""
import subprocess
import unittest

from quirtle_e2e import (IMAGEMAGICK_CONVERT, crop_rgb, darkened, folder_names, pasted, psnr,
                         read_bmp, read_rgb, wait_pictures, with_crosshair, xdotool)
from region_scenario import LEFT, MIDDLE, RIGHT, SELECTION, RegionScenario


def independent_jpeg(image, path):
    """The image through ImageMagick's libjpeg at quality 90, 2x2 chroma, decoded again."""
    width, height, pixels = image
    ppm = b"P6\n%d %d\n255\n" % (width, height) + pixels
    subprocess.run([IMAGEMAGICK_CONVERT, "ppm:-", "-quality", "90", "-sampling-factor", "2x2",
                    str(path)], input=ppm, check=True, timeout=30)
    return read_rgb(path)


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
        # The pattern is all fine detail, which JPEG blurs: judge against libjpeg's own encoding
        # of the same pixels at quality 90 with 2x2 chroma sampling.
        reference = independent_jpeg(selected, self.artifacts / "reference.jpg")
        self.assertGreater(psnr(decoded[2], selected[2]), psnr(reference[2], selected[2]) - 0.5)

    def test_right_press_during_a_left_drag_is_ignored_and_its_release_saves(self):
        self.start_with()
        original = self.original_screen()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        xdotool("mousedown", RIGHT)
        # Ignored: neither cancelled nor saved once Quirtle has handled the press.
        self.wait_handled()
        self.assertTrue(self.overlay_visible())
        self.assertEqual(folder_names(self.shots), [])
        xdotool("mouseup", RIGHT)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), crop_rgb(original, SELECTION))
        self.wait_overlay_gone()
        xdotool("mouseup", LEFT)


if __name__ == "__main__":
    unittest.main()
