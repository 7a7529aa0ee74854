"""CopyToClipboard: each saved capture also lands on the clipboard, read back by another program."""
import struct
import unittest

from quirtle_e2e import (MB_TEXT_ID, PROBE, Scenario, crop_rgb, folder_names, probe, read_bmp,
                         read_rgb, wait_for, wait_pictures, windows_path, xdotool)
from region_scenario import LEFT, PARKED, SELECTION

CLIPBOARD_BUSY = "图片已保存，但未能复制到剪贴板：另一个程序正在使用剪贴板。\r\n"
BEFORE = "put there before the capture"


def parse_dib(data):
    """An independent reader of the CF_DIB block: (width, height, RGB bytes) of a 24-bit,
    uncompressed BITMAPINFOHEADER picture."""
    size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 0)
    assert (size, planes, bits, compression) == (40, 1, 24, 0), (size, planes, bits, compression)
    stride = ((width * 24 + 31) // 32) * 4
    assert len(data) >= size + stride * abs(height), len(data)
    rows = []
    for y in range(abs(height)):
        row_index = abs(height) - 1 - y if height > 0 else y
        row = data[size + row_index * stride: size + row_index * stride + width * 3]
        out = bytearray(width * 3)
        out[0::3], out[1::3], out[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(bytes(out))
    return width, abs(height), b"".join(rows)


class Clipboard(Scenario):
    def start_over_text(self, pic_format, **save):
        """Quirtle saving into self.shots, with a text on the clipboard that a copy replaces."""
        self.start_saving(pic_format, **save)
        self.assertEqual(probe("clipboard-put", BEFORE)[0]["put"], True)
        return self.app

    def read_clipboard(self):
        """(report, DIB pixels, PNG bytes) of the clipboard as another program reads it; None
        when the probe could not open it."""
        dib, png = self.folder / "clipboard.dib", self.folder / "clipboard.png"
        for stale in (dib, png):
            stale.unlink(missing_ok=True)
        reports = probe("clipboard-read", windows_path(dib), windows_path(png))
        if not reports:
            return None
        [report] = reports
        return (report, parse_dib(dib.read_bytes()) if report["dib"] else None,
                png.read_bytes() if report["png"] else None)

    def copied_clipboard(self):
        """The clipboard once a picture is on it: Quirtle copies after the file has its name."""
        def with_picture():
            read = self.read_clipboard()
            return read if read and read[0]["dib"] else None
        return wait_for(with_picture, what="a picture on the clipboard")

    def assert_copied(self, picture, expected_pixels, png=False):
        report, pixels, png_bytes = self.copied_clipboard()
        self.assertEqual(report["text"], "", "the text put there before is gone")
        self.assertEqual(pixels, expected_pixels)
        if png:
            self.assertEqual(png_bytes, picture.read_bytes())
        else:
            self.assertIsNone(png_bytes, "only PNG captures put the PNG format")
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])

    def test_bmp_full_screen_copies_the_saved_pixels(self):
        self.helper("pattern", 100, 80, 420, 300)
        self.start_over_text(1, CopyToClipboard=1)
        self.choose(1)
        [picture] = wait_pictures(self.shots)
        self.assert_copied(picture, read_bmp(picture))

    def test_png_active_window_copies_the_pixels_and_the_file(self):
        self.start_over_text(2, CopyToClipboard="0x1")  # the same integer rules as the other keys
        pattern = self.helper("pattern", 150, 120, 400, 260)
        self.choose(2, then_foreground=pattern.info["hwnd"])
        [picture] = wait_pictures(self.shots)
        self.assertEqual(read_rgb(picture)[:2], (400, 260))
        self.assert_copied(picture, read_rgb(picture), png=True)

    def test_jpeg_region_copies_the_undimmed_selection_before_compression(self):
        self.start_over_text(0, CopyToClipboard=1)
        self.helper("pattern", 80, 60, 460, 320)
        xdotool("mousemove", *PARKED)
        original = self.settled_pixels("original")
        self.press_for("ctrl+alt+x", lambda: any(w["class"] == "TForm4" and w["visible"]
                                                 for w in self.app.windows()), "the overlay")
        xdotool("mousemove", *SELECTION[:2])
        xdotool("mousedown", LEFT)
        xdotool("mousemove", 200, 150)
        xdotool("mousemove", *SELECTION[2:])
        self.wait_handled()  # the release ends the drag where the overlay saw it go
        xdotool("mouseup", LEFT)
        [picture] = wait_pictures(self.shots)
        self.assertTrue(picture.name.endswith(".jpg"))
        self.assert_copied(picture, crop_rgb(original, SELECTION))

    def test_absent_zero_or_other_values_leave_the_clipboard_alone(self):
        for value in (None, "0", "2"):
            with self.subTest(CopyToClipboard=value):
                extra = {} if value is None else {"CopyToClipboard": value}
                self.start_over_text(1, **extra)
                self.choose(1)
                [picture] = wait_pictures(self.shots)
                # A copy would have been made before Quirtle waited for input again.
                self.wait_handled()
                report, pixels, _ = self.read_clipboard()
                self.assertEqual(report["text"], BEFORE)
                self.assertIsNone(pixels)
                self.app.end()
                wait_for(lambda: not self.app.windows(), what="Quirtle to end")
                picture.unlink()

    def test_clipboard_held_by_another_program(self):
        record = self.folder / "cmdline.txt"
        self.start_over_text(1, CopyToClipboard=1, Command=windows_path(PROBE),
                             Parameter=f"record {windows_path(record)} %filename%")
        # Held for longer than Quirtle tries: saved, the command runs, one box tells.
        self.helper("clipboard-hold", 2000, "snapshot")
        [picture] = wait_pictures(self.shots)
        box = self.wait_window(self.app, cls="#32770", title="Quirtle by Durnavel")
        self.screenshot("clipboard-busy", box.rect)
        self.assertEqual(box.child_text(MB_TEXT_ID), f'{CLIPBOARD_BUSY}"{windows_path(picture)}"')
        self.assertIn(windows_path(picture),
                      wait_for(lambda: record.exists() and record.read_text("utf-8"),
                               what="the command to run"))
        self.wait_handled()
        self.assertEqual(len(self.message_boxes(self.app)), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")
        self.assertEqual(self.read_clipboard()[0]["text"], BEFORE)
        # Held for 400 ms from the press, less than the half second Quirtle keeps trying (the
        # timing is what is tested): the copy waits for it and no box comes.
        self.helper("clipboard-hold", 400, "snapshot")
        second = wait_pictures(self.shots, count=2)[-1]
        self.assert_copied(second, read_bmp(second))

    def test_presses_while_the_clipboard_stays_held_give_one_box(self):
        record = self.folder / "commands.txt"
        self.start_over_text(1, CopyToClipboard=1, Command=windows_path(PROBE),
                             Parameter=f"record-line {windows_path(record)} %filename%")
        # Three presses a second apart, all while the clipboard is held.
        self.helper("clipboard-hold", 6000)
        probe("presses", "snapshot", 3, 1000)
        pictures = sorted(wait_pictures(self.shots, count=3), key=lambda p: p.stat().st_mtime_ns)
        commands = wait_for(lambda: record.exists() and
                            len(record.read_text("utf-8").splitlines()) == 3 and
                            record.read_text("utf-8"), what="a command after each picture")
        for picture in pictures:
            self.assertIn(windows_path(picture), commands)
        # One box, naming the first picture; the presses behind it added none.
        box = self.wait_window(self.app, cls="#32770", title="Quirtle by Durnavel")
        self.assertEqual(box.child_text(MB_TEXT_ID),
                         f'{CLIPBOARD_BUSY}"{windows_path(pictures[0])}"')
        self.wait_handled()
        self.assertEqual(len(self.message_boxes(self.app)), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [], "a waiting box for the same failure")
        self.assertEqual(folder_names(self.shots), sorted(p.name for p in pictures))


if __name__ == "__main__":
    unittest.main()
