#pragma once
// The Quirtle.exe of this build tree, opened the way resource tools open it: as data, never run.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace quirtle::test {

struct ModuleDeleter {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_module = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

// Full path of the built exe as Windows sees it (under Wine the Unix root is drive Z:).
std::wstring BuiltExePath();

// The exe mapped as an image resource file; fails the calling test when it cannot be opened.
unique_module LoadBuiltExeAsData();

// The bytes of one resource of the module; empty when the resource is absent.
std::string_view ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type);

}  // namespace quirtle::test
