"""The base of the region capture scenarios: Quirtle with a known pattern under the selection,
the region hotkey, real mouse drags and checks of what the desktop shows."""
from quirtle_e2e import (Scenario, differing_pixels, folder_names, settings_text, wait_for,
                         windows_path, with_crosshair, xdotool)

LEFT, MIDDLE, RIGHT = 1, 2, 3
PARKED = (60, 40)  # where the pointer rests when the overlay comes up
SELECTION = (100, 100, 300, 200)


class RegionScenario(Scenario):
    def start_with(self, pic_format=1, save_path=None, region=None, **save):
        """Quirtle saving into self.shots, ready, with the pattern window under the selection
        and the pointer parked; region: the [Region] keys of its settings file."""
        if region is None:
            self.start_saving(pic_format, save_path, **save)
        else:
            self.shots = save_path or self.folder / "shots"
            self.app = self.start_quirtle(self.install_quirtle(settings_text(
                Save={"SavePath": windows_path(self.shots), "PicFormat": pic_format, **save},
                Region=region)))
        self.pattern = self.helper("pattern", 80, 60, 460, 320)  # known pixels under the selection
        xdotool("mousemove", *PARKED)
        return self.app

    def original_screen(self):
        return self.settled_pixels("original")  # the pattern and the pointer in place

    def region_hotkey(self):
        return self.press_for("ctrl+alt+x", self.overlay_window, "the overlay to show")

    def overlay_window(self):
        return next((w for w in self.app.windows() if w["class"] == "TForm4" and w["visible"]),
                    None)

    def overlay_visible(self):
        return self.overlay_window() is not None

    def wait_overlay_gone(self):
        wait_for(lambda: not self.overlay_visible(), what="the overlay to hide")

    def escape_overlay(self):
        """Esc on the overlay, and the overlay gone (pressed again only when the key did not go
        down: a press that went down and still left the overlay up is a fault)."""
        self.press_for("escape", lambda: not self.overlay_visible(), "the overlay to hide")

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
        # The drag's moves handled before anything that follows it comes.
        self.wait_handled()
        if release:
            xdotool("mouseup", button)

    def assert_nothing_saved(self):
        """Nothing in the save folder, not even a temporary, once Quirtle has handled everything
        the scenario did: a save that was merely late still fails this."""
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [])
