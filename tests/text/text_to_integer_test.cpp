/*
 * One parameterized body compares TextToInteger with the optional each row expects. Two lists feed
 * it, one of texts that convert and one of texts that must give nothing, so a changed rule needs a
 * new row rather than a new body.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "text/text_to_integer.h"

namespace quirtle {
namespace {

struct Case {
    std::string text;
    std::optional<int32_t> expected;
};

// GoogleTest finds this through the namespace of Case and names a failing row by its text instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << '"' << c.text << '"';
}

class TextToIntegerTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextToIntegerTest, ConvertsOrRefuses) {
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().expected);
}

constexpr std::nullopt_t kRefused = std::nullopt;

// Negated hexadecimal wraps in 32 bits: 0 minus 0xFFFFFFFF is 1, and 0x80000000 negates to itself.
INSTANTIATE_TEST_SUITE_P(
    Accepted, TextToIntegerTest,
    ::testing::Values(Case{"0", 0}, Case{"1", 1}, Case{"+1", 1}, Case{"-1", -1}, Case{"-0", 0},
                      Case{"   42", 42}, Case{" -7", -7}, Case{"0000000000000012", 12},
                      Case{"2147483647", INT_MAX}, Case{"+2147483647", INT_MAX},
                      Case{"-2147483648", INT_MIN}, Case{"$1", 1}, Case{"$ff", 255},
                      Case{"$FFFFFFFF", -1}, Case{"$7FFFFFFF", INT_MAX}, Case{"$80000000", INT_MIN},
                      Case{"$00000000000a", 10}, Case{"x1F", 31}, Case{"X1f", 31}, Case{"0x10", 16},
                      Case{"0X10", 16}, Case{"-$1", -1}, Case{"-$FFFFFFFF", 1},
                      Case{"-$80000000", INT_MIN}, Case{"  -x10", -16},
                      Case{"+0x7fffffff", INT_MAX}));

// 2147483648 passes as a magnitude but not as a positive result; $100000000 has nine significant
// digits. 00x1 has no prefix at its front, so decimal parsing stops at the x. The explicit length
// 2 keeps the NUL, without which the text would be a valid "1".
INSTANTIATE_TEST_SUITE_P(
    Refused, TextToIntegerTest,
    ::testing::Values(
        Case{"", kRefused}, Case{"   ", kRefused}, Case{"+", kRefused}, Case{"-", kRefused},
        Case{"$", kRefused}, Case{"x", kRefused}, Case{"0x", kRefused}, Case{"-$", kRefused},
        Case{"1a", kRefused}, Case{"1 ", kRefused}, Case{" 1 ", kRefused}, Case{"\t1", kRefused},
        Case{"- 1", kRefused}, Case{"+-1", kRefused}, Case{"--1", kRefused},
        Case{"2147483648", kRefused}, Case{"+2147483648", kRefused}, Case{"-2147483649", kRefused},
        Case{"99999999999999999999", kRefused}, Case{"$100000000", kRefused}, Case{"$G", kRefused},
        Case{"0x1G", kRefused}, Case{"$-1", kRefused}, Case{"0x 1", kRefused},
        Case{"$ 1", kRefused}, Case{"1.0", kRefused}, Case{"1e3", kRefused}, Case{"00x1", kRefused},
        Case{"$0x1", kRefused}, Case{"0h1", kRefused}, Case{std::string("1\0", 2), kRefused},
        Case{"\xA3\xB1", kRefused}));  // a full-width digit in code page 936

}  // namespace
}  // namespace quirtle
