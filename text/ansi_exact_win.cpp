/*
 * Converts UTF-16 to the ANSI code page in two calls, one to measure and one to fill, and gives
 * nothing if the system had to substitute a character.
 */
#include <windows.h>

#include "text/ansi_exact_win.h"

namespace quirtle {

std::optional<std::string> WideToAnsiExact(const std::wstring& text) {
    // An empty text has an exact form, but the API reports a zero length as an error.
    if (text.empty())
        return std::string();
    const int wideLength = static_cast<int>(text.size());
    if (GetACP() == CP_UTF8) {
        // Every character has a form in UTF-8 (and the system refuses the check for it).
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
        std::string ansi(static_cast<size_t>(length > 0 ? length : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wideLength, ansi.data(), length, nullptr,
                            nullptr);
        return ansi;
    }
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wideLength,
                                           nullptr, 0, nullptr, &usedDefault);
    // Without best-fit mapping, a character lacking an exact form becomes the default character
    // and sets the flag; a length of 0 means the call failed.
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), wideLength, ansi.data(), length,
                        nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return ansi;
}

}  // namespace quirtle
