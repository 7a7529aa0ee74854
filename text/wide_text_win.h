#pragma once
// Conversions between the system's ANSI code page (stored text, paths, messages) and UTF-16
// (what the user interface shows through the W functions).
#include <string>

namespace quirtle {

std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);

}  // namespace quirtle
