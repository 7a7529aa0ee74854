#include "system/dll_search_win.h"

#include <string>

namespace quirtle {

namespace {

// SetDefaultDllDirectories and the LOAD_LIBRARY_SEARCH_* flags come together (Windows 8, or
// Windows 7 with KB2533623); without them LoadLibraryEx refuses the flags.
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

SetDefaultDllDirectoriesFunction SetDefaultDllDirectoriesOfSystem() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction>(
                        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                  : nullptr;
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

}  // namespace

void RestrictDllSearchToSystemFolder() {
    SetDllDirectoryW(L"");  // takes the current folder out of the older search order
    if (const auto setDefaultDllDirectories = SetDefaultDllDirectoriesOfSystem())
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (SetDefaultDllDirectoriesOfSystem())
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Older systems: a full path is loaded from there alone, and the DLL's own dependencies are
    // looked for beside it first.
    const std::wstring folder = SystemFolder();
    if (folder.empty())
        return nullptr;
    return LoadLibraryExW((folder + L"\\" + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace quirtle
