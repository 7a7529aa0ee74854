"""Refused hotkeys: the notice when Windows keeps PrintScreen for its own screen capture, and the
silent retries that take a combination once its holder lets go, without a restart or a box."""
import shutil
import time
import unittest

from quirtle_e2e import (MB_TEXT_ID, PROBE, Scenario, click_control, controls, picture_files,
                         probe, processes_with, settings_text, wait_for, wait_pictures,
                         windows_path)

MOD_ALT, MOD_CONTROL = 1, 2
VK_SNAPSHOT, VK_X = 0x2C, ord("X")
IDOK, IDYES, IDNO = 1, 6, 7
BTN_OK = 101  # the settings dialog's OK button

KEYBOARD = r"HKCU\Control Panel\Keyboard"
SNIPPING_VALUE = "PrintScreenKeyForSnippingEnabled"
# Wine 8 finds URL protocols under HKLM only (HKCU alone gives error 31).
PROTOCOL = r"HKLM\Software\Classes\ms-settings"
SETTINGS_PAGE = "ms-settings:easeofaccess-keyboard"

FULL_SCREEN_REFUSED = "注册全屏截图热键失败！"
REGION_REFUSED = "注册区域截图热键失败！"
NOTICE = ("Windows 正在用 PrintScreen 键打开它自己的屏幕截图，所以 Quirtle 暂时无法使用这个键。\r\n"
          "\r\n"
          "关闭的位置：设置 → 辅助功能 → 键盘 → “使用 Print Screen 键打开屏幕截图”。\r\n"
          "\r\n"
          "这个键一空出来，Quirtle 就会自动使用它，无需重新启动。\r\n"
          "\r\n"
          "现在打开这个设置页面吗？")
# A program known to take PrintScreen for its own screenshots, as the notice names it.
ONE_DRIVE_NOTICE = ("OneDrive 正在运行，PrintScreen 键可能被它用来做自己的截图，所以 Quirtle 暂时无法使用"
                    "这个键。\r\n"
                    "\r\n"
                    "请查看：OneDrive 设置 → 同步和备份 → “将我捕获的屏幕截图保存到 OneDrive”。"
                    "它打开时请关掉；它已经关着时，占用这个键的是另一个程序。\r\n"
                    "\r\n"
                    "这个键一空出来，Quirtle 就会自动使用它，无需重新启动。")
DROPBOX_NOTICE = ("Dropbox is running and may use the PrintScreen key for its own "
                  "screenshots, so Quirtle cannot use this key for now.\r\n"
                  "\r\n"
                  "To check: Dropbox preferences > Backups > \"Share screenshots using Dropbox\". "
                  "If it is on, turn it off; if it is already off, another program holds the "
                  "key.\r\n"
                  "\r\n"
                  "As soon as the key is free, Quirtle takes it by itself, without a restart.")
# Longer than one retry interval (2 s): a retry has run meanwhile.
AFTER_A_RETRY = 2.5


class RefusedHotKeys(Scenario):
    def setUp(self):
        super().setUp()
        self.shots = self.folder / "shots"
        self.opened = self.folder / "opened.txt"
        # A stand-in for the system's settings app: records the URI it is asked to open.
        self.registry_key(PROTOCOL)
        self.registry_value(PROTOCOL, "URL Protocol", "REG_SZ", "")
        self.registry_value(PROTOCOL + r"\shell\open\command", None, "REG_SZ",
                            f"{windows_path(PROBE)} record {windows_path(self.opened)} %1")

    def snipping_setting(self, value):
        self.registry_value(KEYBOARD, SNIPPING_VALUE, "REG_DWORD", value)

    def hold(self, modifiers, key):
        holder = self.helper("hold-hotkey", modifiers, key)
        self.assertTrue(holder.info["held"])
        return holder

    def start_app(self):
        # Not waited for: its boxes come in the middle of the start-up.
        return self.start_saving(wait=False)

    def box_saying(self, text, title="提示"):
        def find():
            for box in self.message_boxes(self.app, title=title):
                if box.child_text(MB_TEXT_ID) == text:
                    return box
            return None
        # The first box after a start can take long: the 32-bit exe starts through emulation.
        return wait_for(find, timeout=30, what=f"the box {text!r}")

    def answer(self, box, button):
        probe("click", box.hwnd, button)
        wait_for(lambda: all(b.hwnd != box.hwnd for b in self.message_boxes(self.app)),
                 what="the box to close")

    def assert_no_box_for(self, seconds):
        # Waited out on purpose: a retry runs in this time, and it must show nothing.
        time.sleep(seconds)
        self.wait_handled()
        self.assertEqual([b.child_text(MB_TEXT_ID) for b in self.message_boxes(self.app)], [])

    def confirm_settings(self):
        """Opens the settings dialog from the tray menu and presses OK without changes."""
        self.open_tray_menu(self.app)
        self.keys("o")
        dialog = self.wait_window(self.app, cls="TForm2")
        wait_for(lambda: controls(dialog.hwnd)[0].get("active"), what="the dialog active")
        click_control(controls(dialog.hwnd)[1][BTN_OK])

    def press_once_taken(self, combo, effect, what):
        """Presses the combination until it has its effect: a press before the next retry has
        taken the freed key goes to nobody, as it would on Windows."""
        for _ in range(8):
            self.keys(combo)
            try:
                return wait_for(effect, timeout=AFTER_A_RETRY, what=what)
            except AssertionError:
                pass
        self.fail(f"no {what} within {8 * AFTER_A_RETRY} s of the key being freed")

    def assert_quirtle_keeps(self, modifiers, key):
        """Quirtle holds the combination and does not let go of it while retries would run (the
        retry period is waited out on purpose)."""
        for _ in range(2):
            self.assertFalse(probe("register-hotkey", modifiers, key)[0]["registered"])
            time.sleep(AFTER_A_RETRY)

    def test_print_screen_kept_by_windows(self):
        self.snipping_setting(1)
        holder = self.hold(0, VK_SNAPSHOT)
        self.start_app()
        # At start: the described box, then the notice; No opens nothing.
        self.answer(self.box_saying(FULL_SCREEN_REFUSED), IDOK)
        self.answer(self.box_saying(NOTICE), IDNO)
        self.wait_tray_icon()
        # While the key stays held, the retries show nothing more.
        self.assert_no_box_for(AFTER_A_RETRY)
        # A confirmed settings dialog registers anew: both boxes again; Yes opens the page.
        self.confirm_settings()
        self.answer(self.box_saying(FULL_SCREEN_REFUSED), IDOK)
        notice = self.box_saying(NOTICE)
        # Quirtle has handled the No (and all after it) by now; what it started would be running
        # or would have written its record.
        self.wait_handled()
        self.assertEqual(processes_with(windows_path(self.opened)), [], "No started something")
        self.assertFalse(self.opened.exists(), "No started something")
        self.answer(notice, IDYES)
        opened = wait_for(lambda: self.opened.exists() and self.opened.read_text("utf-8"),
                          what="the settings page to be opened")
        self.assertIn(SETTINGS_PAGE, opened)
        self.assert_no_box_for(AFTER_A_RETRY)
        # The key is freed: the same running Quirtle takes it by itself.
        holder.end()
        self.press_once_taken("snapshot", lambda: picture_files(self.shots),
                              "picture from PrintScreen")
        wait_pictures(self.shots)
        self.assertTrue(self.app.running())
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])
        self.assert_quirtle_keeps(0, VK_SNAPSHOT)

    def assert_holder_named(self, image, modifiers, language, refused, notice):
        """A stand-in under the image name of a known program holds a PrintScreen combination:
        the refusal's box, then the notice naming the program; once it lets go, the same running
        Quirtle takes the key."""
        self.snipping_setting(0)
        stand_in = self.folder / "holder" / image
        stand_in.parent.mkdir()
        shutil.copy2(PROBE, stand_in)
        holder = self.helper("hold-hotkey", modifiers, VK_SNAPSHOT, exe=stand_in)
        self.assertTrue(holder.info["held"])
        self.shots = self.folder / "shots"
        sections = {"Save": {"SavePath": windows_path(self.shots), "PicFormat": 1}}
        if language:
            sections["UI"] = {"Language": language}
        self.app = self.start_quirtle(self.install_quirtle(settings_text(**sections)), wait=False)
        caption = "Notice" if language else "提示"
        self.answer(self.box_saying(refused, title=caption), IDOK)
        self.answer(self.box_saying(notice, title="Note" if language else "提示"), IDOK)
        self.wait_tray_icon()
        self.assert_no_box_for(AFTER_A_RETRY)
        # Something in front for the active-window capture.
        pattern = self.helper("pattern", 100, 100, 400, 300)
        self.bring_forward(pattern.info["hwnd"])
        holder.end()
        combo = "alt+snapshot" if modifiers == MOD_ALT else "snapshot"
        self.press_once_taken(combo, lambda: picture_files(self.shots), f"picture from {combo}")
        wait_pictures(self.shots)
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])

    def test_one_drive_holding_print_screen_is_named(self):
        self.assert_holder_named("OneDrive.exe", 0, None, FULL_SCREEN_REFUSED, ONE_DRIVE_NOTICE)

    def test_dropbox_holding_alt_print_screen_is_named_in_english(self):
        self.assert_holder_named("Dropbox.exe", MOD_ALT, "en",
                                 "Could not register the active-window hotkey!", DROPBOX_NOTICE)

    def test_no_notice_when_the_setting_is_off_or_another_key_is_refused(self):
        self.snipping_setting(0)
        print_screen = self.hold(0, VK_SNAPSHOT)
        region = self.hold(MOD_CONTROL | MOD_ALT, VK_X)
        self.start_app()
        self.answer(self.box_saying(FULL_SCREEN_REFUSED), IDOK)
        self.answer(self.box_saying(REGION_REFUSED), IDOK)
        self.wait_tray_icon()
        self.assert_no_box_for(AFTER_A_RETRY)
        # Retries leave the binding that works alone.
        self.assertFalse(probe("register-hotkey", MOD_ALT, VK_SNAPSHOT)[0]["registered"])
        print_screen.end()
        self.press_once_taken("snapshot", lambda: picture_files(self.shots),
                              "picture from PrintScreen")
        wait_pictures(self.shots)

        # The setting on, but only a key other than PrintScreen refused: no notice either.
        self.snipping_setting(1)
        self.confirm_settings()
        self.answer(self.box_saying(REGION_REFUSED), IDOK)
        self.assert_no_box_for(AFTER_A_RETRY)
        region.end()
        self.press_once_taken("ctrl+alt+x", lambda: any(w["class"] == "TForm4" and w["visible"]
                                                        for w in self.app.windows()),
                              "region overlay")
        self.keys("escape")
        self.wait_handled()
        self.assertEqual(self.message_boxes(self.app), [])
        self.assert_quirtle_keeps(MOD_CONTROL | MOD_ALT, VK_X)


if __name__ == "__main__":
    unittest.main()
