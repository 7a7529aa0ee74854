"""Global hotkeys: registration (default and custom), refusals, dispatch, release at exit."""
import struct
import time
import unittest

from quirtle_e2e import (MB_TEXT_ID, Scenario, crop_rgb, folder_names, probe, read_bmp,
                         wait_pictures)

MOD_ALT, MOD_CONTROL = 1, 2
VK_SNAPSHOT = 0x2C
ATOMS = ["MAVO_Quirtle_FULL", "MAVO_Quirtle_RECT", "MAVO_Quirtle_Active"]
CUSTOM = {"isDefaultHotKey": 0, "FullScreen": "Ctrl+Alt+F", "ActiveWindow": "Ctrl+Alt+G"}


def one_pixel_bmp(value):
    """A whole BMP file of one pixel whose colour is the value: a picture the user saved."""
    pixel = struct.pack("<I", value & 0xFFFFFF)  # blue, green, red and the row's padding
    info = struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 24, 0, len(pixel), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixel), 0, 0, 14 + len(info)) + \
        info + pixel


class HotKeyScenario(Scenario):
    def assert_no_picture_after(self, *combos):
        self.keys(*combos)
        self.wait_handled()  # a capture would have been saved before Quirtle waited again
        self.assertEqual(folder_names(self.shots), [])

    def warning_box(self, app, text):
        """The one box at start-up telling that a hotkey was refused."""
        box = self.wait_window(app, cls="#32770", title="提示")
        self.assertEqual(box.child_text(MB_TEXT_ID), text)
        self.wait_handled()
        self.assertEqual(len(self.message_boxes(app)), 1)
        return box

    def close_and_wait_ready(self, box):
        """Closes a box of the start-up and waits until the start-up is over."""
        self.close_box(box)
        self.wait_tray_icon()
        self.wait_handled()


class DefaultMode(HotKeyScenario):
    def test_print_screen_captures_the_screen(self):
        self.start_saving()
        self.keys("snapshot")
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture), self.screen_pixels("screen"))

    def test_alt_print_screen_captures_the_window_in_front(self):
        self.start_saving()
        pattern = self.helper("pattern", 120, 90, 360, 240)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("alt+snapshot")
        [picture] = wait_pictures(self.shots)
        screen = self.screen_pixels("screen")
        self.assertEqual(read_bmp(picture), crop_rgb(screen, tuple(pattern.info["rect"])))

    def test_a_taken_name_gets_the_first_free_number_of_its_second(self):
        self.start_saving()
        self.shots.mkdir(parents=True, exist_ok=True)
        # Each second the press can land in already holds its plain name, _2 and _4.
        planted = {}
        now = time.time()
        for ahead in range(5):
            stem = "Quirtle_" + time.strftime("%Y-%m-%d_%H-%M-%S", time.localtime(now + ahead))
            for number in ("", "_2", "_4"):
                path = self.shots / f"{stem}{number}.bmp"
                path.write_bytes(one_pixel_bmp(len(planted)))  # each one of its own
                planted[path] = path.read_bytes()
        self.keys("snapshot")
        files = wait_pictures(self.shots, len(planted) + 1)
        [picture] = [f for f in files if f not in planted]
        self.assertRegex(picture.name, r"^Quirtle_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_3\.bmp$")
        self.assertIn(picture.with_name(picture.name.replace("_3.bmp", ".bmp")), planted)
        self.assertEqual(read_bmp(picture)[:2], (1280, 800))
        for path, content in planted.items():
            self.assertEqual(path.read_bytes(), content, f"{path.name} was changed")

    def test_full_screen_notice_makes_the_window_capture_take_the_whole_desktop(self):
        app = self.start_saving()
        main = next(w for w in app.windows() if w["class"] == "TForm4")
        pattern = self.helper("pattern", 120, 90, 360, 240)
        appbar_notice = 0x410
        seen = set()
        # Every notice sets the flag from its LParam, whatever its code (WParam).
        for code, lparam, size in [(2, 1, (1280, 800)), (0, 0, (360, 240)), (7, 5, (1280, 800)),
                                   (2, 0, (360, 240))]:
            probe("send", main.hwnd, appbar_notice, code, lparam)
            self.bring_forward(pattern.info["hwnd"])
            self.keys("alt+snapshot")
            [newest] = set(wait_pictures(self.shots, len(seen) + 1)) - seen
            seen.add(newest)
            self.assertEqual(read_bmp(newest)[:2], size, (code, lparam))

    def test_print_screen_held_by_another_program(self):
        holder = self.helper("hold-hotkey", 0, VK_SNAPSHOT)
        self.assertTrue(holder.info["held"])
        app = self.start_saving(wait=False)
        self.close_and_wait_ready(self.warning_box(app, "注册全屏截图热键失败！"))
        pattern = self.helper("pattern", 100, 100, 300, 200)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("alt+snapshot")
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture)[:2], (300, 200))


class CustomMode(HotKeyScenario):
    def test_custom_combinations_capture_and_print_screen_does_nothing(self):
        self.start_saving(hotkeys=CUSTOM)
        self.assert_no_picture_after("snapshot")
        self.keys("ctrl+alt+f")
        [full] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(full)[:2], (1280, 800))
        pattern = self.helper("pattern", 200, 150, 320, 200)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("ctrl+alt+g")
        files = wait_pictures(self.shots, 2)
        window = read_bmp(next(f for f in files if f != full))
        self.assertEqual(window[:2], (320, 200))

    def test_same_combination_for_full_screen_and_region(self):
        app = self.start_saving(wait=False, hotkeys=dict(
            isDefaultHotKey=0, FullScreen="Ctrl+Alt+X", Rectangle="Ctrl+Alt+X"))
        self.close_and_wait_ready(self.warning_box(app, "注册区域截图热键失败！"))
        self.keys("ctrl+alt+x")
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_bmp(picture)[:2], (1280, 800))


class Release(HotKeyScenario):
    def test_exit_deletes_the_atoms_and_frees_the_combinations(self):
        probe("clear-atoms", *ATOMS)  # left over from copies that earlier tests killed
        self.assertFalse(any(a["found"] for a in probe("atoms", *ATOMS)))
        app = self.start_saving(hotkeys=CUSTOM)
        self.assertTrue(all(a["found"] for a in probe("atoms", *ATOMS)))
        self.keys("ctrl+alt+f")  # the combination is Quirtle's while it runs
        wait_pictures(self.shots)
        self.open_tray_menu(app)
        self.keys("e")
        self.assertEqual(app.wait_exit(), 0)
        self.assertFalse(any(a["found"] for a in probe("atoms", *ATOMS)))
        for key in "FGX":
            self.assertTrue(probe("register-hotkey", MOD_CONTROL | MOD_ALT, ord(key))[0]["registered"],
                            key)


if __name__ == "__main__":
    unittest.main()
