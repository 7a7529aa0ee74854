"""The tray program itself: one copy, hidden, a tray icon with its menu, the About box, Exit."""
import unittest

from quirtle_e2e import MB_TEXT_ID, TRAY_ICON_POINT, Scenario, probe, wait_for, xdotool

MENU_CAPTIONS = ["全屏截图", "活动窗口", "区域截图", "-", "选项(&O)", "关于(&A)", "Ver 0.5",
                 "@Durnavel", "-", "退出(&E)"]

ABOUT_LINES = [
    "Quirtle是一款简单的截图软件。",
    "包含含以下功能：",
    "    1.自动保存(可选路径)",
    "    2.全屏截图",
    "    3.活动窗口截图",
    "    4.区域截图功能",
    "    5.可保存为JPG、BMP、PNG格式",
    "    6.可选两种文件名样式(暂留一种)",
    "默认快捷键：",
    "    1.全屏：PrintScreen",
    "    2.活动窗口：Alt+PrintScreen",
    "    3.区域：Ctrl+Alt+X",
    "使用提示：",
    "    1.推荐使用快捷键截取图像；",
    "    2.若您打算使用托盘菜单截取活动窗口，",
    "    请在点击之后迅速激活需要截取的窗口。",
    "更新或反馈，请访问【https://durnavel.net】。",
]

WS_EX_TOOLWINDOW = 0x80
MISSING_GLYPH = "\ue000"  # private use: no font of the session draws it


def differing_row_bands(a, b):
    """Groups of neighbouring rows, within the area both pictures cover, where they differ."""
    (wa, ha, pa), (wb, hb, pb) = a, b
    width, height = min(wa, wb), min(ha, hb)
    bands, inside = [], False
    for y in range(height):
        differs = pa[y * wa * 3:(y * wa + width) * 3] != pb[y * wb * 3:(y * wb + width) * 3]
        if differs and not inside:
            bands.append(y)
        inside = differs
    return bands


class Shell(Scenario):
    def test_first_start_shows_only_a_tray_icon(self):
        app = self.start_quirtle()
        self.wait_handled(app)  # a window shown late in the start-up is up by now
        windows = app.windows()
        self.assertTrue(windows)
        self.assertEqual([w for w in windows if w["visible"]], [], "no window may be visible")
        application_window = next(w for w in windows if w["title"] == "Quirtle by Durnavel")
        self.assertTrue(application_window["exstyle"] & WS_EX_TOOLWINDOW)
        self.assertEqual(self.visible_taskbar_buttons(), 0, "no taskbar button")
        self.screenshot("first-start")

    def test_tray_icon_tooltip_is_quirtle(self):
        self.start_quirtle()
        xdotool("mousemove", TRAY_ICON_POINT[0] - 1, TRAY_ICON_POINT[1])
        xdotool("mousemove", *TRAY_ICON_POINT)
        tip = wait_for(lambda: next((w for w in probe("windows") if w["class"] == "tooltips_class32"
                                     and w["visible"]), None), what="the tooltip")
        self.screenshot("tooltip")
        self.assertEqual(tip["title"], "Quirtle")

    def test_second_start_shows_one_box_and_both_exit_cleanly(self):
        exe = self.install_quirtle()
        first = self.start_quirtle(exe)
        second = self.start(exe)
        box = self.wait_window(second, cls="#32770", title="错误")
        self.assertEqual(box.child_text(MB_TEXT_ID), "Quirtle已有实例在运行了！")
        self.wait_handled(second)  # a second box would be up by now
        self.assertEqual(len(self.message_boxes(second)), 1)
        self.assertFalse(any(w["class"] == "TForm4" for w in second.windows()
                             if w["pid"] == box["pid"]), "the second copy creates no main window")
        self.close_box(box)
        self.assertEqual(second.wait_exit(), 0)
        self.assertTrue(first.running())
        self.assertTrue(any(w["class"] == "TForm4" for w in first.windows()))
        self.wait_tray_icon()

    def test_menu_opens_on_right_button_release_with_its_ten_captions(self):
        app = self.start_quirtle()
        menu = self.open_tray_menu(app)
        ours = self.select_first_item("tray-menu", menu.rect)
        self.screenshot("tray-menu-desktop")
        self.keys("escape")
        wait_for(lambda: not any(w["class"] == "#32768" and w["visible"] for w in app.windows()),
                 what="the menu to close")
        # A reference menu built with the expected captions, opened at the same point, must
        # look exactly the same.
        reference_rect, expected = self.reference_menu("reference-menu", MENU_CAPTIONS)
        # Same place across and same size. Near the bottom edge Wine sometimes keeps a menu
        # above the taskbar and sometimes only inside the screen, 20 pixels apart, whoever
        # opens it: the height at which it lands is not the program's to choose.
        left, top, right, bottom = menu.rect
        ref_left, ref_top, ref_right, ref_bottom = reference_rect
        self.assertEqual((left, right, bottom - top), (ref_left, ref_right, ref_bottom - ref_top))
        self.assertLessEqual(abs(top - ref_top), 20)
        self.assertEqual(ours, expected, "the tray menu differs from the expected captions")
        # Both sides would also agree if the font drew every Chinese character as the
        # missing-glyph box: each item with Chinese text must look different from its captions
        # with every such character replaced by one that has no glyph.
        _, missing = self.reference_menu("missing-glyph-menu", [
            "".join(MISSING_GLYPH if ord(c) > 0x7F else c for c in caption)
            for caption in MENU_CAPTIONS])
        chinese_items = sum(1 for caption in MENU_CAPTIONS if any(ord(c) > 0x7F for c in caption))
        self.assertEqual(len(differing_row_bands(expected, missing)), chinese_items,
                         "some captions are drawn as missing-glyph boxes")

    def test_about_box_shows_the_seventeen_lines(self):
        app = self.start_quirtle()
        self.open_tray_menu(app)
        self.keys("a")
        box = self.wait_window(app, cls="#32770", title="关于")
        self.screenshot("about-box", box.rect)
        self.assertEqual(box.child_text(MB_TEXT_ID), "\r\n".join(ABOUT_LINES))
        self.close_box(box)
        wait_for(lambda: not self.message_boxes(app), what="the About box to close")
        self.assertTrue(app.running())

    def test_version_item_only_closes_the_menu(self):
        app = self.start_quirtle()
        self.open_tray_menu(app)
        self.keys(*["down"] * 6, "return")
        wait_for(lambda: not any(w["visible"] for w in app.windows()), what="the menu to close")
        self.wait_handled(app)  # a box the item raised would be up by now
        self.assertTrue(app.running())
        self.assertEqual(self.message_boxes(app), [])

    def test_exit_ends_the_process_and_a_new_start_succeeds(self):
        exe = self.install_quirtle()
        first = self.start_quirtle(exe)
        self.open_tray_menu(first)
        self.keys("e")
        self.assertEqual(first.wait_exit(), 0)
        second = self.start_quirtle(exe)
        self.wait_handled(second)
        self.assertEqual(self.message_boxes(second), [])

    def test_closing_the_main_window_only_hides_it(self):
        app = self.start_quirtle()
        main = next(w for w in app.windows() if w["class"] == "TForm4")
        probe("close", main.hwnd)
        self.wait_handled(app)  # the posted close has been handled
        self.assertTrue(app.running())
        self.assertTrue(any(w.hwnd == main.hwnd for w in map(type(main), app.windows())))
        self.assertFalse(any(w["visible"] for w in app.windows()))
        self.open_tray_menu(app)  # the tray icon and its menu still work
        self.keys("escape")

    def select_first_item(self, name, rect):
        """Leaves the menu in one known look, the pointer off it and the first item selected
        (Down selects it from no selection and wraps to it from the last item), and returns
        its pixels once that look is drawn: a loaded desktop can take longer than any fixed
        pause to repaint a menu."""
        self.mouse_away()
        before_down = self.settled_pixels(name, rect)
        self.keys("down")
        return self.settled_pixels(name, rect, differing_from=before_down)

    def reference_menu(self, name, captions):
        """Opens the probe's menu with these captions at the tray icon, in the same selection
        state as the tray menu; returns its rectangle and pixels."""
        xdotool("mousemove", *TRAY_ICON_POINT)
        reference = self.helper("menu", *captions)
        reference_menu = wait_for(lambda: next((w for w in reference.windows()
                                                if w["class"] == "#32768" and w["visible"]), None),
                                  what="the reference menu")
        pixels = self.select_first_item(name, reference_menu.rect)
        self.keys("escape")
        wait_for(lambda: not reference.running() or not any(
            w["class"] == "#32768" and w["visible"] for w in reference.windows()),
            what="the reference menu to close")
        return reference_menu.rect, pixels

    def visible_taskbar_buttons(self):
        """Window buttons on the desktop's taskbar (the start button, id 0, does not count)."""
        trays = [w for w in probe("windows") if w["class"] == "Shell_TrayWnd"]
        return sum(1 for tray in trays for child in tray["children"]
                   if child["visible"] and child["id"] != 0)


if __name__ == "__main__":
    unittest.main()
