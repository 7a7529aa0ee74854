"""The user guide's examples, run as a user would write them: its complete settings files (in both
languages), the examples of its single keys, and its post-save commands. The settings files are
taken from the guide itself, so that what it shows is what is tested. Only what Wine has not is
put in place: a drive D: (a folder of the test's own) and Paint (the probe under Paint's name)."""
import re
import unittest

import quirtle_e2e as e2e
from quirtle_e2e import (PROBE, SCREEN_HEIGHT, SCREEN_WIDTH, SOURCE_DIR, Scenario, picture_files,
                         read_rgb, wait_for, wait_pictures, windows_path)

GUIDE = (SOURCE_DIR / "docs" / "guide.md").read_text("utf-8")


def indented_block(after):
    """The indented lines that follow the line ending with `after` in the guide."""
    lines = GUIDE.splitlines()
    start = next(i for i, line in enumerate(lines) if line.rstrip().endswith(after))
    block = []
    for line in lines[start + 1:]:
        if line.startswith("    "):
            block.append(line[4:])
        elif block:
            break
    return block


def probe_combo(hotkey):
    """The probe's name of a settings hotkey: "Ctrl+Shift+F1" -> "ctrl+shift+0x70"."""
    def key(name):
        function_key = re.fullmatch(r"f(\d+)", name)
        return hex(0x6F + int(function_key.group(1))) if function_key else name
    return "+".join(key(part) for part in hotkey.lower().split("+"))


def key_examples():
    """Every "Example: Key=value" of the English key list, as {key: value}."""
    return dict(re.findall(r"Example: (\w+)=(\S+)", GUIDE))


class GuideExamples(Scenario):
    def map_drive_d(self):
        """Drive D: of the session's prefix, pointing at a folder of this test."""
        drive = self.folder / f"drive-d-{len(list(self.folder.glob('drive-d-*')))}"
        drive.mkdir()
        self.prefix_link(e2e.WINE_DIR / "prefix" / "dosdevices" / "d:", drive)
        return drive

    def test_the_complete_settings_files_work_as_written(self):
        for heading, paint_heading, folder_name in (
                ("完整的例子：", '用"画图"打开：', "截图"),
                ("A complete example:", "open every picture in Paint after it is saved:",
                 "Screenshots")):
            with self.subTest(heading):
                block = indented_block(heading)
                self.assertIn(f"SavePath=D:\\{folder_name}", block)
                # The Paint example is part of it.
                self.assertLessEqual(set(indented_block(paint_heading)), set(block))
                drive = self.map_drive_d()
                app_folder = self.folder / f"app-{folder_name}"
                exe = self.install_quirtle("\r\n".join(block) + "\r\n", folder=app_folder)
                # Paint: Command names mspaint.exe, which is found beside the program.
                (app_folder / "mspaint.exe").write_bytes(PROBE.read_bytes())
                app = self.start_quirtle(exe)
                self.keys("ctrl+alt+c")  # FullScreen of the example
                [picture] = wait_pictures(drive / folder_name)
                self.assertTrue(picture.name.endswith(".png"))
                self.assertEqual(read_rgb(picture)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
                record = app_folder / "mspaint.exe.cmdline.txt"
                line = wait_for(lambda: record.exists() and record.read_text("utf-8"),
                                what="Paint to be started")
                self.assertTrue(line.endswith(f'"D:\\{folder_name}\\{picture.name}"'), line)
                app.end()
                self.doCleanups()

    def test_the_single_key_examples_work_as_written(self):
        examples = key_examples()
        hotkeys = {key: examples[key] for key in
                   ("isDefaultHotKey", "FullScreen", "ActiveWindow", "Rectangle")}
        self.assertEqual(hotkeys["isDefaultHotKey"], "0")
        pattern = self.helper("pattern", 100, 80, 420, 300)
        app = self.start_saving(examples["PicFormat"], hotkeys=hotkeys)
        shots = self.shots
        combos = {key: probe_combo(hotkeys[key]) for key in ("FullScreen", "ActiveWindow",
                                                              "Rectangle")}
        self.keys(combos["FullScreen"])
        [whole] = wait_pictures(shots)
        self.assertEqual(read_rgb(whole)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
        self.bring_forward(pattern.info["hwnd"])
        self.press_for(combos["ActiveWindow"], lambda: len(picture_files(shots)) == 2,
                       "the active window's picture")
        window = next(p for p in wait_pictures(shots, 2) if p != whole)
        left, top, right, bottom = pattern.info["rect"]
        self.assertEqual(read_rgb(window)[:2], (right - left, bottom - top))
        overlay = self.press_for(
            combos["Rectangle"],
            lambda: next((w for w in app.windows() if w["class"] == "TForm4" and w["visible"]),
                         None), "the region overlay")
        self.assertEqual(overlay.rect, (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT))
        self.keys("escape")
        wait_for(lambda: not any(w["class"] == "TForm4" and w["visible"] for w in app.windows()),
                 what="the overlay to close")

    def test_the_copy_command_copies_every_picture_byte_for_byte(self):
        # The guide's network share is a folder here; the command is the guide's own.
        parameter = indented_block("(a console window flashes up):")[1].split("=", 1)[1]
        self.assertEqual(parameter, '/c copy "%filename%" \\\\server\\shots\\')
        copies = self.folder / "copies"
        copies.mkdir()
        parameter = parameter.replace("\\\\server\\shots\\", windows_path(copies) + "\\")
        self.start_saving(2, Command="cmd.exe", Parameter=parameter)
        for count in (1, 2):
            self.keys("snapshot")
            pictures = wait_pictures(self.shots, count)
        for picture in pictures:
            copy = copies / picture.name
            wait_for(lambda: copy.exists() and copy.stat().st_size == picture.stat().st_size,
                     what=f"the copy of {picture.name}")
            self.assertEqual(copy.read_bytes(), picture.read_bytes())
            e2e.assert_ordinary_file(copy)


if __name__ == "__main__":
    unittest.main()
