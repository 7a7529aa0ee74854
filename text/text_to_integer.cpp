#include "text/text_to_integer.h"

namespace quirtle {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at the front of the text, 0 when there is none.
size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    return 0;
}

std::optional<uint32_t> HexPattern(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    int significant = 0;
    for (const char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        if (significant > 0 || digit != 0) {
            if (++significant > 8)
                return std::nullopt;
        }
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

// The magnitude of a decimal number, refused once it passes 2^31 (the largest a negative
// number may have); leading zeros never overflow.
std::optional<uint32_t> DecimalMagnitude(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    constexpr uint64_t kLimit = uint64_t{1} << 31;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > kLimit)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

std::optional<int32_t> TextToInteger(std::string_view text) {
    while (text.starts_with(' ')) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (const size_t prefix = HexPrefixLength(text); prefix > 0) {
        const std::optional<uint32_t> pattern = HexPattern(text.substr(prefix));
        if (!pattern)
            return std::nullopt;
        // Negation on the 32-bit pattern, as the value is a bit pattern rather than a magnitude.
        const uint32_t bits = negative ? 0u - *pattern : *pattern;
        return static_cast<int32_t>(bits);
    }
    const std::optional<uint32_t> magnitude = DecimalMagnitude(text);
    if (!magnitude)
        return std::nullopt;
    if (negative) {
        return static_cast<int32_t>(0u - *magnitude);
    }
    if (*magnitude > 0x7FFFFFFFu)
        return std::nullopt;
    return static_cast<int32_t>(*magnitude);
}

}  // namespace quirtle
