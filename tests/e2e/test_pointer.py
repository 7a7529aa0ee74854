"""The mouse pointer in pictures ([Capture] Pointer=1): over a pattern window whose cursor is the
standard arrow, every kind of capture shows it at its hotspot exactly as the system's bitmaps of
the arrow, drawn here over the screen, give it. Wine does not share another program's cursor, so
Quirtle draws its standard arrow there: the same shape as the pattern window's."""
import unittest

from quirtle_e2e import (Pointer, crop_rgb, darkened, differing_pixels, probe, read_bmp,
                         settings_text, wait_for, wait_pictures, windows_path, with_crosshair,
                         xdotool)
from region_scenario import LEFT, RegionScenario

POINT = (200, 150)  # over the pattern window


class PointerScenario(RegionScenario):
    def start_pointing(self, **hotkeys):
        """Quirtle saving BMP pictures with the pointer; the pattern window in front with the
        pointer over it at POINT. Returns the pattern."""
        self.shots = self.folder / "shots"
        sections = {"HotKey": hotkeys} if hotkeys else {}
        self.app = self.start_quirtle(self.install_quirtle(settings_text(
            **sections, Save={"SavePath": windows_path(self.shots), "PicFormat": 1},
            Capture={"Pointer": 1})))
        self.pattern = self.helper("pattern", 80, 60, 460, 320)
        self.arrow = probe("arrow")[0]
        self.point_at(POINT)
        return self.pattern

    def point_at(self, point):
        """The pattern window in front and the pointer over it at the point."""
        self.bring_forward(self.pattern.info["hwnd"])
        xdotool("mousemove", *point)
        wait_for(lambda: tuple(probe("cursor")[0]["pos"]) == point, what="the pointer there")
        return Pointer(self.arrow, point)

    def assert_same_picture(self, actual, expected):
        self.assertEqual(actual[:2], expected[:2])
        self.assertTrue(actual == expected, "first differences (x, y, saved, expected): "
                        f"{differing_pixels(actual, expected)}")


class PointerInPictures(PointerScenario):
    def test_full_screen_and_the_window_in_front_show_the_pointer_at_its_hotspot(self):
        pattern = self.start_pointing()
        pointer = Pointer(self.arrow, POINT)
        self.keys("snapshot")
        [full] = wait_pictures(self.shots)
        screen = self.settled_pixels("screen")
        self.assertNotEqual(pointer.over(screen), screen, "the arrow shows over the pattern")
        self.assert_same_picture(read_bmp(full), pointer.over(screen))
        self.keys("alt+snapshot")
        _, window = wait_pictures(self.shots, 2)
        rect = tuple(pattern.info["rect"])
        self.assert_same_picture(read_bmp(window), pointer.over(crop_rgb(screen, rect), rect[:2]))

    def test_regions_and_the_last_region_show_the_pointer_of_their_press_where_it_lies(self):
        self.start_pointing(LastRegion="Ctrl+Alt+Z")
        pointer = Pointer(self.arrow, POINT)
        original = self.original_screen()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        # The frozen screen is shown without the pointer: over it the crosshair stands for it.
        self.assert_screen("overlay", dimmed, with_crosshair(dimmed, POINT))
        covering = (100, 100, 300, 200)
        self.assertTrue(pointer.covers(covering))
        self.drag(LEFT, covering[:2], covering[2:])  # the press's pointer, not the drag's
        [first] = wait_pictures(self.shots)
        self.assert_same_picture(read_bmp(first), pointer.over(crop_rgb(original, covering),
                                                               covering[:2]))
        self.wait_overlay_gone()

        self.point_at(POINT)
        before = self.settled_pixels("before-second")
        self.region_hotkey()
        beside = (320, 220, 440, 300)
        self.assertFalse(pointer.covers(beside))
        self.drag(LEFT, beside[:2], beside[2:])
        _, second = wait_pictures(self.shots, 2)
        self.assert_same_picture(read_bmp(second), crop_rgb(before, beside))
        self.wait_overlay_gone()

        inside = self.point_at((350, 240))
        self.assertTrue(inside.covers(beside))
        self.keys("ctrl+alt+z")
        *_, last = wait_pictures(self.shots, 3)
        screen = self.settled_pixels("last-region")
        self.assert_same_picture(read_bmp(last), inside.over(crop_rgb(screen, beside),
                                                             beside[:2]))


if __name__ == "__main__":
    unittest.main()
