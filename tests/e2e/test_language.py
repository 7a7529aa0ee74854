"""Language=en: every text Quirtle shows reads in English, and the dialog keeps its layout."""
import unittest

import test_shell
from quirtle_e2e import MB_TEXT_ID, controls, probe, settings_text, wait_for, xdotool
from test_settings_dialog import (CHECK_DEFAULT, CLIENT_SIZE, COM_NAME_FORMAT, COM_PIC_FORMAT,
                                  LABEL_ACTIVE, LABEL_FULL, LABEL_NAME_FORMAT, LABEL_PIC_FORMAT,
                                  LABEL_RECT, LABEL_SAVE_PATH, LAYOUT, MOD_ALT_CONTROL,
                                  SettingsDialog, client_rect, ini_values, ink_size, scaled)

MENU_CAPTIONS = ["Full screen", "Active window", "Region", "-", "&Options", "&About", "Ver 0.5",
                 "@Durnavel", "-", "&Exit"]
ABOUT_LINES = [
    "Quirtle is a simple screenshot tool.",
    "It can:",
    "    1. Save automatically (to a folder of your choice)",
    "    2. Capture the full screen",
    "    3. Capture the active window",
    "    4. Capture a region",
    "    5. Save as JPG, BMP or PNG",
    "    6. Name files by a rule (one rule for now)",
    "Default hotkeys:",
    "    1. Full screen: PrintScreen",
    "    2. Active window: Alt+PrintScreen",
    "    3. Region: Ctrl+Alt+X",
    "Tips:",
    "    1. Hotkeys are the best way to capture;",
    "    2. To capture the active window from the tray menu,",
    "    activate that window quickly after choosing the item.",
    "For updates or feedback, visit [https://durnavel.net].",
]
# The Chinese layout's texts, in English.
ENGLISH = {101: "&OK", 102: "&Cancel", 103: "Hotkeys", 113: "Saving", 107: "Default hotkeys",
           110: "Screen:", 111: "Window:", 112: "Region:", 117: "Folder:", 118: "Format:",
           119: "Name:", 108: "PrintScreen", 109: "Alt+PrintScreen"}
PIC_FORMATS = ["JPG file (*.jpg)", "BMP file (*.bmp)", "PNG file (*.png)"]
# Texts whose ink must stay inside their control.
MEASURED = (CHECK_DEFAULT, LABEL_FULL, LABEL_ACTIVE, LABEL_RECT, LABEL_SAVE_PATH,
            LABEL_PIC_FORMAT, LABEL_NAME_FORMAT)
HAND_KEYS = [("Save", "CopyToClipboard", "1"), ("Save", "Command", "notepad.exe"),
             ("UI", "Language", "en")]


class English(SettingsDialog):
    select_first_item = test_shell.Shell.select_first_item
    reference_menu = test_shell.Shell.reference_menu

    def install_english(self):
        return self.install_quirtle(settings_text(
            Save={"CopyToClipboard": 1, "Command": "notepad.exe"}, UI={"Language": "en"}))

    def check_dialog(self, dialog, dpi):
        """The dialog's texts in English where the layout puts them; none clipped."""
        self.assertEqual(dialog["title"], "Settings")
        screen = self.settled_pixels(f"dialog-{dpi}dpi")  # the texts drawn
        self.screenshot(f"dialog-en-{dpi}dpi", dialog.rect)
        header, c = controls(dialog.hwnd)
        self.assertEqual(header["client"], [scaled(n, dpi) for n in CLIENT_SIZE])
        for entry in LAYOUT:
            control_id = entry[0]
            with self.subTest(control=control_id, dpi=dpi):
                rect, expected = c[control_id]["rect"], client_rect(entry, dpi)
                if entry[6] == "ComboBox":  # its height follows its font
                    self.assertEqual(rect[:3], expected[:3])
                    self.assertAlmostEqual(rect[3], expected[3], delta=2)
                else:
                    self.assertEqual(rect, expected)
                if control_id in ENGLISH:
                    self.assertEqual(c[control_id]["text"], ENGLISH[control_id])
        self.assertEqual(c[COM_PIC_FORMAT]["items"], PIC_FORMATS)
        self.assertEqual(c[COM_NAME_FORMAT]["items"], ["Date+time"])
        for control_id in MEASURED:
            with self.subTest(measured=control_id, dpi=dpi):
                # Fails when the text's ink reaches the control's right end. A descender ("g")
                # may fill a label's last row, so the rows below it count as the label's too.
                left, top, right, bottom = c[control_id]["screen"]
                below = scaled(3, dpi) if c[control_id]["class"] == "Static" else 0
                ink_size(screen, (left, top, right, bottom + below))

    def test_boxes_menu_and_dialog_read_in_english_and_ok_keeps_the_hand_keys(self):
        self.helper("hold-hotkey", MOD_ALT_CONTROL, ord("X"))  # the region hotkey is refused
        self.app = self.start_quirtle(self.install_english())
        box = self.wait_window(self.app, cls="#32770", title="Notice")
        self.assertEqual(box.child_text(MB_TEXT_ID), "Could not register the region hotkey!")
        self.wait_handled()  # a second refusal would be up by now
        self.assertEqual(len(self.message_boxes(self.app)), 1)
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the box to close")

        menu = self.open_tray_menu(self.app)
        ours = self.select_first_item("tray-menu-en", menu.rect)
        self.keys("escape")
        wait_for(lambda: not any(w["class"] == "#32768" and w["visible"]
                                 for w in self.app.windows()), what="the menu to close")
        reference_rect, expected = self.reference_menu("reference-menu-en", MENU_CAPTIONS)
        self.assertEqual(menu.rect[2] - menu.rect[0], reference_rect[2] - reference_rect[0])
        self.assertEqual(ours, expected, "the tray menu differs from the English captions")

        self.open_tray_menu(self.app)
        self.keys("a")
        box = self.wait_window(self.app, cls="#32770", title="About")
        self.screenshot("about-en", box.rect)
        self.assertEqual(box.child_text(MB_TEXT_ID), "\r\n".join(ABOUT_LINES))
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(self.app), what="the About box to close")

        second = self.start(self.app.exe)
        box = self.wait_window(second, cls="#32770", title="Error")
        self.assertEqual(box.child_text(MB_TEXT_ID), "Quirtle is already running!")
        self.close_box(box)
        self.assertEqual(second.wait_exit(), 0)

        dialog = self.open_dialog()
        self.check_dialog(dialog, 96)
        left, top, right, bottom = self.control(dialog, CHECK_DEFAULT)["screen"]
        xdotool("mousemove", left + 40, (top + bottom) // 2 - 1)
        xdotool("mousemove", left + 41, (top + bottom) // 2)
        tip = wait_for(lambda: next((w for w in probe("windows")
                                     if w["class"] == "tooltips_class32" and w["visible"]
                                     and w["title"]), None), what="the tooltip")
        self.assertEqual(tip["title"], "Only for [Full screen] and [Active window]")
        self.press_ok(dialog)
        values = ini_values(self.ini)
        for key in HAND_KEYS:  # kept as they were, once each: the dialog does not write them
            self.assertEqual(values.count(key), 1, key)
        self.assertEqual([k for _, k, _ in values if k in ("CopyToClipboard", "Language")],
                         ["CopyToClipboard", "Language"])

    def test_dialog_at_144_dpi_keeps_its_layout_with_nothing_clipped(self):
        self.registry_value(self.DESKTOP, "LogPixels", "REG_DWORD", 144)
        self.assertEqual(probe("dpi")[0]["dpi"], 144, "the prefix gives 144 dpi to new programs")
        self.app = self.start_quirtle(self.install_english())
        self.check_dialog(self.open_dialog(), 144)

    DESKTOP = r"HKCU\Control Panel\Desktop"


if __name__ == "__main__":
    unittest.main()
