#include <windows.h>

#include "text/wide_text_win.h"

namespace quirtle {

std::wstring AnsiToWide(const std::string& text) {
    if (text.empty())
        return {};
    // The explicit length carries embedded NULs through and leaves no terminator in the count.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Characters missing from the code page are replaced without notice, whereas WideToAnsiExact
// returns nothing for them.
std::string WideToAnsi(const std::wstring& text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), length,
                        nullptr, nullptr);
    return ansi;
}

std::string WideToAnsiReplacing(const std::wstring& text, char replacement) {
    if (text.empty())
        return {};
    const char defaultChar[2] = {replacement, '\0'};
    const int size = static_cast<int>(text.size());
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0,
                                     defaultChar, nullptr);
    if (length == 0)  // a UTF-8 code page takes neither: it holds every character anyway
        return WideToAnsi(text);
    std::string ansi(static_cast<size_t>(length), '\0');
    length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, ansi.data(),
                                 length, defaultChar, nullptr);
    ansi.resize(static_cast<size_t>(length));
    return ansi;
}

}  // namespace quirtle
