#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/ansi_exact_win.h"

namespace quirtle {
namespace {

// The test prefix runs with code page 936, as the Chinese systems Quirtle is made for.
TEST(WideToAnsiExact, TextOfTheCodePageConvertsByteForByte) {
    ASSERT_EQ(GetACP(), 936u);
    const struct {
        const wchar_t* wide;
        const char* ansi;
    } cases[] = {
        {L"", ""},
        {L"D:\\Shots\\", "D:\\Shots\\"},
        {L"D:\\截图", "D:\\\xBD\xD8\xCD\xBC"},
        {L"C:\\\u5F0F\\", "C:\\\xCA\xBD\\"},  // trail byte may not be mistaken for anything
    };
    for (const auto& c : cases) {
        const std::optional<std::string> ansi = WideToAnsiExact(c.wide);
        ASSERT_TRUE(ansi.has_value()) << c.ansi;
        EXPECT_EQ(*ansi, c.ansi);
    }
}

TEST(WideToAnsiExact, CharactersWithoutAnExactFormAreRefused) {
    // Best fit would store "o", "?" or a look-alike: a different folder from the one chosen.
    for (const wchar_t* text : {L"D:\\G\u0151", L"\U0001F600", L"D:\\\uD55C\uAE00"}) {
        EXPECT_FALSE(WideToAnsiExact(text).has_value()) << static_cast<int>(text[0]);
    }
}

}  // namespace
}  // namespace quirtle
