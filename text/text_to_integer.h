#pragma once
// The integer conversion of settings values.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quirtle {

// Accepts leading spaces (character 32 only), at most one "+" or "-" directly before the
// number, then either decimal digits in the signed 32-bit range or a hexadecimal number after
// "$", "x", "X", "0x" or "0X" with at most eight significant digits, taken as a 32-bit pattern
// ("$FFFFFFFF" is -1, "-" negates it). Nothing may follow the last digit.
// Returns nothing for an empty text, a sign or prefix without digits, any other character, or
// a number out of range.
std::optional<int32_t> TextToInteger(std::string_view text);

}  // namespace quirtle
