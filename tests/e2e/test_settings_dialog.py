"""The settings dialog: opened from the tray menu, filled from the settings file, written on OK."""
import unittest

from quirtle_e2e import (ERROR_TITLE, MB_TEXT_ID, SCREEN_HEIGHT, SCREEN_WIDTH, SOURCE_DIR, Scenario,
                         click_control, controls, folder_names, picture_files, probe, read_bmp,
                         read_rgb, settings_text, wait_for, wait_pictures, windows_path, xdotool)

# Control ids in the dialog's window tree.
BTN_OK, BTN_CANCEL, HOTKEY_GROUP, HOTKEY_FULL, HOTKEY_ACTIVE, HOTKEY_RECT = 101, 102, 103, 104, 105, 106
CHECK_DEFAULT, EDIT_FULL, EDIT_ACTIVE, LABEL_FULL, LABEL_ACTIVE, LABEL_RECT = 107, 108, 109, 110, 111, 112
GROUP_SAVE, PATH_BOX, COM_PIC_FORMAT, COM_NAME_FORMAT = 113, 114, 115, 116
LABEL_SAVE_PATH, LABEL_PIC_FORMAT, LABEL_NAME_FORMAT, BROWSE_BUTTON = 117, 118, 119, 120


def read_layout():
    """The dialog's client size and its controls at 96 dpi from the layout file the unit tests
    read too: (id, parent origin, left, top, width, height, class, text) per control."""
    text = (SOURCE_DIR / "tests" / "settings" / "settings_dialog_layout.txt").read_text("utf-8")
    rows = [line.split() for line in text.splitlines() if line.strip() and not line.startswith("#")]
    by_name = {row[0]: row for row in rows}
    (_, _, _, _, _, width, height, _, _), controls_rows = rows[0], rows[1:]

    def origin(parent):
        return (0, 0) if parent == "-" else (int(by_name[parent][3]), int(by_name[parent][4]))

    layout = [(int(row[1]), origin(row[2]), *map(int, row[3:7]), row[7],
               None if row[8] == "-" else row[8]) for row in controls_rows]
    return (int(width), int(height)), layout


CLIENT_SIZE, LAYOUT = read_layout()

# Tab order: the buttons, the hotkey group's controls, the save group's controls.
TAB_ORDER = [BTN_OK, BTN_CANCEL, HOTKEY_FULL, HOTKEY_ACTIVE, HOTKEY_RECT, CHECK_DEFAULT, EDIT_FULL,
             EDIT_ACTIVE, PATH_BOX, COM_PIC_FORMAT, COM_NAME_FORMAT]
PIC_FORMATS = ["JPG文件(*.jpg)", "BMP文件(*.bmp)", "PNG文件(*.png)"]

# The hotkey control's values: key in the low byte, HOTKEYF_CONTROL|HOTKEYF_ALT (6) above it.
CTRL_ALT = 0x0600
MOD_ALT_CONTROL = 3
VK_SNAPSHOT = 0x2C
WS_TABSTOP, ES_READONLY, BS_DEFPUSHBUTTON = 0x10000, 0x0800, 0x1


def scaled(length, dpi):
    """A 96-dpi length at the dpi, halves rounded up as the system's MulDiv rounds them."""
    return (length * dpi + 48) // 96


def client_rect(entry, dpi=96):
    _, origin, left, top, width, height = entry[:6]
    x, y = origin[0] + left, origin[1] + top
    return [scaled(x, dpi), scaled(y, dpi), scaled(x + width, dpi), scaled(y + height, dpi)]


def ini_values(path):
    """[(section, key, value)] of an INI file in file order (code page 936)."""
    section, values = None, []
    for line in path.read_bytes().decode("gbk").splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
        elif "=" in line:
            key, value = line.split("=", 1)
            values.append((section, key, value))
    return values


class SettingsDialog(Scenario):
    @property
    def ini(self):
        return self.app.exe.parent / "Quirtle.ini"

    def open_dialog(self):
        self.open_tray_menu(self.app)
        self.keys("o")
        dialog = self.wait_window(self.app, cls="TForm2")
        wait_for(lambda: controls(dialog.hwnd)[0].get("active"), what="the dialog active")
        return dialog

    def dialogs(self):
        return [w for w in self.app.windows() if w["class"] == "TForm2" and w["visible"]]

    def wait_closed(self):
        wait_for(lambda: not self.dialogs(), what="the dialog to close")

    def control(self, dialog, control_id):
        return controls(dialog.hwnd)[1][control_id]

    def ok_gives_write_error(self, dialog):
        """Presses OK on a dialog whose settings file cannot be written; returns the one box,
        which names the file's full path."""
        click_control(self.control(dialog, BTN_OK))
        box = self.wait_window(self.app, cls="#32770", title=ERROR_TITLE)
        self.screenshot("write-error")
        self.assertEqual(box.child_text(MB_TEXT_ID),
                         f"Unable to write to {windows_path(self.ini.parent)}\\Quirtle.ini.")
        self.wait_handled()  # a second box would be up by now
        self.assertEqual(len(self.message_boxes(self.app)), 1)
        return box

    def focus_by_click(self, dialog, control_id):
        """Clicks a control until it has the keyboard focus: on a loaded desktop a click that
        lands while the dialog is still changing can be lost."""
        for attempt in range(3):
            click_control(self.control(dialog, control_id))
            try:
                return wait_for(lambda: controls(dialog.hwnd)[0]["focus"] == control_id,
                                timeout=5, what=f"control {control_id} focused")
            except AssertionError:
                if attempt == 2:
                    raise

    def assert_default_mode_shown(self, dialog, shown):
        _, c = controls(dialog.hwnd)
        self.assertEqual(c[CHECK_DEFAULT]["check"], 1 if shown else 0)
        for editor, text in ((HOTKEY_FULL, EDIT_FULL), (HOTKEY_ACTIVE, EDIT_ACTIVE)):
            self.assertEqual(c[editor]["visible"], not shown)
            self.assertEqual(c[editor]["enabled"], not shown)
            self.assertEqual(c[text]["visible"], shown)
        self.assertTrue(c[HOTKEY_RECT]["visible"] and c[HOTKEY_RECT]["enabled"])

    def press_ok(self, dialog):
        click_control(self.control(dialog, BTN_OK))
        self.wait_closed()


class FreshInstallation(SettingsDialog):
    def test_dialog_opens_with_the_defaults_where_the_layout_puts_them(self):
        self.app = self.start_quirtle()
        dialog = self.open_dialog()
        self.screenshot("dialog-96dpi", dialog.rect)
        self.assertEqual(dialog["title"], "设置")
        self.assertFalse(self.ini.exists(), "opening the dialog creates no file")
        header, c = controls(dialog.hwnd)
        self.assertEqual(header["client"], list(CLIENT_SIZE))
        for entry in LAYOUT:
            control_id, cls, text = entry[0], entry[6], entry[7]
            with self.subTest(control=control_id):
                self.assertEqual(c[control_id]["class"], cls)
                self.assertEqual(c[control_id]["rect"], client_rect(entry))
                if text is not None:
                    self.assertEqual(c[control_id]["text"], text)
        tab_stops = [child for child in c.values() if child["style"] & WS_TABSTOP]
        self.assertEqual([child["id"] for child in tab_stops], TAB_ORDER)
        self.assertTrue(c[BTN_OK]["style"] & BS_DEFPUSHBUTTON)
        self.assertFalse(c[BTN_CANCEL]["style"] & BS_DEFPUSHBUTTON)
        self.assertTrue(c[EDIT_FULL]["style"] & ES_READONLY)
        self.assertTrue(c[EDIT_ACTIVE]["style"] & ES_READONLY)
        self.assert_default_mode_shown(dialog, True)
        self.assertEqual(c[HOTKEY_FULL]["hotkey"], CTRL_ALT | ord("C"))
        self.assertEqual(c[HOTKEY_ACTIVE]["hotkey"], CTRL_ALT | ord("W"))
        self.assertEqual(c[HOTKEY_RECT]["hotkey"], CTRL_ALT | ord("X"))
        self.assertEqual(c[PATH_BOX]["text"], windows_path(self.ini.parent) + "\\")
        self.assertEqual(c[COM_PIC_FORMAT]["items"], PIC_FORMATS)
        self.assertEqual(c[COM_PIC_FORMAT]["selected"], 0)
        self.assertEqual(c[COM_NAME_FORMAT]["items"], ["日期+时间"])
        self.assertEqual(c[COM_NAME_FORMAT]["selected"], 0)
        # The browse button lies inside the path box's frame, at its right end.
        box, button = c[PATH_BOX]["rect"], c[BROWSE_BUTTON]["rect"]
        self.assertTrue(box[0] < button[0] and button[2] <= box[2] and box[1] < button[1]
                        and button[3] < box[3], (box, button))

        self.press_ok(dialog)
        self.assertEqual(ini_values(self.ini), [
            ("HotKey", "isDefaultHotKey", "1"), ("HotKey", "FullScreen", "Ctrl+Alt+C"),
            ("HotKey", "ActiveWindow", "Ctrl+Alt+W"), ("HotKey", "Rectangle", "Ctrl+Alt+X"),
            ("Save", "SavePath", windows_path(self.ini.parent) + "\\"), ("Save", "PicFormat", "0"),
            ("Save", "NameFormat", "0")])
        self.wait_handled()  # a refusal box would be up by now
        self.assertEqual(self.message_boxes(self.app), [], "the hotkeys are registered again")

    def test_tooltip_of_the_default_box(self):
        self.app = self.start_quirtle()
        dialog = self.open_dialog()
        check = self.control(dialog, CHECK_DEFAULT)
        left, top, right, bottom = check["screen"]
        xdotool("mousemove", left + 40, (top + bottom) // 2 - 1)
        xdotool("mousemove", left + 41, (top + bottom) // 2)
        tip = wait_for(lambda: next((w for w in probe("windows")
                                     if w["class"] == "tooltips_class32" and w["visible"]
                                     and w["title"]), None), what="the tooltip")
        self.screenshot("tooltip")
        self.assertEqual(tip["title"], "限[全屏截图]和[活动窗口截图]")

    def test_unchecking_the_box_shows_the_editors_and_checking_hides_them(self):
        self.app = self.start_quirtle()
        dialog = self.open_dialog()
        click_control(self.control(dialog, CHECK_DEFAULT))
        wait_for(lambda: self.control(dialog, HOTKEY_FULL)["visible"], what="the editors")
        self.assert_default_mode_shown(dialog, False)
        self.screenshot("custom-mode", dialog.rect)
        _, c = controls(dialog.hwnd)
        self.assertEqual(c[HOTKEY_FULL]["hotkey"], CTRL_ALT | ord("C"))
        self.assertEqual(c[HOTKEY_ACTIVE]["hotkey"], CTRL_ALT | ord("W"))
        click_control(self.control(dialog, CHECK_DEFAULT))
        wait_for(lambda: not self.control(dialog, HOTKEY_FULL)["visible"], what="editors hidden")
        self.assert_default_mode_shown(dialog, True)

    def test_choosing_options_twice_shows_one_dialog(self):
        self.app = self.start_quirtle()
        first = self.open_dialog()
        self.open_tray_menu(self.app)
        self.keys("o")
        self.wait_handled()  # a second dialog would be up by now
        self.assertEqual([w.hwnd for w in map(type(first), self.dialogs())], [first.hwnd])
        wait_for(lambda: probe("foreground", first.hwnd)[0]["foreground"] == first.hwnd,
                 what="the open dialog in front")


class StoredValues(SettingsDialog):
    def test_unknown_format_selects_jpg_and_any_nonzero_default_checks_the_box(self):
        self.app = self.start_quirtle(self.install_quirtle(
            settings_text(HotKey={"isDefaultHotKey": 7}, Save={"PicFormat": 5})))
        dialog = self.open_dialog()
        _, c = controls(dialog.hwnd)
        self.assertEqual(c[COM_PIC_FORMAT]["selected"], 0)
        self.assert_default_mode_shown(dialog, True)

    def test_no_format_selected_is_written_back_as_minus_one(self):
        self.app = self.start_quirtle(self.install_quirtle(settings_text(
            HotKey={"isDefaultHotKey": 0, "FullScreen": "Shift+Ctrl+Alt+F5",
                    "ActiveWindow": "nonsense"},
            Save={"PicFormat": -1, "Command": "notepad.exe"})))
        dialog = self.open_dialog()
        _, c = controls(dialog.hwnd)
        self.assertEqual(c[COM_PIC_FORMAT]["selected"], -1)
        self.assert_default_mode_shown(dialog, False)
        self.assertEqual(c[HOTKEY_FULL]["hotkey"], 0x0774)
        self.assertEqual(c[HOTKEY_ACTIVE]["hotkey"], 0, "a text that does not parse is empty")
        self.press_ok(dialog)
        values = dict(((s, k), v) for s, k, v in ini_values(self.ini))
        self.assertEqual(values[("Save", "PicFormat")], "-1")
        self.assertEqual(values[("HotKey", "isDefaultHotKey")], "0")
        self.assertEqual(values[("HotKey", "FullScreen")], "Shift+Ctrl+Alt+F5")
        self.assertEqual(values[("HotKey", "ActiveWindow")], "")
        self.assertEqual(values[("Save", "Command")], "notepad.exe", "keys nobody writes stay")


class Closing(SettingsDialog):
    SETTINGS = settings_text(HotKey={"isDefaultHotKey": 1}, Save={"PicFormat": 1})

    def test_cancel_and_the_close_box_write_nothing_and_escape_does_not_close(self):
        self.app = self.start_quirtle(self.install_quirtle(self.SETTINGS))
        before = self.ini.read_bytes()
        dialog = self.open_dialog()
        click_control(self.control(dialog, CHECK_DEFAULT))
        self.keys("escape")
        self.wait_handled()  # a dialog Esc closed would be gone by now
        self.assertEqual([w.hwnd for w in map(type(dialog), self.dialogs())], [dialog.hwnd],
                         "Esc is no shortcut for Cancel")
        click_control(self.control(dialog, BTN_CANCEL))
        self.wait_closed()
        self.assertEqual(self.ini.read_bytes(), before)

        dialog = self.open_dialog()
        click_control(self.control(dialog, CHECK_DEFAULT))
        self.keys("alt+f4")  # what the close box does
        self.wait_closed()
        self.assertEqual(self.ini.read_bytes(), before)
        self.assertTrue(self.app.running())

    def test_exit_from_the_tray_menu_while_the_dialog_is_open(self):
        self.app = self.start_quirtle(self.install_quirtle(self.SETTINGS))
        before = self.ini.read_bytes()
        self.open_dialog()
        self.open_tray_menu(self.app)
        self.keys("e")
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.ini.read_bytes(), before)

    def test_enter_in_the_path_box_presses_ok(self):
        self.app = self.start_quirtle(self.install_quirtle(self.SETTINGS))
        dialog = self.open_dialog()
        click_control(self.control(dialog, PATH_BOX))
        wait_for(lambda: controls(dialog.hwnd)[0]["focus"] == PATH_BOX, what="the path box focused")
        self.keys("return")
        self.wait_closed()
        self.assertIn(("Save", "NameFormat", "0"), ini_values(self.ini))


class EffectsOfOk(SettingsDialog):
    def test_png_chosen_then_print_screen_writes_a_png(self):
        self.start_saving(1)
        dialog = self.open_dialog()
        click_control(self.control(dialog, COM_PIC_FORMAT))
        wait_for(lambda: any(w["class"] == "ComboLBox" and w["visible"]
                             for w in self.app.windows()), what="the format list to drop down")
        self.keys("down", "return")
        wait_for(lambda: self.control(dialog, COM_PIC_FORMAT)["selected"] == 2, what="PNG selected")
        self.press_ok(dialog)
        self.keys("snapshot")
        [picture] = wait_pictures(self.shots)  # decoded whole
        self.assertEqual(picture.suffix, ".png")
        self.assertEqual(picture.read_bytes()[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(read_rgb(picture)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))

    def test_new_full_screen_combination_pressed_into_its_editor(self):
        self.start_saving(1)
        dialog = self.open_dialog()
        click_control(self.control(dialog, CHECK_DEFAULT))
        wait_for(lambda: self.control(dialog, HOTKEY_FULL)["visible"], what="the editors")
        self.focus_by_click(dialog, HOTKEY_FULL)
        self.press_for("ctrl+alt+f",
                       lambda: self.control(dialog, HOTKEY_FULL)["hotkey"] == CTRL_ALT | ord("F"),
                       what="Ctrl+Alt+F in the editor")
        self.screenshot("new-combination", dialog.rect)
        self.press_ok(dialog)
        values = dict(((s, k), v) for s, k, v in ini_values(self.ini))
        self.assertEqual(values[("HotKey", "FullScreen")], "Ctrl+Alt+F")
        self.assertEqual(values[("HotKey", "isDefaultHotKey")], "0")
        self.keys("snapshot")
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [], "PrintScreen no longer captures")
        self.press_for("ctrl+alt+f", lambda: picture_files(self.shots), "a picture", timeout=20)
        [picture] = wait_pictures(self.shots)
        self.assertEqual(picture.suffix, ".bmp")
        self.assertEqual(read_bmp(picture)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))

    def test_cleared_path_saves_beside_the_exe(self):
        self.start_saving(1)
        dialog = self.open_dialog()
        click_control(self.control(dialog, PATH_BOX))
        self.keys("0x23", "shift+0x24", "0x2e")  # End, Shift+Home, Delete
        wait_for(lambda: self.control(dialog, PATH_BOX)["text"] == "", what="an empty path box")
        self.press_ok(dialog)
        self.assertIn(("Save", "SavePath", ""), ini_values(self.ini))
        self.keys("snapshot")
        [picture] = wait_pictures(self.ini.parent)
        self.assertEqual(picture.suffix, ".bmp")
        self.assertEqual(read_bmp(picture)[:2], (SCREEN_WIDTH, SCREEN_HEIGHT))
        self.assertEqual(folder_names(self.shots), [])


class HotKeysWhileEditing(SettingsDialog):
    def test_combinations_quirtle_holds_can_be_typed_and_come_back_after_cancel(self):
        self.start_saving(1, hotkeys={"isDefaultHotKey": 0, "FullScreen": "Ctrl+Alt+F",
                                      "ActiveWindow": "Ctrl+Alt+W", "Rectangle": "Ctrl+Alt+X"})
        dialog = self.open_dialog()
        self.assertFalse(self.registrable(ord("F")), "held while no editor has the focus")
        self.focus_by_click(dialog, HOTKEY_RECT)
        self.assertTrue(self.registrable(ord("X")), "released while an editor has the focus")
        self.assertTrue(self.registrable(ord("F")))
        self.press_for("ctrl+alt+f",
                       lambda: self.control(dialog, HOTKEY_RECT)["hotkey"] == CTRL_ALT | ord("F"),
                       what="Ctrl+Alt+F in the region editor")
        self.press_for("ctrl+alt+x",
                       lambda: self.control(dialog, HOTKEY_RECT)["hotkey"] == CTRL_ALT | ord("X"),
                       what="Ctrl+Alt+X in the region editor")
        self.wait_handled()
        self.assertEqual(folder_names(self.shots), [], "the presses started no capture")
        self.assertEqual(self.overlay_windows(), [], "the presses started no capture")
        # The focus leaves the editor: the hotkeys are back.
        click_control(self.control(dialog, PATH_BOX))
        wait_for(lambda: not self.registrable(ord("X")), what="the hotkeys registered again")
        click_control(self.control(dialog, HOTKEY_RECT))
        wait_for(lambda: self.registrable(ord("X")), what="the hotkeys released again")
        click_control(self.control(dialog, BTN_CANCEL))
        self.wait_closed()
        self.assertFalse(self.registrable(ord("X")), "Quirtle holds Ctrl+Alt+X again")
        self.press_for("ctrl+alt+f", lambda: picture_files(self.shots), "a picture", timeout=20)
        [picture] = wait_pictures(self.shots)
        self.assertIn(("HotKey", "Rectangle", "Ctrl+Alt+X"), ini_values(self.ini))

    def test_a_refusal_is_silent_as_the_focus_moves_and_told_once_after_ok(self):
        holder = self.helper("hold-hotkey", 0, VK_SNAPSHOT)
        self.assertTrue(holder.info["held"])
        # The refusal comes in the start-up: the box is waited for, not the start-up's end.
        self.app = self.start_quirtle(wait=False)
        self.close_box(self.refusal_box())
        self.wait_tray_icon()
        dialog = self.open_dialog()
        for _ in range(3):
            self.focus_by_click(dialog, HOTKEY_RECT)
            wait_for(lambda: self.registrable(ord("X")), what="the hotkeys released")
            self.focus_by_click(dialog, PATH_BOX)
            # Registered again, PrintScreen refused once more.
            wait_for(lambda: not self.registrable(ord("X")), what="the hotkeys registered again")
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [], "a box during a focus change")
        self.press_ok(dialog)
        box = self.refusal_box()
        self.wait_handled()  # a second box would be up by now
        self.assertEqual(len(self.message_boxes(self.app)), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")

    def overlay_windows(self):
        """The region overlay (Quirtle's main window, hidden but while a region is taken)."""
        return [w for w in self.app.windows() if w["class"] == "TForm4" and w["visible"]]

    def refusal_box(self):
        box = self.wait_window(self.app, cls="#32770", title="提示")
        self.assertEqual(box.child_text(MB_TEXT_ID), "注册全屏截图热键失败！")
        return box

    def registrable(self, key):
        return probe("register-hotkey", MOD_ALT_CONTROL, key)[0]["registered"]


class FailedWrite(SettingsDialog):
    def test_settings_file_that_cannot_be_written_shows_its_full_path(self):
        self.app = self.start_quirtle()
        self.ini.mkdir()  # a folder where the file should be: no value can be written to it
        dialog = self.open_dialog()
        box = self.ok_gives_write_error(dialog)
        self.assertEqual(box["owner"], dialog.hwnd, "shown over the dialog, which waits for it")
        self.close_box(box)
        self.wait_closed()  # with OK: the main window reloads what the file holds
        self.wait_handled()  # a box the reload raised would be up by now
        self.assertEqual(self.message_boxes(self.app), [])
        self.assertTrue(self.app.running())


class PathBox(SettingsDialog):
    def test_cancelled_folder_browser_changes_nothing(self):
        self.app = self.start_quirtle()
        dialog = self.open_dialog()
        before = self.control(dialog, PATH_BOX)["text"]
        click_control(self.control(dialog, BROWSE_BUTTON))

        def browser():
            return next((w for w in self.app.windows() if w["class"] == "#32770" and w["visible"]
                         and any(child["text"] == "选择路径" for child in w["children"])), None)
        shown = wait_for(browser, what="the folder browser titled 选择路径")
        self.screenshot("folder-browser")
        self.assertEqual(shown["owner"], dialog.hwnd)
        probe("close", shown["hwnd"])
        wait_for(lambda: not browser(), what="the folder browser to close")
        self.assertEqual(self.control(dialog, PATH_BOX)["text"], before)
        click_control(self.control(dialog, BTN_CANCEL))
        self.wait_closed()
        self.assertFalse(self.ini.exists())

    def test_typed_path_outside_the_code_page_is_refused_and_nothing_written(self):
        self.app = self.start_quirtle()
        dialog = self.open_dialog()
        click_control(self.control(dialog, PATH_BOX))
        self.keys("0x23", "shift+0x24", "0x2e")  # End, Shift+Home, Delete
        probe("type", "D:\\Gő")  # no form in code page 936, best fit would give "o"
        wait_for(lambda: self.control(dialog, PATH_BOX)["text"] == "D:\\Gő", what="the typed path")
        click_control(self.control(dialog, BTN_OK))
        box = self.wait_window(self.app, cls="#32770", title="Quirtle by Durnavel")
        self.screenshot("unstorable-path")
        self.assertIn("D:\\Gő", box.child_text(MB_TEXT_ID))
        self.assertEqual(box["owner"], dialog.hwnd)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")
        self.assertEqual(len(self.dialogs()), 1, "the dialog stays for the path to be corrected")
        self.assertFalse(self.ini.exists(), "nothing written")
        self.assertEqual(self.control(dialog, PATH_BOX)["text"], "D:\\Gő")
        click_control(self.control(dialog, BTN_CANCEL))
        self.wait_closed()
        self.assertFalse(self.ini.exists())

class HighDpi(SettingsDialog):
    DESKTOP = r"HKCU\Control Panel\Desktop"
    # Texts whose ink is measured: labels and the check box's caption.
    MEASURED = (LABEL_SAVE_PATH, LABEL_FULL, CHECK_DEFAULT)

    def test_dialog_and_font_scale_by_one_and_a_half_at_144_dpi(self):
        exe = self.install_quirtle()
        at96 = self.measure_dialog(exe, 96)
        self.registry_value(self.DESKTOP, "LogPixels", "REG_DWORD", 144)
        self.assertEqual(probe("dpi")[0]["dpi"], 144, "the prefix gives 144 dpi to new programs")
        at144 = self.measure_dialog(exe, 144)
        for control_id in self.MEASURED:
            with self.subTest(control=control_id):
                (w96, h96), (w144, h144) = at96[control_id], at144[control_id]
                self.assertTrue(1.3 <= w144 / w96 <= 1.7, (w96, w144))
                self.assertTrue(1.3 <= h144 / h96 <= 1.7, (h96, h144))

    def measure_dialog(self, exe, dpi):
        """Opens the dialog in a new Quirtle at the prefix's dpi, checks its layout and returns
        the ink size of the measured texts; ends that Quirtle again."""
        self.app = self.start_quirtle(exe)
        dialog = self.open_dialog()
        screen = self.settled_pixels(f"dialog-{dpi}dpi")  # the texts drawn
        self.screenshot(f"dialog-{dpi}dpi", dialog.rect)
        header, c = controls(dialog.hwnd)
        self.assertEqual(header["client"], [scaled(n, dpi) for n in CLIENT_SIZE])
        for entry in LAYOUT:
            with self.subTest(control=entry[0], dpi=dpi):
                rect, expected = c[entry[0]]["rect"], client_rect(entry, dpi)
                if entry[6] == "ComboBox":  # its height cannot go below what its font needs
                    self.assertEqual(rect[:3], expected[:3])
                    self.assertAlmostEqual(rect[3], expected[3], delta=2)
                else:
                    self.assertEqual(rect, expected)
        ink = {control_id: ink_size(screen, c[control_id]["screen"]) for control_id in self.MEASURED}
        click_control(c[BTN_CANCEL])
        self.wait_closed()
        self.app.end()
        wait_for(lambda: not self.app.windows(), what="Quirtle to end")
        return ink


def ink_size(image, rect):
    """Width and height of the dark pixels inside a rect of a (width, height, RGB) screenshot;
    fails when they touch the rect's right or bottom edge (a clipped text)."""
    from collections import Counter
    width, _, pixels = image
    left, top, right, bottom = rect
    colours = {(x, y): pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
               for y in range(top, bottom) for x in range(left, right)}
    background = Counter(colours.values()).most_common(1)[0][0]
    # Smoothed text has light edges: whatever stands out from the background counts as ink.
    ink = [(x, y) for (x, y), colour in colours.items()
           if sum(abs(a - b) for a, b in zip(colour, background)) > 120]
    xs, ys = [x for x, _ in ink], [y for _, y in ink]
    assert xs, f"no text in {rect}"
    assert max(xs) < right - 1 and max(ys) < bottom - 1, f"text clipped in {rect}"
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

if __name__ == "__main__":
    unittest.main()
