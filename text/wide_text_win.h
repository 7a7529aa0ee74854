#pragma once
// Conversions between the system's ANSI code page (stored text, paths, messages) and UTF-16
// (what the user interface shows through the W functions).
#include <string>

namespace quirtle {

std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);

// The text in the ANSI code page with every character it cannot hold replaced by the given one,
// never by a look-alike (a best fit could turn a full-width "\" into a real one).
std::string WideToAnsiReplacing(const std::wstring& text, char replacement);

}  // namespace quirtle
