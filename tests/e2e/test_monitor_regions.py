"""Region captures over several monitors ([Capture] Monitors): the frozen, dimmed overlay over
every monitor or over the one under the pointer, and drags that save exactly the selected pixels,
across two monitors too. The two-monitor session of test_two_monitors (Xorg's dummy driver, Wine
without a virtual desktop): X screen point (x, y) is desktop point (x + virtual left, y + virtual
top)."""
import unittest

# First: it points every Wine call of this file at the two-monitor session before the driver is
# read, and brings the session's start and stop for this module.
from test_two_monitors import (TwoMonitorScenario, setUpModule, tearDownModule,  # noqa: F401
                               intersection, shifted, xrandr)
from quirtle_e2e import (crop_rgb, darkened, pasted, picture_files, probe,  # noqa: E402
                         read_bmp, settings_text, wait_for, wait_pictures, windows_path,
                         with_crosshair, xdotool)
from region_scenario import LEFT, MIDDLE, RegionScenario  # noqa: E402


class MonitorRegionScenario(TwoMonitorScenario, RegionScenario):
    def start_covering(self, monitors, region=None):
        """Quirtle saving BMP into self.shots with that [Capture] Monitors value (and those
        [Region] keys)."""
        self.shots = self.folder / "shots"
        sections = {"Save": {"SavePath": windows_path(self.shots), "PicFormat": 1},
                    "Capture": {"Monitors": monitors}}
        if region:
            sections["Region"] = region
        self.app = self.start_quirtle(self.install_quirtle(settings_text(**sections)),
                                      tray=False)  # no taskbar on this desktop

    def on_x(self, point_or_rect):
        """A desktop point or rectangle in the X screen's pixels."""
        dx, dy = -self.virtual[0], -self.virtual[1]
        if len(point_or_rect) == 2:
            return point_or_rect[0] + dx, point_or_rect[1] + dy
        return shifted(point_or_rect, dx, dy)

    def gap(self):
        """The part of the virtual screen below the shorter second monitor, on no monitor."""
        return self.second[0], self.second[3], self.second[2], self.virtual[3]

    def black_on_no_monitor(self, picture, rect):
        """The picture of a desktop rectangle with its part in the strip on no monitor black (the
        X screen keeps drawing windows there, where no monitor shows them)."""
        strip = intersection(rect, self.gap())
        if not strip:
            return picture
        width, height = strip[2] - strip[0], strip[3] - strip[1]
        return pasted(picture, (width, height, bytes(3 * width * height)),
                      (strip[0] - rect[0], strip[1] - rect[1]))

    def pointer_to(self, point):
        xdotool("mousemove", *self.on_x(point))

    def drag_on_desktop(self, start, end, release=True):
        self.drag(LEFT, self.on_x(start), self.on_x(end), release)

    def overlay_over_everything(self, original, pointer):
        """What the overlay over every monitor shows: the whole grab darkened by 64, the gap
        black, perhaps with the crosshair at the pointer."""
        width, height = self.gap()[2] - self.gap()[0], self.gap()[3] - self.gap()[1]
        dimmed = pasted(original[:2] + (darkened(original[2], 64),),
                        (width, height, bytes(3 * width * height)), self.on_x(self.gap())[:2])
        return dimmed, with_crosshair(dimmed, self.on_x(pointer))

    def assert_overlay_over_everything_and_drag_saved(self, pattern, parked, start, end):
        """The scenario of both layouts: patterns on both monitors (one across their edge),
        every monitor covered by the dimmed grab, and a drag from start to end (desktop points)
        that saves exactly those pixels."""
        across = self.helper("pattern", *pattern)
        self.helper("pattern", self.second[0] + 40, 420, 300, 200)  # more to see on the second
        self.start_covering("all")
        self.pointer_to(parked)
        self.bring_forward(across.info["hwnd"])
        original = self.original_screen()
        self.region_hotkey()
        self.assertEqual(self.overlay_window().rect, self.virtual)
        self.assert_screen("overlay", *self.overlay_over_everything(original, parked))
        self.drag_on_desktop(start, end)
        [picture] = wait_pictures(self.shots)
        selection = (min(start[0], end[0]), min(start[1], end[1]), max(start[0], end[0]),
                     max(start[1], end[1]))
        self.assertTrue(intersection_width(selection, self.second) > 0
                        and intersection_width(selection, self.primary) > 0, "across the edge")
        self.assert_same_picture(read_bmp(picture), crop_rgb(original, self.on_x(selection)))
        self.wait_overlay_gone()


def intersection_width(a, b):
    return max(0, min(a[2], b[2]) - max(a[0], b[0]))


class OverlaySecondMonitorRight(MonitorRegionScenario):
    SIDE = "right"

    def test_overlay_covers_every_monitor_dimmed_and_a_drag_across_them_saves_exactly(self):
        self.assertEqual(self.virtual, (0, 0, 2304, 800))
        self.assert_overlay_over_everything_and_drag_saved(
            (1100, 60, 460, 320), (60, 40), (1200, 100), (1400, 300))


    def test_a_resolution_change_closes_the_overlay_and_the_next_one_covers_the_new_layout(self):
        self.start_covering("all")
        device = next(m["device"] for m in probe("monitors")[1:] if not m["primary"])

        def resolution(width, height, virtual):
            [answer] = probe("display-mode", device, width, height)
            self.assertTrue(answer["changed"], answer)
            wait_for(lambda: tuple(probe("monitors")[0]["virtual"]) == virtual, timeout=30,
                     what=f"the second monitor at {width}x{height}")

        self.region_hotkey()
        self.assertEqual(self.overlay_window().rect, self.virtual)
        self.addCleanup(resolution, 1024, 768, self.virtual)
        self.drag_on_desktop((1200, 100), (1400, 300), release=False)
        # What the display settings do when a resolution is changed: the system tells every
        # window, and a frozen picture of the old layout must not stay up.
        resolution(800, 600, (0, 0, 2080, 800))
        self.wait_overlay_gone()
        xdotool("mouseup", LEFT)  # the drag's release after the close saves nothing
        self.assert_nothing_saved()
        self.region_hotkey()
        self.assertEqual(self.overlay_window().rect, (0, 0, 2080, 800))
        self.escape_overlay()


class OverlaySecondMonitorLeft(MonitorRegionScenario):
    """The second monitor left of the primary: the overlay's corner is at (-1024, 0)."""
    SIDE = "left"

    def test_overlay_covers_every_monitor_from_a_negative_origin_and_saves_across_them(self):
        self.assertEqual(self.virtual, (-1024, 0, 1280, 800))
        self.assert_overlay_over_everything_and_drag_saved(
            (-200, 60, 460, 320), (60, 40), (100, 300), (-100, 100))  # up and left

    def test_overlay_covers_only_the_monitor_under_the_pointer(self):
        pattern = self.helper("pattern", -950, 60, 460, 320)
        self.helper("pattern", 80, 60, 460, 320)  # stays as it is on the primary monitor
        self.start_covering("cursor")
        pointer = (-500, 600)
        self.pointer_to(pointer)
        self.bring_forward(pattern.info["hwnd"])
        original = self.original_screen()
        self.region_hotkey()
        self.assertEqual(self.overlay_window().rect, self.second)
        second = crop_rgb(original, self.on_x(self.second))
        dimmed = second[:2] + (darkened(second[2], 64),)
        at = self.on_x(self.second)[:2]
        inside = (pointer[0] - self.second[0], pointer[1] - self.second[1])
        self.assert_screen("overlay", *(pasted(original, shown, at)
                                        for shown in (dimmed, with_crosshair(dimmed, inside))))
        self.drag_on_desktop((-900, 100), (-700, 250))
        [picture] = wait_pictures(self.shots)
        self.assert_same_picture(read_bmp(picture),
                                 crop_rgb(original, self.on_x((-900, 100, -700, 250))))
        self.wait_overlay_gone()

    def test_the_magnifier_the_readout_and_the_arrow_keys_keep_to_the_shorter_monitor(self):
        self.helper("pattern", -950, 60, 460, 700)
        self.start_covering("all", {"Magnifier": 1, "ShowSize": 1})
        # Below and right of the pointer the magnifier would fit in the area, but reach into the
        # strip below the shorter monitor that no monitor shows.
        self.pointer_to((-300, 640))
        self.region_hotkey()
        self.pointer_to((-301, 640))
        self.wait_handled()
        width, height, strip = self.settled_pixels("strip", self.on_x(self.gap()))
        crosshair_column = -301 - self.gap()[0]  # its line runs down the whole area
        drawn = [(x, y) for y in range(height) for x in range(width) if x != crosshair_column
                 and strip[3 * (y * width + x):3 * (y * width + x) + 3] != bytes(3)]
        self.assertEqual(drawn[:5], [], "something drawn where no monitor shows")
        # Shift+Down from near the bottom stops at the monitor's last row.
        self.pointer_to((-300, 760))
        self.wait_handled()
        self.keys("shift+down")
        self.wait_handled()
        self.assertEqual(probe("cursor")[0]["pos"], [-300, 767])
        self.escape_overlay()

    def test_a_middle_drag_released_on_the_other_monitor_ends_there_as_a_left_drag_does(self):
        # Only the monitor under the pointer is covered: the release lands on the other one,
        # over a window there, and must still reach the overlay.
        self.helper("pattern", -950, 60, 460, 320)
        self.helper("pattern", 80, 60, 460, 320)
        self.start_covering("cursor")
        saved = []
        for button in (LEFT, MIDDLE):
            self.pointer_to((-500, 600))
            self.region_hotkey()
            self.assertEqual(self.overlay_window().rect, self.second)
            self.drag(button, self.on_x((-300, 200)), self.on_x((100, 300)))
            saved.append(wait_pictures(self.shots, len(saved) + 1))
            self.wait_overlay_gone()
        [left] = saved[0]
        [middle] = [p for p in saved[1] if p != left]
        self.assertEqual(read_bmp(middle), read_bmp(left))

    def test_a_window_at_a_negative_origin_is_picked_and_taken_again_until_its_monitor_goes(self):
        # Down over the strip below the shorter monitor and off the desktop's bottom edge: what the
        # pick and the repeat take of it is clipped to the desktop and black on no monitor.
        pattern = self.helper("pattern", -950, 600, 460, 320)
        frame = intersection(tuple(pattern.info["rect"]), self.virtual)
        self.assertTrue(intersection(frame, self.gap()), "over the strip on no monitor")
        self.shots = self.folder / "shots"
        self.app = self.start_quirtle(self.install_quirtle(settings_text(
            Save={"SavePath": windows_path(self.shots), "PicFormat": 1},
            Capture={"Monitors": "all"}, Region={"PickWindows": 1},
            HotKey={"LastRegion": "Ctrl+Alt+Z"})), tray=False)
        self.pointer_to((-500, 300))
        self.bring_forward(pattern.info["hwnd"])
        original = self.original_screen()
        self.region_hotkey()
        self.pointer_to((frame[0] + 40, frame[1] + 50))
        self.wait_handled()
        xdotool("click", LEFT)
        [picked] = wait_pictures(self.shots)
        self.assert_same_picture(read_bmp(picked), self.black_on_no_monitor(
            crop_rgb(original, self.on_x(frame)), frame))
        self.wait_overlay_gone()
        # The same place again from the live screen, no overlay.
        self.keys("ctrl+alt+z")
        again = next(p for p in wait_pictures(self.shots, 2) if p != picked)
        self.assert_same_picture(read_bmp(again), self.black_on_no_monitor(
            crop_rgb(self.root("again"), self.on_x(frame)), frame))
        self.assertFalse(self.overlay_visible())
        # Its monitor switched off: the place lies on no monitor, and the overlay opens instead.
        on = ["--output", "DUMMY1", "--mode", "quirtle1024x768", "--left-of", "DUMMY0"]
        self.addCleanup(lambda: (xrandr(*on), wait_for(lambda: len(probe("monitors")) == 3,
                                                       timeout=30, what="the second monitor")))
        xrandr("--output", "DUMMY1", "--off")
        wait_for(lambda: len(probe("monitors")) == 2, timeout=30, what="one monitor left")
        self.press_for("ctrl+alt+z", self.overlay_window, "the overlay instead")
        self.escape_overlay()
        self.assertEqual(len(picture_files(self.shots)), 2)


if __name__ == "__main__":
    unittest.main()
