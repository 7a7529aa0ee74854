"""Captures that count down first ([Capture] Delay=N): nothing is saved before the delay is over,
and what is saved is the screen as it is then: a window opened meanwhile is in the picture, in
front for Alt+PrintScreen, on the frozen screen of the region overlay. Esc cancels; a press during
the countdown captures at once, and never a second time."""
import time
import unittest

from quirtle_e2e import (Scenario, crop_rgb, darkened, folder_names, picture_files, probe,
                         read_bmp, settings_text, wait_for, wait_pictures, windows_path, xdotool)

VK_ESCAPE = 0x1B
LATER = (200, 150, 420, 300)  # where the window opened during the countdown stands


def sleep_until(moment):
    time.sleep(max(0.0, moment - time.monotonic()))


class DelayScenario(Scenario):
    def start_delayed(self, seconds):
        """Quirtle saving BMP pictures, each capture counting down the seconds first."""
        self.shots = self.folder / "shots"
        self.app = self.start_quirtle(self.install_quirtle(settings_text(
            Save={"SavePath": windows_path(self.shots), "PicFormat": 1},
            Capture={"Delay": seconds})))

    def open_later(self):
        """A window that opens a second after this returns (a second after the press that
        follows), in front."""
        return self.helper("pattern-in", 1000, *LATER)

    def assert_nothing_yet(self, until):
        """Nothing saved (not even begun) by the moment, a countdown's end not yet come."""
        sleep_until(until)
        self.assertEqual(folder_names(self.shots), [])

    def esc_taken(self):
        return not probe("register-hotkey", 0, VK_ESCAPE)[0]["registered"]


class DelayedCaptures(DelayScenario):
    def test_print_screen_waits_and_saves_the_screen_with_a_window_opened_meanwhile(self):
        self.start_delayed(2)
        before = self.settled_pixels("before")
        later = self.open_later()
        pressed = time.monotonic()  # the press comes after this
        self.keys("snapshot")
        self.assert_nothing_yet(pressed + 1.8)
        [picture] = wait_pictures(self.shots)
        screen = self.settled_pixels("screen")
        rect = tuple(later.info["rect"])
        self.assertNotEqual(crop_rgb(screen, rect), crop_rgb(before, rect), "the window opened")
        self.assertEqual(read_bmp(picture), screen)

    def test_alt_print_screen_takes_the_window_in_front_when_the_countdown_ends(self):
        self.start_delayed(2)
        first = self.helper("pattern", 100, 80, 300, 200)
        self.bring_forward(first.info["hwnd"])
        later = self.open_later()
        self.keys("alt+snapshot")
        [picture] = wait_pictures(self.shots)
        screen = self.settled_pixels("screen")
        self.assertEqual(read_bmp(picture), crop_rgb(screen, tuple(later.info["rect"])))

    def test_the_overlay_freezes_the_screen_when_the_countdown_ends(self):
        self.start_delayed(2)
        xdotool("mousemove", 60, 40)  # the crosshair stays clear of the window
        later = self.open_later()
        pressed = time.monotonic()
        self.keys("ctrl+alt+x")
        sleep_until(pressed + 1)
        self.assertFalse(any(w["class"] == "TForm4" and w["visible"] for w in self.app.windows()),
                         "no overlay before the countdown's end")
        overlay = self.wait_window(self.app, cls="TForm4")
        shown = self.settled_pixels("overlay")
        self.keys("escape")  # the overlay's: no countdown runs on to take it
        wait_for(lambda: not any(w["class"] == "TForm4" and w["visible"]
                                 for w in self.app.windows()), what="the overlay to go")
        screen = self.settled_pixels("after")
        left, top, right, bottom = later.info["rect"]
        inner = (left + 40, top + 40, right - 40, bottom - 40)  # the window's own pixels
        self.assertEqual(tuple(overlay.rect[:2]), (0, 0))
        dimmed = crop_rgb(screen, inner)
        self.assertEqual(crop_rgb(shown, inner), dimmed[:2] + (darkened(dimmed[2], 64),))
        self.assertFalse(self.esc_taken(), "neither a countdown nor the overlay holds Esc")
        # A countdown after a region capture takes Esc as before, and Esc still cancels it.
        pressed = time.monotonic()
        self.keys("snapshot")
        wait_for(self.esc_taken, what="Esc taken for the countdown")
        self.keys("escape")
        wait_for(lambda: not self.esc_taken(), what="Esc given back")
        sleep_until(pressed + 2.5)
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [])


class CountdownPresses(DelayScenario):
    def test_esc_cancels_and_a_press_meanwhile_captures_at_once_and_only_once(self):
        self.start_delayed(5)
        pattern = self.helper("pattern", 120, 90, 360, 240)
        self.bring_forward(pattern.info["hwnd"])
        self.assertFalse(self.esc_taken())
        # Esc during the countdown: no picture, and no countdown after it.
        pressed = time.monotonic()
        self.keys("snapshot")
        wait_for(self.esc_taken, what="Esc taken for the countdown")
        self.keys("escape")
        wait_for(lambda: not self.esc_taken(), what="Esc given back")
        # The same key twice: one picture, at once.
        again = time.monotonic()
        self.keys("snapshot")
        self.keys("snapshot")
        [full] = wait_pictures(self.shots)
        self.assertLess(time.monotonic(), again + 4, "at once, not at the countdown's end")
        screen = self.settled_pixels("screen")
        self.assertEqual(read_bmp(full), screen)
        # Another capture's key: the countdown ends and that capture is done at once.
        other = time.monotonic()
        self.keys("snapshot")
        wait_for(self.esc_taken, what="a countdown again")
        self.keys("alt+snapshot")
        _, window = wait_pictures(self.shots, 2)
        self.assertLess(time.monotonic(), other + 4)
        self.assertEqual(read_bmp(window), crop_rgb(screen, tuple(pattern.info["rect"])))
        # Past every countdown's end: no capture was queued, none runs on.
        sleep_until(max(pressed, again, other) + 6)
        self.wait_handled()
        self.assertEqual(len(picture_files(self.shots)), 2)
        self.assertFalse(self.esc_taken())

    def test_a_capture_item_of_the_tray_menu_counts_down_too(self):
        self.start_delayed(2)
        self.open_tray_menu(self.app)
        self.mouse_away()  # off the menu: Down then selects its first item
        chosen = time.monotonic()
        self.keys("down", "return")  # 全屏截图
        self.assert_nothing_yet(chosen + 1.8)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), self.settled_pixels("screen"))


if __name__ == "__main__":
    unittest.main()
