"""Windows picked on the region overlay ([Region] PickWindows=1) and the last region taken again
([HotKey] LastRegion): two overlapping pattern windows, real clicks, moves and keys, and exactly
the picked or repeated pixels on disk."""
import unittest

from quirtle_e2e import (SCREEN_WIDTH, crop_rgb, darkened, differing_pixels,
                         folder_names, pasted, probe, read_bmp, settings_text, wait_for,
                         wait_pictures, windows_path, with_crosshair, xdotool)
from region_scenario import LEFT, SELECTION, RegionScenario

UPPER = (300, 200, 400, 300)  # x, y, width, height of the window over the lower one
BARE_DESKTOP = (1000, 100)  # on neither window
OUTLINE_BLUE = bytes((0, 160, 255))
MOD_ALT, MOD_CONTROL = 1, 2
VK_Z = ord("Z")
NEAR = 3  # how far from a picked frame's edges the overlay may differ from today's


def near_edges(x, y, rect):
    left, top, right, bottom = rect
    inside_grown = left - NEAR <= x < right + NEAR and top - NEAR <= y < bottom + NEAR
    inside_shrunk = left + NEAR <= x < right - NEAR and top + NEAR <= y < bottom - NEAR
    return inside_grown and not inside_shrunk


def differences(shown, expected):
    """Every (x, y) where two same-sized pictures differ."""
    width, _, a = shown
    _, _, b = expected
    return [((i // 3) % width, (i // 3) // width) for i in range(0, len(a), 3)
            if a[i:i + 3] != b[i:i + 3]]


class PickScenario(RegionScenario):
    def start_picking(self, pick=True, hotkeys=None):
        """Quirtle saving BMP with the pattern windows, the upper one in front; the windows'
        frames as the desktop reports them."""
        self.shots = self.folder / "shots"
        sections = {"Save": {"SavePath": windows_path(self.shots), "PicFormat": 1}}
        if pick:
            sections["Region"] = {"PickWindows": 1}
        if hotkeys:
            sections["HotKey"] = hotkeys
        self.app = self.start_quirtle(self.install_quirtle(settings_text(**sections)))
        self.lower = tuple(self.helper("pattern", 80, 60, 460, 320).info["rect"])
        self.upper_window = self.helper("pattern", *UPPER)
        self.upper = tuple(self.upper_window.info["rect"])
        xdotool("mousemove", 60, 40)
        return self.original_screen()

    def click_on_overlay(self, point):
        self.region_hotkey()
        xdotool("mousemove", *point)
        self.wait_handled()
        xdotool("click", LEFT)

    def assert_pick(self, original, point, frame):
        """A click at point on a new overlay saves exactly frame from the screen at the grab."""
        before = set(folder_names(self.shots))
        self.click_on_overlay(point)
        pictures = wait_pictures(self.shots, len(before) + 1)
        [new] = [p for p in pictures if p.name not in before]
        self.assertEqual(read_bmp(new), crop_rgb(original, frame), f"the pick at {point}")
        self.wait_overlay_gone()


class Picking(PickScenario):
    def test_a_click_takes_the_window_under_it_the_desktop_offers_none_an_invisible_veil_hides_none(
            self):
        # The desktop as Explorer makes it, windows of its own under all others that Wine
        # lacks: a click where it alone lies picks nothing.
        self.helper("desktop")
        original = self.start_picking()
        lower_only = (self.lower[0] + 10, self.lower[1] + 40)  # the lower one's part in view
        self.assert_pick(original, (self.upper[0] + 50, self.upper[1] + 60), self.upper)
        self.assert_pick(original, lower_only, self.lower)
        self.click_on_overlay(BARE_DESKTOP)
        self.wait_overlay_gone()
        self.wait_handled()
        self.assertEqual(len(folder_names(self.shots)), 2, "the desktop is no window")
        # On top of both: a topmost window over the whole screen that shows nothing and takes no
        # clicks, click-through by its style and by its alpha of 0, then by its alpha alone. The
        # picks are the same. (Wine without a compositor shows such a window opaque: the pixels
        # saved are those of the veiled screen, the rectangles those of the windows below.)
        for kind in ((), ("layered",)):
            veil = self.helper("veil", *kind)
            veiled = self.settled_pixels(f"veiled-{kind}")
            self.assert_pick(veiled, (self.upper[0] + 50, self.upper[1] + 60), self.upper)
            self.assert_pick(veiled, lower_only, self.lower)
            veil.end()

    def test_a_window_moved_after_the_grab_is_taken_where_the_frozen_screen_shows_it(self):
        original = self.start_picking()
        self.region_hotkey()
        probe("move", self.upper_window.info["hwnd"], 700, 420)
        xdotool("mousemove", self.upper[0] + 20, self.upper[1] + 20)
        self.wait_handled()
        xdotool("click", LEFT)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), crop_rgb(original, self.upper))

    def test_tracking_differs_from_the_plain_overlay_only_at_the_outline_and_a_drag_not_at_all(
            self):
        original = self.start_picking()
        dimmed = original[:2] + (darkened(original[2], 64),)
        self.region_hotkey()
        for point, frame in (((self.upper[0] + 50, self.upper[1] + 60), self.upper),
                             ((self.lower[0] + 10, self.lower[1] + 40), self.lower)):
            xdotool("mousemove", *point)
            self.wait_handled()
            plain = with_crosshair(dimmed, point)
            shown = self.settled_pixels(f"outline-{frame[0]}")
            away = [d for d in differences(shown, plain) if not near_edges(*d, frame)]
            self.assertEqual(away, [], f"differences away from the outline of {frame}: "
                             f"{differing_pixels(shown, plain)}")
            # The outline is there, inside the frame's left edge, where no crosshair runs.
            x, y = frame[0], frame[1] + 30
            at = (y * SCREEN_WIDTH + x) * 3
            self.assertEqual(shown[2][at:at + 3], OUTLINE_BLUE, f"outline of {frame}")
        # The bare desktop: exactly today's tracking look.
        xdotool("mousemove", *BARE_DESKTOP)
        self.assert_screen("bare-desktop", with_crosshair(dimmed, BARE_DESKTOP))
        # A drag over both windows shows exactly today's pixels, and saves its own rectangle.
        self.drag(LEFT, (100, 100), (300, 200), release=False)
        selected = crop_rgb(original, SELECTION)
        self.assert_screen("dragging", pasted(dimmed, selected, SELECTION[:2]))
        xdotool("mouseup", LEFT)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), selected)

    def test_a_tap_that_trembles_a_pixel_takes_the_window_a_real_drag_its_rectangle(self):
        original = self.start_picking()
        press = (self.upper[0] + 50, self.upper[1] + 60)
        self.region_hotkey()
        # One pixel on both axes, as a touchpad tap or a shaking hand gives: within the system's
        # drag rectangle, a click.
        self.drag(LEFT, press, (press[0] + 1, press[1] + 1))
        [tapped] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(tapped), crop_rgb(original, self.upper))
        self.wait_overlay_gone()

    def test_without_the_option_a_click_on_a_window_saves_nothing(self):
        self.start_picking(pick=False)
        self.click_on_overlay((self.upper[0] + 50, self.upper[1] + 60))
        self.wait_overlay_gone()
        self.assert_nothing_saved()


class LastRegion(PickScenario):
    def test_the_hotkey_opens_the_overlay_first_then_saves_the_live_screen_at_the_last_region(
            self):
        original = self.start_picking(pick=False, hotkeys={"LastRegion": "Ctrl+Alt+Z"})
        # Before any region capture it does what the region hotkey does.
        self.press_for("ctrl+alt+z", self.overlay_window, "the overlay to show")
        self.escape_overlay()
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200))
        [first] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(first), crop_rgb(original, SELECTION))
        self.wait_overlay_gone()
        # The screen changes under the region; the hotkey takes it as it is now, no overlay.
        probe("move", self.upper_window.info["hwnd"], 150, 120)
        live = self.settled_pixels("moved", differing_from=original)
        self.keys("ctrl+alt+z")
        pictures = wait_pictures(self.shots, 2)
        [second] = [p for p in pictures if p != first]
        self.assertEqual(read_bmp(second), crop_rgb(live, SELECTION))
        self.assertNotEqual(read_bmp(second), read_bmp(first))
        self.wait_handled()
        self.assertFalse(self.overlay_visible())

    def test_over_the_overlay_it_takes_the_frozen_screen_undimmed_and_closes_the_overlay(self):
        original = self.start_picking(pick=False, hotkeys={"LastRegion": "Ctrl+Alt+Z"})
        # Before any region there is nothing to repeat: the overlay stays as it was.
        shown = self.region_hotkey()
        dimmed = self.assert_screen(
            "dimmed", *self.dimmed_with_pointer(original[:2] + (darkened(original[2], 64),)))
        self.keys("ctrl+alt+z")
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [])
        self.assertEqual(self.overlay_window(), shown)
        self.assertEqual(self.screen_pixels("still-dimmed"), dimmed)
        self.drag(LEFT, (100, 100), (300, 200))
        [first] = wait_pictures(self.shots)
        self.wait_overlay_gone()
        # The screen changes; the overlay freezes it as it is now, and the repeat over the
        # overlay takes that frozen screen at the last region, never the dimmed overlay itself.
        probe("move", self.upper_window.info["hwnd"], 150, 120)
        moved = self.settled_pixels("moved", differing_from=original)
        self.region_hotkey()
        self.press_for("ctrl+alt+z", lambda: not self.overlay_visible(), "the overlay to close")
        pictures = wait_pictures(self.shots, 2)
        [second] = [p for p in pictures if p != first]
        self.assertEqual(read_bmp(second), crop_rgb(moved, SELECTION))

    def test_the_keys_of_another_capture_are_refused_and_run_that_capture_only(self):
        self.start_picking(pick=False, hotkeys={"LastRegion": "Ctrl+Alt+X"})
        self.assertEqual(self.error_box_text(title="提示"), "注册重复上次区域热键失败！")
        self.region_hotkey()
        self.drag(LEFT, (100, 100), (300, 200))
        [first] = wait_pictures(self.shots)
        self.wait_overlay_gone()
        # Were the keys bound to both, the press would save the last region again as well.
        self.region_hotkey()
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [first.name])
        self.escape_overlay()

    def test_refused_it_says_so_in_either_language_takes_the_key_once_free_and_frees_it_at_exit(
            self):
        probe("clear-atoms", "MAVO_Quirtle_LAST")  # left over from copies that tests killed
        for language, text in (("en", "Could not register the last-region hotkey!"),
                               ("", "注册重复上次区域热键失败！")):
            with self.subTest(language=language):
                holder = self.helper("hold-hotkey", MOD_CONTROL | MOD_ALT, VK_Z)
                self.assertTrue(holder.info["held"])
                app = self.start_quirtle(self.install_quirtle(
                    settings_text(HotKey={"LastRegion": "Ctrl+Alt+Z"}, UI={"Language": language}),
                    folder=self.folder / f"app-{language or 'zh'}"), wait=False)
                self.assertEqual(self.error_box_text(app, title="提示" if not language
                                                     else "Notice"), text)
                self.app = app
                holder.end()
                # The retries take it by themselves (a second registration of the combination
                # fails once Quirtle holds it); then, before any region, it opens the overlay.
                wait_for(lambda: not probe("register-hotkey", MOD_CONTROL | MOD_ALT, VK_Z)[0][
                    "registered"], timeout=15, what="Quirtle to take Ctrl+Alt+Z once free")
                self.press_for("ctrl+alt+z", self.overlay_window, "the overlay")
                self.escape_overlay()
                self.open_tray_menu(app)
                self.keys("e")
                self.assertEqual(app.wait_exit(), 0)
                self.assertTrue(
                    probe("register-hotkey", MOD_CONTROL | MOD_ALT, VK_Z)[0]["registered"])
                self.assertFalse(probe("atoms", "MAVO_Quirtle_LAST")[0]["found"])


if __name__ == "__main__":
    unittest.main()
