/*
 * Locates the built exe, maps it as data and hands its resources to the tests. The path is
 * converted from UTF-8 to UTF-16 and then to Windows form, the module is loaded from it without
 * running its code, and resource views point into that mapping, so the caller must hold the module
 * handle while reading them.
 */
#include "tests/res/built_exe_win.h"

#include <gtest/gtest.h>

namespace quirtle::test {

std::wstring BuiltExePath() {
    // CMake hands over the exe's path on the build machine; paths there are Unix paths.
    const std::string built = QUIRTLE_EXE_PATH;
    // The byte count is passed explicitly, so the returned length includes no terminating zero.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, built.data(), static_cast<int>(built.size()), nullptr, 0);
    std::wstring path(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, built.data(), static_cast<int>(built.size()), path.data(),
                        length);
    // Turns /b/q.exe into Z:\b\q.exe; a path without a leading slash passes unchanged.
    if (!path.empty() && path.front() == L'/') {
        for (wchar_t& c : path) {
            if (c == L'/')
                c = L'\\';
        }
        path.insert(0, L"Z:");
    }
    return path;
}

unique_module LoadBuiltExeAsData() {
    const std::wstring path = BuiltExePath();
    unique_module module(LoadLibraryExW(path.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    EXPECT_TRUE(module) << "cannot open " << std::string(path.begin(), path.end()) << ", error "
                        << GetLastError();
    return module;
}

std::string_view ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC info = FindResourceW(module, name, type);
    if (!info)
        return {};
    HGLOBAL loaded = LoadResource(module, info);  // resource memory: never freed by the caller
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const char*>(data), SizeofResource(module, info)};
}

}  // namespace quirtle::test
