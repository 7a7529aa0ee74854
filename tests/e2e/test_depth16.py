"""Captures on a 16-bit desktop (RGB565): a session of its own on an Xvfb of depth 16, so the
usual 24-bit session stays as it is."""
import os
import subprocess
import unittest
from pathlib import Path

# Every Wine call of this file goes to the 16-bit session: set before the driver reads it.
USUAL_WINE_DIR = Path(os.environ["QUIRTLE_WINE_DIR"])
os.environ["QUIRTLE_WINE_DIR"] = str(Path(os.environ["QUIRTLE_BUILD_DIR"]) / "wine-depth16")

from quirtle_e2e import (SOURCE_DIR, WINE_DIR, Scenario, crop_rgb,  # noqa: E402
                         libjpeg_reference, psnr, read_rgb, seed_prefix, wait_pictures, x_env)

SESSION = SOURCE_DIR / "tests" / "wine" / "session.sh"
PATTERN = (100, 80, 420, 300)  # x, y, width, height of the pattern window


def setUpModule():
    seed_prefix(USUAL_WINE_DIR)  # the prefix does not depend on the screen's depth
    subprocess.run([str(SESSION), "start", str(WINE_DIR), "1280x800", "16"], check=True,
                   stdin=subprocess.DEVNULL, capture_output=True, timeout=600)


def tearDownModule():
    subprocess.run([str(SESSION), "stop", str(WINE_DIR)], stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=120)


def root_window_depth():
    info = subprocess.run(["xdpyinfo"], env=x_env(), capture_output=True, text=True,
                          timeout=30).stdout
    return next(line.split()[-2] for line in info.splitlines() if "depth of root window" in line)


def largest_channel_difference(a, b):
    return max(abs(x - y) for x, y in zip(a, b))


class SixteenBitScreen(Scenario):
    def setUp(self):
        super().setUp()
        self.assertEqual(root_window_depth(), "16")

    def capture(self, pic_format):
        pattern = self.helper("pattern", *PATTERN)
        self.start_saving(pic_format)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("snapshot")
        [picture] = wait_pictures(self.shots)
        screen = self.screen_pixels("screen")
        return pattern, read_rgb(picture), screen  # ImageMagick decodes with libpng/libjpeg

    def assert_within_565_precision(self, picture, screen):
        self.assertEqual(picture[:2], screen[:2])
        # Five bits of red and blue, six of green: 8-bit values expanded from them may differ
        # by the rounding of that expansion, never by a step of the 16-bit value.
        self.assertLessEqual(largest_channel_difference(picture[2], screen[2]), 7)

    def test_bmp_matches_the_screen(self):
        _, picture, screen = self.capture(1)
        self.assert_within_565_precision(picture, screen)

    def test_png_matches_the_screen(self):
        _, picture, screen = self.capture(2)
        self.assert_within_565_precision(picture, screen)

    def test_jpeg_is_close_to_the_screen_on_the_pattern(self):
        pattern, picture, screen = self.capture(0)
        self.assertEqual(picture[:2], screen[:2])
        rect = tuple(pattern.info["rect"])
        reference = libjpeg_reference(self.artifacts / "screen.png")
        ours = psnr(crop_rgb(picture, rect)[2], crop_rgb(screen, rect)[2])
        # The pattern is hard on JPEG; libjpeg at the same quality sets the bar.
        self.assertGreaterEqual(ours, psnr(crop_rgb(reference, rect)[2],
                                           crop_rgb(screen, rect)[2]) - 0.5)


if __name__ == "__main__":
    unittest.main()
