#include "gui/raw_keyboard_win.h"

namespace quirtle {
namespace {

constexpr USHORT kGenericDesktopUsagePage = 0x01;
constexpr USHORT kKeyboardUsage = 0x06;

bool RegisterKeyboard(HWND target, DWORD flags) {
    RAWINPUTDEVICE device = {};
    device.usUsagePage = kGenericDesktopUsagePage;
    device.usUsage = kKeyboardUsage;
    device.dwFlags = flags;
    device.hwndTarget = target;
    return RegisterRawInputDevices(&device, 1, sizeof device) != FALSE;
}

}  // namespace

RawKeyboard::RawKeyboard(HWND target) : registered_(RegisterKeyboard(target, RIDEV_INPUTSINK)) {}

RawKeyboard::~RawKeyboard() {
    if (registered_)
        RegisterKeyboard(nullptr, RIDEV_REMOVE);
}

std::optional<RawKeyEvent> ReadRawKeyEvent(LPARAM input) {
    RAWINPUT data = {};
    UINT size = sizeof data;
    const UINT read = GetRawInputData(reinterpret_cast<HRAWINPUT>(input), RID_INPUT, &data, &size,
                                      sizeof data.header);
    if (read == static_cast<UINT>(-1) || read < sizeof data.header + sizeof data.data.keyboard ||
        data.header.dwType != RIM_TYPEKEYBOARD)
        return std::nullopt;
    // The virtual key, not the scan code and its flags: the same key arrives with and without the
    // extended-key mark depending on where it came from (a keyboard, or a program's SendInput).
    return RawKeyEvent{data.data.keyboard.VKey, (data.data.keyboard.Flags & RI_KEY_BREAK) == 0};
}

}  // namespace quirtle
