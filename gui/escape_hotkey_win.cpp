#include "gui/escape_hotkey_win.h"

namespace quirtle {

namespace {

// One message per press where the system honours MOD_NOREPEAT; older systems refuse the flag.
bool RegisterEscape(HWND window) {
    if (RegisterHotKey(window, EscapeHotKey::kId, MOD_NOREPEAT, VK_ESCAPE))
        return true;
    if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED)
        return false;
    return RegisterHotKey(window, EscapeHotKey::kId, 0, VK_ESCAPE) != FALSE;
}

}  // namespace

EscapeHotKey::EscapeHotKey(HWND window) : window_(window), registered_(RegisterEscape(window)) {}

EscapeHotKey::~EscapeHotKey() {
    if (registered_)
        UnregisterHotKey(window_, kId);
}

}  // namespace quirtle
