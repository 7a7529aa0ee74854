"""Captures from the tray menu: what lands on disk, how it is named, and what happens next."""
import os
import re
import time
import unittest

from quirtle_e2e import (CANNOT_CREATE_BMP, PROBE, SCREEN_HEIGHT, Scenario, folder_names, probe,
                         crop_rgb, psnr, libjpeg_reference, read_bmp, read_rgb,
                         processes_with, wait_for, wait_pictures, windows_attributes,
                         windows_path)

NAME = re.compile(r"^Quirtle_(\d{4})-(\d\d)-(\d\d)_(\d\d)-(\d\d)-(\d\d)(_\d+)?\.(jpg|bmp|png)$")


class FullScreen(Scenario):
    def capture(self, pic_format):
        pattern = self.helper("pattern", 100, 80, 420, 300)
        self.start_saving(pic_format)
        before = time.time()
        self.choose(1)
        [picture] = wait_pictures(self.shots)
        after = time.time()
        screen = self.screen_pixels("screen")
        match = NAME.match(picture.name)
        self.assertIsNotNone(match, picture.name)
        stamp = time.mktime(tuple(int(g) for g in match.groups()[:6]) + (0, 0, -1))
        self.assertTrue(int(before) - 1 <= stamp <= after + 1, (picture.name, before, after))
        self.assertTrue(pattern.running())  # the pattern was on screen throughout
        self.pattern_rect = tuple(pattern.info["rect"])
        return picture, screen

    def test_bmp_equals_the_screen(self):
        picture, screen = self.capture(1)
        self.assertTrue(picture.name.endswith(".bmp"))
        self.assertEqual(read_bmp(picture), screen)

    def test_jpeg_is_close_to_the_screen(self):
        picture, screen = self.capture(0)
        self.assertTrue(picture.name.endswith(".jpg"))
        decoded = read_rgb(picture)  # ImageMagick decodes JPEG with libjpeg
        self.assertEqual(decoded[:2], screen[:2])
        # Measured on the detailed pattern, not on a mostly flat desktop that any JPEG gets
        # right; libjpeg itself at the same quality sets the bar.
        reference = libjpeg_reference(self.artifacts / "screen.png")
        ours = psnr(crop_rgb(decoded, self.pattern_rect)[2], crop_rgb(screen, self.pattern_rect)[2])
        self.assertGreaterEqual(ours, psnr(crop_rgb(reference, self.pattern_rect)[2],
                                           crop_rgb(screen, self.pattern_rect)[2]) - 0.5)

    def test_png_equals_the_screen(self):
        picture, screen = self.capture(2)
        self.assertTrue(picture.name.endswith(".png"))
        self.assertEqual(read_rgb(picture), screen)  # ImageMagick decodes PNG with libpng


    def test_no_graphics_dll_is_loaded_at_start_or_for_sdr_monitors(self):
        # The HDR grab's DLLs come only for a monitor in HDR; Wine's are all SDR.
        self.start_saving(1)
        pid = self.app.windows_pid

        def modules():
            [listing] = probe("modules", pid)
            names = {name.lower() for name in listing["modules"]}
            self.assertIn("user32.dll", names)  # the listing sees the process's DLLs
            return names

        graphics = {"dxgi.dll", "d3d11.dll", "wined3d.dll"}
        self.assertFalse(modules() & graphics)
        self.choose(1)
        wait_pictures(self.shots)
        self.wait_handled()
        self.assertFalse(modules() & graphics)
        # The active window's grab reads the monitors its own way.
        pattern = self.helper("pattern", 120, 90, 360, 240)
        self.bring_forward(pattern.info["hwnd"])
        self.keys("alt+snapshot")
        wait_pictures(self.shots, 2)
        self.wait_handled()
        self.assertFalse(modules() & graphics)


class ActiveWindow(Scenario):
    def capture_window(self, *pattern_args):
        # Quirtle first: its tray icon brings up the taskbar, which makes the work area.
        self.start_saving(1)
        pattern = self.helper("pattern", *pattern_args)
        # The menu item waits half a second so the user can bring the window forward.
        self.choose(2, then_foreground=pattern.info["hwnd"])
        [picture] = wait_pictures(self.shots)
        return pattern, read_bmp(picture)

    def test_window_in_front_gives_exactly_its_rectangle(self):
        pattern, picture = self.capture_window(150, 120, 400, 260)
        rect = tuple(pattern.info["rect"])
        screen = self.screen_pixels("screen")
        self.assertEqual(picture, crop_rgb(screen, rect))

    def test_window_beyond_the_left_edge_comes_out_full_size_with_white(self):
        pattern, picture = self.capture_window(-100, 120, 400, 260)
        left, top, right, bottom = pattern.info["rect"]
        self.assertLess(left, 0)
        width, height, pixels = picture
        self.assertEqual((width, height), (right - left, bottom - top))
        screen = self.screen_pixels("screen")
        off = -left
        white_columns = crop_rgb(picture, (0, 0, off, height))[2]
        self.assertEqual(white_columns, b"\xff" * (off * height * 3))
        self.assertEqual(crop_rgb(picture, (off, 0, width, height)),
                         crop_rgb(screen, (0, top, right, bottom)))

    def test_maximized_window_gives_the_work_area(self):
        pattern, picture = self.capture_window(100, 100, 300, 200, "max")
        [metrics] = probe("metrics")
        work_area = tuple(metrics["workarea"])
        self.assertLess(work_area[3], SCREEN_HEIGHT, "the taskbar takes the bottom of the screen")
        self.assertNotEqual(tuple(pattern.info["rect"]), work_area)
        screen = self.screen_pixels("screen")
        self.assertEqual(picture, crop_rgb(screen, work_area))


class SaveFolder(Scenario):
    def test_missing_folder_with_existing_parent_is_created(self):
        self.start_saving(1, save_path=self.folder / "parent" / "shots")
        (self.folder / "parent").mkdir()
        self.choose(1)
        wait_pictures(self.shots)

    def test_missing_parent_shows_invalid_filename_and_the_program_keeps_working(self):
        app = self.start_saving(1, save_path=self.folder / "no-parent" / "shots")
        self.choose(1)
        self.assertEqual(self.error_box_text(), "Invalid filename.")
        self.assertTrue(app.running())
        (self.folder / "no-parent").mkdir()
        self.choose(1)
        wait_pictures(self.shots)

    def test_file_that_cannot_be_created_shows_the_system_reason(self):
        deep = self.folder
        while len(windows_path(deep)) < 240:
            deep = deep / "d123456789"
        deep.mkdir(parents=True)
        app = self.start_saving(1, save_path=deep)
        self.choose(1)
        self.assertRegex(self.error_box_text(), CANNOT_CREATE_BMP)
        self.assertTrue(app.running())
        self.assertEqual(folder_names(deep), [])


def hide(path):
    """Gives a file the hidden attribute as Wine keeps it (its user.DOSATTRIB)."""
    os.setxattr(path, "user.DOSATTRIB", b"0x2")
    assert windows_attributes(path) & 2


class AbandonedTemporaries(Scenario):
    def test_only_quirtles_own_abandoned_temporaries_go_and_only_once(self):
        shots = self.folder / "shots"
        shots.mkdir()
        (shots / "~Quirtle-notes.tmp").write_text("the user's notes")
        (shots / "~Quirtle-1-1.tmp").mkdir()  # a folder of a temporary's name
        (shots / "~Quirtle-1-1.tmp" / "inside.txt").write_text("kept")
        precious = self.folder / "precious.txt"
        precious.write_text("what a link of a temporary's name points to")
        (shots / "~Quirtle-2-2.tmp").symlink_to(precious)
        abandoned = shots / "~Quirtle-4000000001-1.tmp"
        abandoned.write_bytes(b"left by a Quirtle that was ended")
        hide(abandoned)  # as a writer leaves its temporary until the picture is complete
        # A whole picture that could not be named stays, an ordinary file of a temporary's name.
        kept = shots / "~Quirtle-4000000001-3.tmp"
        kept.write_bytes(b"a whole picture")
        self.start_saving(1, save_path=shots)
        self.choose(1)
        wait_pictures(shots)
        self.assertFalse(abandoned.exists())
        self.assertEqual(kept.read_bytes(), b"a whole picture")
        self.assertEqual((shots / "~Quirtle-notes.tmp").read_text(), "the user's notes")
        self.assertEqual((shots / "~Quirtle-1-1.tmp" / "inside.txt").read_text(), "kept")
        self.assertEqual(precious.read_text(), "what a link of a temporary's name points to")
        # The folder was looked through once in this run: a later save does not search it again.
        later = shots / "~Quirtle-4000000001-2.tmp"
        later.write_bytes(b"abandoned after the first save")
        hide(later)
        self.choose(1)
        wait_pictures(shots, 2)
        self.assertTrue(later.exists())


class PostSaveCommand(Scenario):
    def test_placeholders_in_any_case_are_replaced_by_the_full_path(self):
        record = self.folder / "cmdline.txt"
        shots = self.folder / "with space"
        self.start_saving(1, save_path=shots, Command=windows_path(PROBE),
                          Parameter=f"record {windows_path(record)} <%FileName%> and "
                                    f"<%filename%> and \"%FILENAME%\" end")
        self.choose(1)
        [picture] = wait_pictures(shots)
        line = wait_for(lambda: record.exists() and record.read_text("utf-8"),
                        what="the command to run")
        path = windows_path(picture)
        self.assertIn(f"<{path}> and <{path}> and \"{path}\" end", line)

    def test_empty_command_launches_nothing(self):
        record = self.folder / "cmdline.txt"
        self.start_saving(1, Command="", Parameter=f"record {windows_path(record)}")
        self.choose(1)
        wait_pictures(self.shots)
        # A command would have been started before Quirtle went back to waiting for input.
        self.wait_handled()
        self.assertEqual(processes_with(windows_path(record)), [])
        self.assertFalse(record.exists())


if __name__ == "__main__":
    unittest.main()
