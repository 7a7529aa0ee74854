/*
 * Checks two decisions that depend on nothing but their arguments: whether Print Screen opens the
 * snipping tool, from an optional value and a Windows build number, and whether a list of key
 * combinations includes Print Screen.
 */
#include "hotkeys/print_screen_snipping.h"

#include <gtest/gtest.h>

namespace quirtle {
namespace {

struct SettingCase {
    std::optional<uint32_t> value;
    uint32_t build;
    bool on;
};

TEST(PrintScreenOpensSnipping, ValueWinsAndAbsenceFollowsTheBuildsDefault) {
    // A value of 1 or 0 overrides the build; without one, the tested builds turn on between 22000
    // and 22621.
    const SettingCase cases[] = {
        {1, 19045, true},              // set by hand on Windows 10
        {0, 26100, false},             // turned off on 24H2
        {std::nullopt, 19045, false},  // Windows 10
        {std::nullopt, 22000, false},  // Windows 11 21H2
        {std::nullopt, 22621, true},   // Windows 11 22H2
        {std::nullopt, 26100, true},   // Windows 11 24H2
        {std::nullopt, 0, false},      // build unknown
    };
    for (const SettingCase& c : cases) {
        EXPECT_EQ(PrintScreenOpensSnipping(c.value, c.build), c.on)
            << (c.value ? std::to_string(*c.value) : "absent") << " on build " << c.build;
    }
}

TEST(RefusesPrintScreen, AnyModifiersCountOtherKeysDoNot) {
    EXPECT_TRUE(RefusesPrintScreen({{1, 0, kPrintScreenKey}}));
    // The match is the second entry, so looking at the first alone would fail.
    EXPECT_TRUE(RefusesPrintScreen({{1, 3, 0x58}, {2, 1, kPrintScreenKey}}));
    EXPECT_FALSE(RefusesPrintScreen({{1, 3, 0x58}}));
    EXPECT_FALSE(RefusesPrintScreen({}));
}

}  // namespace
}  // namespace quirtle
