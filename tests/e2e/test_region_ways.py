"""The region capture reached from the tray menu, and with [Region] values that count as off: the
frozen, dimmed screen, and exactly the dragged pixels on disk."""
import unittest

from quirtle_e2e import (crop_rgb, darkened, differing_pixels, pasted, read_bmp, read_rgb,
                         wait_for, wait_pictures, with_crosshair, xdotool)
from region_scenario import LEFT, PARKED, SELECTION, RegionScenario


class RegionWays(RegionScenario):
    def assert_shows(self, shown, expected, name):
        self.assertTrue(shown == expected,
                        f"{name}: first differences (x, y, shown, expected): "
                        f"{differing_pixels(shown, expected)}")


class TrayMenuRegion(RegionWays):
    def test_region_item_freezes_the_dimmed_screen_and_saves_the_dragged_rectangle(self):
        self.start_with(pic_format=2)
        # The menu takes the focus from the window in front, which then shows as inactive: that
        # is the screen the item freezes.
        self.open_tray_menu(self.app)
        self.keys("escape")
        wait_for(lambda: not any(w["class"] == "#32768" and w["visible"]
                                 for w in self.app.windows()), what="the menu to close")
        xdotool("mousemove", *PARKED)
        original = self.settled_pixels("original")
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.open_tray_menu(self.app)
        self.mouse_away()  # off the menu: Down then selects its first item
        self.keys("down", "down", "down", "return")  # 全屏截图, 活动窗口, 区域截图
        wait_for(self.overlay_visible, what="the overlay to show after the menu item")
        # The menu is gone from the frozen picture, and the pointer draws the crosshair on it.
        xdotool("mousemove", 300, 200)
        self.assert_screen("overlay", with_crosshair(dimmed, (300, 200)))
        selection = (150, 120, 390, 260)
        self.drag(LEFT, selection[:2], selection[2:], release=False)
        self.assert_screen("dragging", pasted(dimmed, crop_rgb(original, selection),
                                              selection[:2]))
        xdotool("mouseup", LEFT)
        [picture] = wait_pictures(self.shots)
        self.assertTrue(picture.name.endswith(".png"))
        self.assertEqual(read_rgb(picture), crop_rgb(original, selection))  # 240 x 140
        self.wait_overlay_gone()


class RegionValuesOtherThanOne(RegionWays):
    def test_show_size_and_magnifier_of_2_show_neither_label_nor_magnifier(self):
        self.start_with(region={"ShowSize": 2, "Magnifier": 2})
        original = self.settled_pixels("original")
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        shown = self.settled_pixels("overlay", differing_from=original)
        candidates = self.dimmed_with_pointer(dimmed)
        self.assertTrue(shown in candidates, f"overlay: first differences (x, y, shown, "
                        f"expected): {differing_pixels(shown, candidates[0])}")
        # Tracking: on, the pointer's position and the magnifier would show beside it.
        xdotool("mousemove", 400, 300)
        shown = self.settled_pixels("tracking", differing_from=shown)
        self.assert_shows(shown, with_crosshair(dimmed, (400, 300)), "tracking")
        # Dragging: on, the selection's size and the magnifier would show beside its corner.
        self.drag(LEFT, SELECTION[:2], SELECTION[2:], release=False)
        shown = self.settled_pixels("dragging", differing_from=shown)
        self.assert_shows(shown, pasted(dimmed, crop_rgb(original, SELECTION), SELECTION[:2]),
                          "dragging")
        xdotool("mouseup", LEFT)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), crop_rgb(original, SELECTION))
        self.wait_overlay_gone()


if __name__ == "__main__":
    unittest.main()
