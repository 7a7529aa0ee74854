#include <windows.h>

#include "system/exception.h"
#include "system/module_path.h"
#include "system/system_error.h"

namespace quirtle {

namespace {

// The ANSI text of a UTF-16 text, or nothing when the system code page cannot write it as it
// is: a character with no ANSI form would come out as "?" or as a look-alike ("best fit"), and
// either names a different file.
std::optional<std::string> ExactAnsiText(const std::wstring& text) {
    if (text.empty())
        return std::string();
    const int wideLength = static_cast<int>(text.size());
    // Best-fit mapping is refused by the UTF-8 code page's conversion, which never needs it.
    const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int length =
        WideCharToMultiByte(CP_ACP, flags, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::nullopt;
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), wideLength, ansi.data(), length, nullptr,
                        nullptr);
    // Reading it back tells a substitution from an exact conversion in every code page.
    std::wstring back(text.size(), L'\0');
    const int backLength = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), length,
                                               back.data(), wideLength);
    if (backLength != wideLength || back != text)
        return std::nullopt;
    return ansi;
}

std::wstring ShortPathOf(const std::wstring& path) {
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size)
        return {};
    shortPath.resize(length);
    return shortPath;
}

}  // namespace

std::string AnsiFormOfPath(const std::wstring& path,
                           const std::function<std::wstring(const std::wstring&)>& shortPath) {
    if (std::optional<std::string> ansi = ExactAnsiText(path))
        return *ansi;
    const std::wstring shortForm = shortPath(path);
    if (!shortForm.empty()) {
        if (std::optional<std::string> ansi = ExactAnsiText(shortForm))
            return *ansi;
    }
    throw Exception(
        "Quirtle cannot work from this folder: the name of its folder has characters that the "
        "system's language for non-Unicode programs cannot write, and the disk keeps no short "
        "name for it. Move Quirtle.exe to a folder named with other characters and start it "
        "again.");
}

std::string ExecutablePath() {
    DWORD error = 0;
    const std::wstring path = ReadWholeText([&error](wchar_t* buffer, uint32_t size) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer, size);
        error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        return static_cast<uint32_t>(length);
    });
    if (path.empty()) {
        throw Exception("Cannot find the program's own path. " + SystemErrorText(error));
    }
    return AnsiFormOfPath(path, ShortPathOf);
}

std::string ExecutableFolder() {
    return ExtractFilePath(ExecutablePath(), IsSystemLeadByte);
}

}  // namespace quirtle
