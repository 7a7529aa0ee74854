#pragma once
// Texts of the notice shown when Windows keeps PrintScreen for its own screen capture, and the
// settings page it offers to open. Kept together so an interface language table can take them.

namespace quirtle {

inline constexpr wchar_t kPrintScreenNoticeCaption[] = L"提示";
inline constexpr wchar_t kPrintScreenNoticeText[] =
    L"Windows 正在用 PrintScreen 键打开它自己的屏幕截图，所以 Quirtle 暂时无法使用这个键。\r\n"
    L"\r\n"
    L"关闭的位置：设置 → 辅助功能 → 键盘 → “使用 Print Screen 键打开屏幕截图”。\r\n"
    L"\r\n"
    L"这个键一空出来，Quirtle 就会自动使用它，无需重新启动。\r\n"
    L"\r\n"
    L"现在打开这个设置页面吗？";
// The system's keyboard accessibility page, which holds that setting.
inline constexpr wchar_t kKeyboardSettingsPage[] = L"ms-settings:easeofaccess-keyboard";

}  // namespace quirtle
