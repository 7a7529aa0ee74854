"""The quiet notice after each saved picture ([Save] Notify=1): the shell's notice names the
picture without taking the foreground, the tray tooltip names it too, and the notice or a double
click on the icon shows the picture selected in the file manager. Without the option none of it.

Wine's shell holds every notice for 2 s before its window appears (its balloon timer) and never
tells the program of a click on the notice; the click is what the Windows shell then sends to the
icon (NIN_BALLOONUSERCLICK through the icon's callback message), sent here by the probe."""
import os
import time
import unittest

from quirtle_e2e import (ERROR_TITLE, MB_TEXT_ID, TRAY_ICON_POINT, Scenario, all_windows, probe,
                         read_bmp, wait_for, wait_pictures, windows_path, xdotool)

TTS_BALLOON = 0x40
TRAY_CALLBACK = 0x8001  # WM_APP + 1, the callback message Quirtle gives its icon
NIN_BALLOONUSERCLICK = 0x405
# Quirtle asks for the notice 0.4 s after the save; Wine's shell shows it 2 s after that.
WINE_NOTICE_DELAY = 2.0
NOTICE_TIMEOUT = 2.0 + WINE_NOTICE_DELAY


def notices():
    """The texts of the shell's notices on screen (its balloon windows)."""
    return [w["title"] for w in all_windows() if w["class"] == "tooltips_class32"
            and w["visible"] and w["style"] & TTS_BALLOON]


def file_managers():
    return [w for w in all_windows() if w["class"] == "ExplorerWClass" and w["visible"]]


class SaveNotices(Scenario):
    def setUp(self):
        super().setUp()
        # File manager windows belong to the desktop's shell, not to this test's folder.
        self.addCleanup(self.close_file_managers)

    def close_file_managers(self):
        for window in file_managers():
            probe("close", window.hwnd)
        wait_for(lambda: not file_managers(), what="the file manager windows to close")

    def start_notifying(self, **save):
        self.pattern = self.helper("pattern", 100, 100, 400, 300)
        self.start_saving(Notify=1, **save)
        self.bring_forward(self.pattern.info["hwnd"])

    def foreground(self):
        return probe("foreground", 0)[0]["foreground"]

    def capture(self):
        """PrintScreen; returns the picture's file name once it is written."""
        self.keys("snapshot")
        return wait_pictures(self.shots)[0].name

    def wait_notice(self, text):
        return wait_for(lambda: text in notices(), timeout=NOTICE_TIMEOUT, interval=0.1,
                        what=f"the notice {text!r}")

    def tray_tooltip(self):
        """The tooltip the shell shows while the pointer rests on the icon."""
        xdotool("mousemove", *TRAY_ICON_POINT)
        try:
            return wait_for(lambda: next((w["title"] for w in all_windows()
                                          if w["class"] == "tooltips_class32" and w["visible"]
                                          and not w["style"] & TTS_BALLOON), None),
                            what="the tray icon's tooltip")
        finally:
            self.mouse_away()

    def double_click_tray(self):
        xdotool("mousemove", *TRAY_ICON_POINT, "click", "--repeat", "2", "--delay", "80", "1")
        self.mouse_away()

    def click_notice(self):
        icon = next(w for w in self.app.windows() if w["class"] == "QuirtleTrayIcon")
        probe("send", icon.hwnd, TRAY_CALLBACK, 1, NIN_BALLOONUSERCLICK)

    def assert_shown(self, folder, selected):
        """A file manager window on the folder comes up with exactly these items selected (its
        view fills in after the window appears); then it is closed."""
        window = wait_for(lambda: next((w for w in file_managers()
                                        if w["title"] == folder.name), None),
                          what=f"a file manager window on {folder}")
        shown = []

        def settled():
            shown[:] = [probe("list-selection", window.hwnd)[0]]
            return shown[0] == {"list": True, "selected": selected}
        try:
            wait_for(settled, what=f"{selected} selected in {folder}")
        except AssertionError:
            self.fail(f"the file manager shows {shown[0]}, not {selected} selected")
        self.close_file_managers()

    def test_the_notice_names_the_picture_and_leaves_the_foreground_alone(self):
        self.start_notifying(CopyToClipboard=1)
        self.assertEqual(self.foreground(), self.pattern.info["hwnd"])
        self.assertEqual(self.tray_tooltip(), "Quirtle")  # nothing saved yet
        name = self.capture()
        self.wait_notice(f"{name}\n位于：{windows_path(self.shots)}\n也已复制到剪贴板。")
        self.screenshot("notice")
        self.assertEqual(self.foreground(), self.pattern.info["hwnd"])
        self.assertEqual(self.tray_tooltip(), f"Quirtle\n{name}")
        self.assertEqual(self.message_boxes(self.app), [])

    def test_the_notice_and_a_double_click_show_the_picture_in_its_folder(self):
        self.start_notifying()
        name = self.capture()
        self.wait_notice(f"{name}\n位于：{windows_path(self.shots)}")
        self.click_notice()
        self.assert_shown(self.shots, [name])
        self.double_click_tray()
        self.assert_shown(self.shots, [name])
        # The picture gone: its folder alone, and no box.
        os.remove(self.shots / name)
        self.double_click_tray()
        self.assert_shown(self.shots, [])
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])

        # The folder gone too: a box says so and nothing opens.
        os.rmdir(self.shots)
        self.click_notice()
        self.assertEqual(self.error_box_text(),
                         f"截图所在的文件夹已不存在：\r\n{windows_path(self.shots)}")
        self.assertEqual(file_managers(), [])

    def test_a_notice_still_up_is_in_neither_the_next_picture_nor_over_the_region_overlay(self):
        self.start_notifying()
        first = self.capture()
        self.wait_notice(f"{first}\n位于：{windows_path(self.shots)}")
        self.screenshot("notice-up")
        self.keys("snapshot")
        [second] = [p for p in wait_pictures(self.shots, 2) if p.name != first]
        self.assertEqual(notices(), [])
        # Nothing else moved on the screen: the picture is the first one again.
        self.assertEqual(read_bmp(second), read_bmp(self.shots / first),
                         "the notice is in the picture taken while it was up")
        # The region overlay: the notice goes before the screen is frozen under it.
        self.wait_notice(f"{second.name}\n位于：{windows_path(self.shots)}")
        self.press_for("ctrl+alt+x", lambda: any(
            w["class"] == "TForm4" and w["visible"] for w in self.app.windows()), "the overlay")
        self.assertEqual(notices(), [])
        self.keys("escape")
        wait_for(lambda: not any(w["class"] == "TForm4" and w["visible"]
                                 for w in self.app.windows()), what="the overlay to close")

    def test_a_burst_gives_one_notice_for_the_last_picture(self):
        self.start_notifying()
        probe("presses", "snapshot", 5, 150, timeout=30)
        pictures = wait_pictures(self.shots, count=5)
        self.assertEqual(len(pictures), 5)
        last = max(pictures, key=lambda p: (p.stat().st_mtime_ns, p.name)).name
        wanted = f"{last}\n位于：{windows_path(self.shots)}"
        seen = set()

        def last_shown():
            seen.update(notices())
            return wanted in seen
        wait_for(last_shown, timeout=NOTICE_TIMEOUT, interval=0.1, what="the last picture's notice")
        # A queue would bring the others after it; watched for as long as a notice stays.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            seen.update(notices())
        self.assertEqual(seen, {wanted})
        self.assertEqual(self.foreground(), self.pattern.info["hwnd"])

    def test_without_the_option_there_is_no_notice_and_a_double_click_does_nothing(self):
        pattern = self.helper("pattern", 100, 100, 400, 300)
        self.start_saving()
        self.bring_forward(pattern.info["hwnd"])
        self.keys("snapshot")
        wait_pictures(self.shots)
        # Longer than a notice would take to come.
        deadline = time.monotonic() + NOTICE_TIMEOUT + 1
        while time.monotonic() < deadline:
            self.assertEqual(notices(), [])
        self.assertEqual(self.tray_tooltip(), "Quirtle")
        self.double_click_tray()
        self.wait_handled()
        time.sleep(1)  # a file manager that was asked for would be up by now
        self.assertEqual(file_managers(), [])
        self.assertEqual(self.foreground(), pattern.info["hwnd"])


if __name__ == "__main__":
    unittest.main()
