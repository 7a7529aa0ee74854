#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "settings/shortcut_codec.h"

namespace quirtle {
namespace {

// Key names as a system would give them, for the keys outside the fixed ranges.
class FakeKeyNames : public KeyNameSource {
  public:
    explicit FakeKeyNames(std::map<uint8_t, std::string> names) : names_(std::move(names)) {}
    std::string KeyName(uint8_t key) const override {
        const auto it = names_.find(key);
        return it == names_.end() ? std::string() : it->second;
    }

  private:
    std::map<uint8_t, std::string> names_;
};

// A system that names every key "Sys" plus its code in hexadecimal.
class EveryKeyNamed : public KeyNameSource {
  public:
    std::string KeyName(uint8_t key) const override {
        char name[8];
        std::snprintf(name, sizeof name, "Sys%02X", key);
        return name;
    }
};

class AsciiComparer : public TextComparer {
  public:
    bool SameText(std::string_view a, std::string_view b) const override {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    }
};

const FakeKeyNames kNames({{0xBA, ";"}, {0x6A, "Num *"}, {0x2C, "Prnt Scrn"}, {0x13, "Pause"}});
const AsciiComparer kAscii;

TShortCut Parse(std::string_view text, const KeyNameSource& names = kNames) {
    return ParseShortCut(text, names, kAscii);
}

TEST(FormatShortCutTest, FixedRangesOverrideTheSystemNames) {
    const EveryKeyNamed names;
    const std::map<uint8_t, std::string> expected = {
        {0x07, "Sys07"}, {0x08, "BkSp"},  {0x09, "Tab"},   {0x0A, "Sys0A"}, {0x0C, "Sys0C"},
        {0x0D, "Enter"}, {0x1B, "Esc"},   {0x1C, "Sys1C"}, {0x1F, "Sys1F"}, {0x20, "Space"},
        {0x21, "PgUp"},  {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},
        {0x26, "Up"},    {0x27, "Right"}, {0x28, "Down"},  {0x29, "Sys29"}, {0x2C, "Sys2C"},
        {0x2D, "Ins"},   {0x2E, "Del"},   {0x2F, "Sys2F"}, {0x30, "0"},     {0x39, "9"},
        {0x3A, "Sys3A"}, {0x40, "Sys40"}, {0x41, "A"},     {0x5A, "Z"},     {0x5B, "Sys5B"},
        {0x5F, "Sys5F"}, {0x60, "0"},     {0x65, "5"},     {0x69, "9"},     {0x6A, "Sys6A"},
        {0x6F, "Sys6F"}, {0x70, "F1"},    {0x74, "F5"},    {0x7B, "F12"},   {0x87, "F24"},
        {0x88, "Sys88"}, {0xFF, "SysFF"}};
    for (const auto& [key, name] : expected) {
        EXPECT_EQ(FormatShortCut(key, names), name) << std::hex << int{key};
    }
}

TEST(FormatShortCutTest, PrefixesComeInFixedOrder) {
    EXPECT_EQ(FormatShortCut(0xC043, kNames), "Ctrl+Alt+C");
    EXPECT_EQ(FormatShortCut(0xC057, kNames), "Ctrl+Alt+W");
    EXPECT_EQ(FormatShortCut(0xC058, kNames), "Ctrl+Alt+X");
    EXPECT_EQ(FormatShortCut(0xE074, kNames), "Shift+Ctrl+Alt+F5");
    EXPECT_EQ(FormatShortCut(0xA0BA, kNames), "Shift+Alt+;");
    EXPECT_EQ(FormatShortCut(0x4065, kNames), "Ctrl+5");
    EXPECT_EQ(FormatShortCut(0x0041, kNames), "A");
}

TEST(FormatShortCutTest, OnlyTheLowByteNamesTheKey) {
    EXPECT_EQ(FormatShortCut(0x4143, kNames), "Ctrl+C");
    EXPECT_EQ(FormatShortCut(0x1F74, kNames), "F5");
}

TEST(FormatShortCutTest, AKeyWithoutANameGivesTheEmptyText) {
    EXPECT_EQ(FormatShortCut(0xE000, kNames), "");  // modifiers over key 0
    EXPECT_EQ(FormatShortCut(0xC0FF, kNames), "");  // no system name
    EXPECT_EQ(FormatShortCut(0, kNames), "");
}

TEST(ParseShortCutTest, AcceptsPrefixesInAnyOrderAndCase) {
    const struct {
        const char* text;
        TShortCut code;
    } cases[] = {
        {"Ctrl+Alt+C", 0xC043},
        {"ctrl+alt+c", 0xC043},
        {"CTRL+ALT+C", 0xC043},
        {"Alt+Ctrl+C", 0xC043},
        {"^Alt+C", 0xC043},
        {"Alt+^C", 0xC043},
        {"Shift+Ctrl+Alt+F5", 0xE074},
        {"alt+shift+^f5", 0xE074},
        {"Ctrl+Ctrl+C", 0x4043},
        {"^^C", 0x4043},
        {"Shift+Home", 0x2024},
        {"BKSP", 0x08},
        {"Ctrl+F24", 0x4087},
        {"Ctrl+Alt+W", 0xC057},
        {"Ctrl+Alt+X", 0xC058},
        {"Alt+Num *", 0x806A},
        {"Shift+;", 0x20BA},
        {"Pause", 0x13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text), c.code) << c.text;
    }
}

TEST(ParseShortCutTest, RefusesWhatIsNoShortcut) {
    for (const char* text : {"", "Ctrl+Alt+", "Shift+", "^", "Ctrl+Alt+CX", "Ctrl+Alt+C ",
                             " Ctrl+Alt+C", "Ctrl-C", "Ctrl", "F25", "F0", "Ctrl+Alt+Ctrl",
                             "PrintScreen", "Alt+PrintScreen", "Num*", "C+Ctrl"}) {
        EXPECT_EQ(Parse(text), 0) << text;
    }
}

TEST(ParseShortCutTest, ALowerCodeWinsWhenTwoShareAName) {
    // The keypad 5 reads like the top-row 5, so its text comes back as the top-row key.
    EXPECT_EQ(Parse(FormatShortCut(0x4065, kNames)), 0x4035);
    // A system name equal to a fixed one loses to the fixed key, and the lower of two system
    // keys with the same name wins.
    const FakeKeyNames clashing({{0xC0, "Tab"}, {0xBB, "Same"}, {0xBC, "Same"}});
    EXPECT_EQ(Parse("Tab", clashing), 0x09);
    EXPECT_EQ(Parse("Ctrl+same", clashing), 0x40BB);
}

TEST(ParseShortCutTest, ANameOnlyAKeyBelow08HasIsFoundAboveFF) {
    // The search starts at 0x08, so named keys 0x00 to 0x07 are reached through 0x100 and up.
    const FakeKeyNames names({{0x00, "Zero"}, {0x05, "XButton2"}});
    EXPECT_EQ(Parse("XButton2", names), 0x105);
    EXPECT_EQ(Parse("Ctrl+XButton2", names), 0x4105);
    EXPECT_EQ(Parse("zero", names), 0x100);
    EXPECT_EQ(FormatShortCut(0x4105, names), "Ctrl+XButton2");
}

TEST(ParseShortCutTest, ANamelessCodeNeverMatches) {
    // A comparison that ignores some characters (as the system's may) must not turn a text
    // into a code whose key has no name.
    class IgnoresControlCharacters : public TextComparer {
      public:
        bool SameText(std::string_view a, std::string_view b) const override {
            return Strip(a) == Strip(b);
        }
        static std::string Strip(std::string_view s) {
            std::string out;
            for (const char c : s) {
                if (static_cast<unsigned char>(c) >= 0x20)
                    out += c;
            }
            return out;
        }
    };
    const IgnoresControlCharacters comparer;
    EXPECT_EQ(ParseShortCut("\x01", kNames, comparer), 0);
    EXPECT_EQ(ParseShortCut("Ctrl+\x01", kNames, comparer), 0);
    EXPECT_EQ(ParseShortCut("Ctrl+C\x01", kNames, comparer), 0x4043);
}

TEST(ParseShortCutTest, AKeyNamedLikeAPrefixReadsBack) {
    // Japanese keyboards have a key the system calls "^"; with modifiers it formats as
    // "Shift+Alt+^", whose last "^" is the key and not Ctrl.
    const FakeKeyNames names({{0xDE, "^"}, {0xDC, "Ctrl+"}});
    const struct {
        const char* text;
        TShortCut code;
    } cases[] = {
        {"^", 0xDE},
        {"Shift+Alt+^", 0xA0DE},
        {"Ctrl+^", 0x40DE},
        {"^^", 0x40DE},
        {"Alt+^Ctrl+", 0xC0DC},
        {"Ctrl+", 0xDC},
        {"ctrl+ctrl+", 0x40DC},
        // Prefixes followed by a key name still read as before.
        {"^Alt+C", 0xC043},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text, names), c.code) << c.text;
        EXPECT_EQ(Parse(FormatShortCut(c.code, names), names), c.code) << c.text;
    }
    // Without such a key, prefixes alone are still no shortcut.
    EXPECT_EQ(Parse("Shift+Alt+^"), 0);
    EXPECT_EQ(Parse("Ctrl+"), 0);
}

TEST(ParseShortCutTest, EveryFormattedTextParsesToACodeWithTheSameText) {
    const EveryKeyNamed names;
    for (uint32_t modifiers = 0; modifiers <= 0xE000; modifiers += 0x2000) {
        for (uint32_t key = 0; key <= 0xFF; ++key) {
            const auto code = static_cast<TShortCut>(modifiers | key);
            const std::string text = FormatShortCut(code, names);
            ASSERT_FALSE(text.empty());
            const TShortCut parsed = Parse(text, names);
            EXPECT_EQ(FormatShortCut(parsed, names), text);
            // Codes whose name no lower code shares come back unchanged.
            const bool keypadDigit = key >= 0x60 && key <= 0x69;
            if (key < 0x08) {
                EXPECT_EQ(parsed, code | 0x100) << text;
            } else if (!keypadDigit) {
                EXPECT_EQ(parsed, code) << text;
            }
        }
    }
}

TEST(SplitShortCutTest, SplitsKeyAndModifiers) {
    const struct {
        TShortCut code;
        uint16_t key;
        TShiftState shift;
    } cases[] = {
        {0xC043, 0x43, {ssCtrl, ssAlt}},
        {0x2041, 0x41, {ssShift}},
        {0x4105, 0x105, {ssCtrl}},
        {0x0074, 0x74, {}},
        {0x0000, 0x00, {}},
        {0xFFFF, 0x1FFF, {ssShift, ssCtrl, ssAlt}},
    };
    for (const auto& c : cases) {
        const SplitKey split = SplitShortCut(c.code);
        EXPECT_EQ(split.key, c.key) << std::hex << c.code;
        EXPECT_EQ(split.shift.Bits(), c.shift.Bits()) << std::hex << c.code;
    }
}

TEST(ShiftToHotKeyModifiersTest, GivesTheRegistrationFlags) {
    EXPECT_EQ(ShiftToHotKeyModifiers({}), 0);
    EXPECT_EQ(ShiftToHotKeyModifiers({ssShift}), 4);
    EXPECT_EQ(ShiftToHotKeyModifiers({ssCtrl}), 2);
    EXPECT_EQ(ShiftToHotKeyModifiers({ssAlt}), 1);
    EXPECT_EQ(ShiftToHotKeyModifiers({ssCtrl, ssAlt}), 3);
    EXPECT_EQ(ShiftToHotKeyModifiers({ssShift, ssCtrl, ssAlt}), 7);
    EXPECT_EQ(ShiftToHotKeyModifiers(SplitShortCut(0xC043).shift), 3);
}

TEST(TShiftStateTest, MembersAreBitsZeroToTwo) {
    EXPECT_EQ(TShiftState({ssShift}).Bits(), 1);
    EXPECT_EQ(TShiftState({ssAlt}).Bits(), 2);
    EXPECT_EQ(TShiftState({ssCtrl}).Bits(), 4);
}

}  // namespace
}  // namespace quirtle
