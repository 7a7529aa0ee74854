#include "hotkeys/print_screen_setting_win.h"

#include <windows.h>

#include <optional>

#include "hotkeys/print_screen_snipping.h"

namespace quirtle {

namespace {

std::optional<uint32_t> SnippingKeyValue() {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Keyboard",
                     L"PrintScreenKeyForSnippingEnabled", RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;  // absent (or not a number): the system's default applies
    }
    return value;
}

// The true build number: GetVersionEx reports what the program's manifest declares it knows.
uint32_t WindowsBuild() {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFunction>(
                    reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!rtlGetVersion || rtlGetVersion(&version) != 0)
        return 0;
    return version.dwBuildNumber;
}

}  // namespace

bool PrintScreenKeyOpensSnipping() {
    return PrintScreenOpensSnipping(SnippingKeyValue(), WindowsBuild());
}

}  // namespace quirtle
