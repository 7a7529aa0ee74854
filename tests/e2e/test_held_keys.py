"""Every real press of a hotkey is one capture and a held key is one, whether the keys come from a
program (SendInput) or from the X server (with its own auto-repeat); boxes never stack, and an
error that comes while another box is up is shown once that box has closed."""
import subprocess
import unittest

from quirtle_e2e import (CANNOT_CREATE_BMP, ERROR_TITLE, MB_TEXT_ID, Scenario, folder_names,
                         probe, wait_for, wait_pictures, x_env, xdotool)
X_KEY_NAMES = {"snapshot": "Print"}


class SendInputKeys:
    """Presses injected by a program of the desktop; a hold repeats the key's down event (first
    after 500 ms, then every 33 ms), as a keyboard does."""

    def presses(self, combo, count, interval_ms):
        probe("presses", combo, count, interval_ms, timeout=30)

    def hold(self, combo, seconds):
        probe("hold-key", combo, int(seconds * 1000), timeout=seconds + 30)


class XServerKeys:
    """Key events of the X server, sent to the Wine desktop's window; a hold is repeated by the
    server's own auto-repeat."""

    def __init__(self):
        settings = subprocess.run(["xset", "q"], env=x_env(), capture_output=True, text=True,
                                  check=True, timeout=30).stdout
        assert "auto repeat:  on" in settings, "the test display repeats no held key"
        desktop = subprocess.run(["xdotool", "search", "--name", "Wine desktop"], env=x_env(),
                                 capture_output=True, text=True, timeout=30).stdout.split()
        assert desktop, "no Wine desktop window on the display"
        xdotool("windowfocus", "--sync", desktop[0])

    @staticmethod
    def x_combo(combo):
        return "+".join(X_KEY_NAMES.get(key, key) for key in combo.split("+"))

    def presses(self, combo, count, interval_ms):
        keys = self.x_combo(combo)
        chain = []
        for _ in range(count):
            chain += ["keydown", keys, "sleep", "0.03", "keyup", keys,
                      "sleep", f"{(interval_ms - 30) / 1000:.3f}"]
        xdotool(*chain)

    def hold(self, combo, seconds):
        keys = self.x_combo(combo)
        xdotool("keydown", keys, "sleep", str(seconds), "keyup", keys)


class PressesAndHolds(Scenario):
    """Two presses 100 ms apart, five presses 150 ms apart, a 2-second hold: 2, 5 and 1 files."""

    def assert_files_after(self, action, expected, what):
        before = len(folder_names(self.shots))
        action()
        try:
            wait_pictures(self.shots, before + expected)
        except AssertionError:
            pass  # the count below tells how many came
        # Every press and repeat has been given: one taken twice has been saved by now.
        self.wait_handled()
        self.assertEqual(len(folder_names(self.shots)) - before, expected, what)

    def check(self, source, combos):
        for combo in combos:
            with self.subTest(keys=type(source).__name__, combo=combo):
                self.assert_files_after(lambda: source.presses(combo, 2, 100), 2,
                                        "two presses 100 ms apart")
                self.assert_files_after(lambda: source.presses(combo, 5, 150), 5,
                                        "five presses 150 ms apart")
                self.assert_files_after(lambda: source.hold(combo, 2), 1, "a 2-second hold")

    def check_default_mode(self, keys):
        self.start_saving()
        source = keys()
        # Alt+PrintScreen captures the window in front: there is one.
        pattern = self.helper("pattern", 120, 90, 360, 240)
        self.bring_forward(pattern.info["hwnd"])
        self.check(source, ["snapshot", "alt+snapshot"])

    def test_default_combinations_by_send_input(self):
        self.check_default_mode(SendInputKeys)

    def test_default_combinations_by_x_key_events(self):
        self.check_default_mode(XServerKeys)

    # One source of keys per program run, as with one keyboard: keys that a program injected
    # are unknown to the X server, and mixing the two in one desktop was seen to lose an X press.
    def check_custom_mode(self, keys):
        self.start_saving(hotkeys={"isDefaultHotKey": 0, "FullScreen": "Ctrl+Alt+F",
                                   "ActiveWindow": "Ctrl+Alt+G"})
        source = keys()
        # A window in front, as on a user's desktop: with none, Wine sends the key events of
        # injected keys to no raw input sink, and every repeat would count as a new press.
        pattern = self.helper("pattern", 120, 90, 360, 240)
        self.bring_forward(pattern.info["hwnd"])
        self.check(source, ["ctrl+alt+f"])

    def test_custom_combination_by_send_input(self):
        self.check_custom_mode(SendInputKeys)

    def test_custom_combination_by_x_key_events(self):
        self.check_custom_mode(XServerKeys)


class HeldKeyIntoABrokenFolder(Scenario):
    def test_held_print_screen_with_a_broken_save_path_opens_one_box(self):
        app = self.start_saving(save_path=self.folder / "no-parent" / "shots")
        SendInputKeys().hold("snapshot", 2)
        box = self.wait_window(app, cls="#32770", title=ERROR_TITLE)
        self.wait_handled()  # the whole hold, its repeats included
        self.screenshot("one-error-box")
        self.assertEqual(len(self.message_boxes(app, title=ERROR_TITLE)), 1)
        self.assertEqual(box.child_text(MB_TEXT_ID), "Invalid filename.")
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(app), what="the box to close")
        self.wait_handled()
        self.assertEqual(self.message_boxes(app), [], "no second box for the same hold")
        # The program answers the tray afterwards.
        menu = self.open_tray_menu(app)
        self.assertTrue(menu["visible"])
        self.keys("escape")


class BoxesDoNotStack(Scenario):
    def test_a_second_about_brings_the_open_box_forward_instead_of_opening_another(self):
        app = self.app = self.start_quirtle()
        self.open_tray_menu(app)
        self.keys("a")
        box = self.wait_window(app, cls="#32770", title="关于")
        self.open_tray_menu(app)
        self.keys("a")
        self.wait_handled()
        self.assertEqual(len(self.message_boxes(app, title="关于")), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(app), what="the box to close")
        # With the box gone, About opens again.
        self.open_tray_menu(app)
        self.keys("a")
        self.close_box(self.wait_window(app, cls="#32770", title="关于"))

    def read_only_folder(self):
        """A folder no picture can be created in, and the pattern of the error's text: a
        read-only tmpfs where the tests run as root (who may write anywhere else), else a folder
        whose parent is missing."""
        try:
            return self.small_disk("size=1m", "ro"), CANNOT_CREATE_BMP
        except unittest.SkipTest:
            return self.folder / "no-parent" / "shots", r"^Invalid filename\.$"

    def test_errors_while_the_about_box_is_up_are_shown_once_it_closes(self):
        shots, expected_text = self.read_only_folder()
        app = self.start_saving(save_path=shots)
        self.open_tray_menu(app)
        self.keys("a")
        about = self.wait_window(app, cls="#32770", title="关于")
        # Five failing captures, each a real press, while the box is up.
        SendInputKeys().presses("snapshot", 5, 150)
        self.wait_handled()
        self.assertEqual(self.message_boxes(app, title=ERROR_TITLE), [], "a box over the box")
        self.close_box(about)
        box = self.wait_window(app, cls="#32770", title=ERROR_TITLE)
        self.screenshot("error-after-about")
        self.assertRegex(box.child_text(MB_TEXT_ID), expected_text)
        # The five identical failures are one box.
        self.wait_handled()
        self.assertEqual(len(self.message_boxes(app)), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(app), what="the error box to close")
        self.wait_handled()
        self.assertEqual(self.message_boxes(app), [])
        self.assertEqual(folder_names(shots), [])


if __name__ == "__main__":
    unittest.main()
