#pragma once
// Text that must be stored in the system's ANSI code page exactly as the user sees it.
#include <optional>
#include <string>

namespace quirtle {

// The text in the ANSI code page, or nothing when a character has no exact form there (no
// best-fit substitution: "é" must not turn into "e" on a code page without it).
std::optional<std::string> WideToAnsiExact(const std::wstring& text);

}  // namespace quirtle
