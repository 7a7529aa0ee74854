#include <windows.h>

#include <gtest/gtest.h>

#include "text/ansi_text.h"
#include "settings/shortcut_codec.h"

namespace quirtle {
namespace {

TEST(SystemShortCutTest, FixedNamesRoundTrip) {
    const struct {
        TShortCut code;
        const char* text;
    } cases[] = {{0x0074, "F5"},         {0xC058, "Ctrl+Alt+X"},
                 {0xC043, "Ctrl+Alt+C"}, {0xE074, "Shift+Ctrl+Alt+F5"},
                 {0x2024, "Shift+Home"}, {0x802E, "Alt+Del"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatShortCut(c.code), c.text);
        EXPECT_EQ(ParseShortCut(c.text), c.code) << c.text;
    }
    EXPECT_EQ(ParseShortCut("ctrl+alt+x"), 0xC058);
    EXPECT_EQ(ParseShortCut("Alt+^X"), 0xC058);
    EXPECT_EQ(ParseShortCut("Ctrl+Alt+"), 0);
    EXPECT_EQ(ParseShortCut("Ctrl+Alt+XY"), 0);
    EXPECT_EQ(ParseShortCut(FormatShortCut(0x4065)), 0x4035);
}

TEST(SystemShortCutTest, SystemNamedKeysRoundTripAsText) {
    // Key names outside the fixed ranges come from the keyboard layout; whatever they are,
    // each formatted text must parse to a code with the same text.
    int systemNamed = 0;
    for (int key = 0; key <= 0xFF; ++key) {
        const std::string name = SystemKeyNames().KeyName(static_cast<uint8_t>(key));
        const TShortCut code = static_cast<TShortCut>(scCtrl | key);
        const std::string text = FormatShortCut(code);
        if (text.empty())
            continue;
        if (!name.empty() && text == "Ctrl+" + name)
            ++systemNamed;
        const TShortCut parsed = ParseShortCut(text);
        EXPECT_NE(parsed, 0) << text;
        EXPECT_EQ(FormatShortCut(parsed), text) << std::hex << key;
    }
    // The layout names punctuation keys such as VK_OEM_1 and VK_OEM_COMMA.
    EXPECT_GT(systemNamed, 10);
    EXPECT_FALSE(SystemKeyNames().KeyName(VK_OEM_COMMA).empty());
    EXPECT_EQ(SystemKeyNames().KeyName(0xFF), "");
}

TEST(SystemShortCutTest, ComparisonIgnoresCaseOnly) {
    EXPECT_TRUE(AnsiSameText("ctrl+", "CTRL+"));
    EXPECT_TRUE(AnsiSameText("", ""));
    EXPECT_FALSE(AnsiSameText("Ctrl+", "Ctrl"));
    EXPECT_FALSE(AnsiSameText("", "\x01"));
    EXPECT_FALSE(AnsiSameText("F1", "F10"));
    // The same double-byte character of code page 936 ("的").
    EXPECT_TRUE(AnsiSameText("\xB5\xC4", "\xB5\xC4"));
    EXPECT_FALSE(AnsiSameText("\xB5\xC4", "\xB5\xC5"));
}

TEST(SystemShortCutTest, LeadBytesAreThoseOfTheSystemCodePage) {
    ASSERT_EQ(GetACP(), 936u) << "the Wine session runs with code page 936";
    EXPECT_TRUE(IsSystemLeadByte(0x95));
    EXPECT_TRUE(IsSystemLeadByte(0xB5));
    EXPECT_FALSE(IsSystemLeadByte('\\'));
    EXPECT_FALSE(IsSystemLeadByte(0x80));
}

}  // namespace
}  // namespace quirtle
