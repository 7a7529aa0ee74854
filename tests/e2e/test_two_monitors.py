"""Captures on a desktop of two monitors: a session of its own on Xorg's dummy driver (the primary
1280x800, a 1024x768 monitor to its right, then to its left) with Wine showing every monitor, not
a virtual desktop. The usual session stays as it is."""
import os
import subprocess
import unittest
from pathlib import Path

# Every Wine call of this file goes to the two-monitor session: set before the driver reads it.
USUAL_WINE_DIR = Path(os.environ["QUIRTLE_WINE_DIR"])
os.environ["QUIRTLE_WINE_DIR"] = str(Path(os.environ["QUIRTLE_BUILD_DIR"]) / "wine-two-monitors")

from quirtle_e2e import (SOURCE_DIR, WINE_DIR, Pointer, Scenario, crop_rgb,  # noqa: E402
                         darkened, differing_pixels, pasted, probe, read_bmp, read_rgb, seed_prefix,
                         settings_text, wait_for, wait_pictures, windows_path, x_env, xdotool)
from region_scenario import LEFT, PARKED, SELECTION, RegionScenario  # noqa: E402

SESSION = SOURCE_DIR / "tests" / "wine" / "two-monitor-session.sh"
PRIMARY = (0, 0, 1280, 800)
WHITE = b"\xff\xff\xff"
BLACK = b"\x00\x00\x00"


def setUpModule():
    seed_prefix(USUAL_WINE_DIR)  # the session script then takes its virtual desktop away


def tearDownModule():
    subprocess.run([str(SESSION), "stop", str(WINE_DIR)], stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=120)


def arrange(side):
    """Starts the session with the second monitor on that side (or moves it there)."""
    result = subprocess.run([str(SESSION), "start", str(WINE_DIR), side], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=900)
    if result.returncode:
        raise RuntimeError(f"two-monitor session did not start:\n{result.stdout}{result.stderr}")


def monitors():
    """The virtual screen and the monitors as Wine reports them: (virtual, primary, second),
    each (left, top, right, bottom), the second with its work area."""
    lines = probe("monitors")
    virtual = tuple(lines[0]["virtual"])
    primary = next(m for m in lines[1:] if m["primary"])
    second = next(m for m in lines[1:] if not m["primary"])
    return virtual, tuple(primary["monitor"]), (tuple(second["monitor"]), tuple(second["work"]))


def shifted(rect, dx, dy):
    left, top, right, bottom = rect
    return left + dx, top + dy, right + dx, bottom + dy


def intersection(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[2], b[2]), min(a[3], b[3])
    return (left, top, right, bottom) if left < right and top < bottom else None


class TwoMonitorScenario(Scenario):
    SIDE = "right"

    @classmethod
    def setUpClass(cls):
        arrange(cls.SIDE)
        cls.virtual, cls.primary, (cls.second, cls.second_work) = monitors()

    def setUp(self):
        super().setUp()
        self.assertEqual(self.primary, PRIMARY)

    def root(self, name):
        """The whole X screen; desktop point (x, y) is at (x - virtual left, y - virtual top)."""
        return self.settled_pixels(name)  # what was just shown has been drawn

    def desktop_part(self, root, rect, outside=WHITE, monitors=None):
        """What a capture of the desktop rectangle must hold: the monitors' pixels where a
        monitor shows the rectangle, the outside colour elsewhere."""
        width, height = rect[2] - rect[0], rect[3] - rect[1]
        picture = (width, height, outside * (width * height))
        for monitor in monitors or (self.primary, self.second):
            part = intersection(rect, monitor)
            if part:
                shown = crop_rgb(root, shifted(part, -self.virtual[0], -self.virtual[1]))
                picture = pasted(picture, shown, (part[0] - rect[0], part[1] - rect[1]))
        return picture

    def assert_same_picture(self, actual, expected):
        self.assertEqual(actual[:2], expected[:2])
        self.assertTrue(actual == expected, "first differences (x, y, saved, expected): "
                        f"{differing_pixels(actual, expected)}")

    def capture_window(self, pattern_args, pic_format):
        """Alt+PrintScreen on a pattern window; returns the saved picture and the pattern's
        rectangle."""
        pattern = self.helper("pattern", *pattern_args)
        self.start_saving(pic_format, tray=False)  # no taskbar on this desktop
        self.bring_forward(pattern.info["hwnd"])  # the X focus too: keys reach Wine's windows
        self.keys("alt+snapshot")
        [picture] = wait_pictures(self.shots)
        return picture, tuple(pattern.info["rect"])

    def assert_window_saved_exactly(self, pattern_args, pic_format, reader):
        picture, rect = self.capture_window(pattern_args, pic_format)
        expected = self.desktop_part(self.root("screen"), rect)
        self.assertNotEqual(expected[2], WHITE * (len(expected[2]) // 3), "on no monitor")
        self.assert_same_picture(reader(picture), expected)
        return rect


class FullScreenScenario(TwoMonitorScenario):
    """Full-screen captures with [Capture] Monitors set."""

    def start_choosing(self, choice, pic_format=1, **capture):
        """Quirtle saving into self.shots with the monitor choice (and further [Capture] keys), a
        pattern window on each monitor (the primary's in front, so the keys reach Wine). Returns
        the second monitor's pattern."""
        second = self.helper("pattern", self.second[0] + 120, 100, 420, 300)
        pattern = self.helper("pattern", 100, 80, 420, 300)
        self.shots = self.folder / "shots"
        text = settings_text(Save={"SavePath": windows_path(self.shots), "PicFormat": pic_format},
                             Capture={"Monitors": choice, **capture})
        self.app = self.start_quirtle(self.install_quirtle(text), tray=False)
        self.bring_forward(pattern.info["hwnd"])
        return second

    def print_screen(self, count=1):
        """PrintScreen; the count-th picture saved (names sort in saving order)."""
        self.keys("snapshot")
        return wait_pictures(self.shots, count=count)[-1]

    def assert_whole_virtual_screen(self, saved, virtual, strip):
        """The picture is the virtual screen: each monitor's part as shown, the strip that no
        monitor covers black."""
        width, height = virtual[2] - virtual[0], virtual[3] - virtual[1]
        self.assertEqual(saved[:2], (width, height))
        self.assertEqual(crop_rgb(saved, shifted(strip, -virtual[0], -virtual[1]))[2],
                         BLACK * ((strip[2] - strip[0]) * (strip[3] - strip[1])))
        self.assert_same_picture(saved, self.desktop_part(self.root("screen"), virtual, BLACK))


def xrandr(*args):
    subprocess.run(["xrandr", *args], env=x_env(), check=True, timeout=60)


class SecondMonitorRightAllMonitors(FullScreenScenario):
    SIDE = "right"
    STRIP = (1280, 768, 2304, 800)  # below the shorter second monitor

    def test_print_screen_saves_the_virtual_screen_exactly_as_bmp(self):
        self.start_choosing("all", 1)
        self.assert_whole_virtual_screen(read_bmp(self.print_screen()), self.virtual, self.STRIP)

    def test_print_screen_saves_the_virtual_screen_exactly_as_png(self):
        self.start_choosing("ALL", 2)  # any case
        self.assert_whole_virtual_screen(read_rgb(self.print_screen()), self.virtual, self.STRIP)

    def test_a_monitor_switched_off_and_on_is_followed_at_the_next_capture(self):
        self.start_choosing("all", 1)
        on = ["--output", "DUMMY1", "--mode", "quirtle1024x768", "--right-of", "DUMMY0"]
        self.addCleanup(lambda: (xrandr(*on), wait_for(lambda: len(probe("monitors")) == 3,
                                                       timeout=30, what="the second monitor")))
        xrandr("--output", "DUMMY1", "--off")
        wait_for(lambda: len(probe("monitors")) == 2, timeout=30, what="one monitor left")
        alone = read_bmp(self.print_screen(count=1))
        self.assertEqual(alone[:2], (1280, 800))
        self.assert_same_picture(alone, self.desktop_part(self.root("alone"), PRIMARY, BLACK,
                                                          monitors=[self.primary]))
        xrandr(*on)
        wait_for(lambda: len(probe("monitors")) == 3, timeout=30, what="the second monitor back")
        self.assertEqual(monitors()[0], self.virtual)
        self.assert_whole_virtual_screen(read_bmp(self.print_screen(count=2)), self.virtual,
                                         self.STRIP)
        self.assertTrue(self.app.running(), "the same Quirtle throughout")


class SecondMonitorLeftChosenMonitors(FullScreenScenario):
    SIDE = "left"
    STRIP = (-1024, 768, 0, 800)

    def test_print_screen_saves_the_virtual_screen_with_the_second_monitor_at_its_left(self):
        self.start_choosing("all", 1)
        saved = read_bmp(self.print_screen())
        self.assert_whole_virtual_screen(saved, self.virtual, self.STRIP)
        root = self.root("after")
        self.assertEqual(crop_rgb(saved, (0, 0, 1024, 768)), crop_rgb(root, (0, 0, 1024, 768)))

    def test_the_pointer_on_the_monitor_left_of_the_primary_is_drawn_at_its_place(self):
        second = self.start_choosing("all", 1, Pointer=1)
        self.bring_forward(second.info["hwnd"])  # its cursor, the arrow, is the one in force
        point = (self.second[0] + 224, 200)
        xdotool("mousemove", point[0] - self.virtual[0], point[1] - self.virtual[1])
        wait_for(lambda: tuple(probe("cursor")[0]["pos"]) == point, what="the pointer there")
        saved = read_bmp(self.print_screen())
        screen = self.desktop_part(self.root("screen"), self.virtual, BLACK)
        pointer = Pointer(probe("arrow")[0], point)
        self.assertNotEqual(pointer.over(screen, self.virtual[:2]), screen)
        self.assert_same_picture(saved, pointer.over(screen, self.virtual[:2]))

    def test_print_screen_saves_the_monitor_under_the_pointer(self):
        self.start_choosing("cursor", 2)
        xdotool("mousemove", 500, 300)  # the X screen's left part: the second monitor
        wait_for(lambda: probe("cursor")[0]["pos"][0] < 0, what="the pointer on the second one")
        saved = read_rgb(self.print_screen())
        self.assertEqual(saved[:2], (1024, 768))
        self.assert_same_picture(saved, self.desktop_part(self.root("screen"), self.second))


class SecondMonitorRight(TwoMonitorScenario):
    SIDE = "right"

    def test_layout_is_the_one_asked_for(self):
        self.assertEqual(self.virtual, (0, 0, 2304, 800))
        self.assertEqual(self.second, (1280, 0, 2304, 768))

    def test_window_on_the_second_monitor_saves_exactly_as_bmp(self):
        rect = self.assert_window_saved_exactly((1400, 100, 420, 300), 1, read_bmp)
        self.assertIsNotNone(intersection(rect, self.second))
        self.assertIsNone(intersection(rect, self.primary))

    def test_window_on_the_second_monitor_saves_exactly_as_png(self):
        self.assert_window_saved_exactly((1400, 100, 420, 300), 2, read_rgb)  # libpng decodes

    def test_window_across_both_monitors_saves_both_parts_and_white_off_every_monitor(self):
        # Its bottom right corner lies below the shorter second monitor, on no monitor.
        rect = self.assert_window_saved_exactly((1100, 500, 420, 300), 1, read_bmp)
        self.assertTrue(intersection(rect, self.primary) and intersection(rect, self.second))
        self.assertGreater(rect[3], self.second[3])

    def test_maximized_on_the_second_monitor_saves_its_work_area(self):
        picture, rect = self.capture_window((1400, 100, 420, 300, "max"), 1)
        saved = read_bmp(picture)
        work = self.second_work
        self.assertEqual(saved[:2], (work[2] - work[0], work[3] - work[1]))
        self.assertNotEqual(saved[:2], (rect[2] - rect[0], rect[3] - rect[1]))
        self.assert_same_picture(saved, self.desktop_part(self.root("screen"), work))

    def test_full_screen_is_the_primary_monitor_only(self):
        self.helper("pattern", 1400, 100, 420, 300)  # something to see on the second monitor
        pattern = self.helper("pattern", 100, 80, 420, 300)
        self.start_saving(1, tray=False)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("snapshot")
        [picture] = wait_pictures(self.shots)
        saved = read_bmp(picture)
        self.assertEqual(saved[:2], (1280, 800))
        self.assert_same_picture(saved, self.desktop_part(self.root("screen"), PRIMARY))


class SecondMonitorRightRegion(TwoMonitorScenario, RegionScenario):
    SIDE = "right"

    def test_overlay_covers_the_primary_monitor_exactly_and_a_drag_saves(self):
        self.helper("pattern", 1400, 100, 420, 300)  # stays as it is on the second monitor
        pattern = self.helper("pattern", 80, 60, 460, 320)
        self.start_saving(1, tray=False)
        xdotool("mousemove", *PARKED)
        self.bring_forward(pattern.info["hwnd"])
        original = self.original_screen()
        self.region_hotkey()
        self.assertEqual(self.overlay_window().rect, PRIMARY)
        primary = crop_rgb(original, PRIMARY)
        dimmed = primary[:2] + (darkened(primary[2], 64),)
        self.assert_screen("overlay", *(pasted(original, shown, PRIMARY[:2])
                                        for shown in self.dimmed_with_pointer(dimmed)))
        self.drag(LEFT, (100, 100), (300, 200))
        [picture] = wait_pictures(self.shots)
        self.assert_same_picture(read_bmp(picture), crop_rgb(original, SELECTION))
        self.wait_overlay_gone()


class SecondMonitorLeft(TwoMonitorScenario):
    """The second monitor left of the primary: the desktop's left edge is at x = -1024."""
    SIDE = "left"

    def test_layout_is_the_one_asked_for(self):
        self.assertEqual(self.virtual, (-1024, 0, 1280, 800))
        self.assertEqual(self.second, (-1024, 0, 0, 768))

    def test_window_at_a_negative_origin_saves_exactly_as_bmp_and_full_screen_is_the_primary(self):
        rect = self.assert_window_saved_exactly((-900, 100, 420, 300), 1, read_bmp)
        self.assertLess(rect[0], 0)
        self.assertIsNone(intersection(rect, self.primary))
        self.keys("snapshot")
        _, second_picture = wait_pictures(self.shots, count=2)  # names sort in saving order
        full = read_bmp(second_picture)
        self.assertEqual(full[:2], (1280, 800))
        self.assert_same_picture(full, self.desktop_part(self.root("after"), PRIMARY))

    def test_window_at_a_negative_origin_saves_exactly_as_png(self):
        self.assert_window_saved_exactly((-900, 100, 420, 300), 2, read_rgb)


if __name__ == "__main__":
    unittest.main()
