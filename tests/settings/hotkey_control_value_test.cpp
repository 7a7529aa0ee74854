#include <gtest/gtest.h>

#include "settings/shortcut_codec_hotkey_control.h"

namespace quirtle {
namespace {

TEST(HotKeyControlValue, ModifierFlagsBecomeShortCutBits) {
    const struct {
        uint16_t control;
        TShortCut shortCut;
    } cases[] = {
        {0x0643, 0xC043},  // Ctrl+Alt+C
        {0x0658, 0xC058},  // Ctrl+Alt+X
        {0x0774, 0xE074},  // Shift+Ctrl+Alt+F5
        {0x012C, 0x202C},  // Shift+PrintScreen
        {0x0000, 0x0000},  // nothing
        {0x0600, 0xC000},  // modifiers without a key
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortCutFromHotKeyValue(c.control), c.shortCut) << std::hex << c.control;
        EXPECT_EQ(HotKeyValueFromShortCut(c.shortCut), c.control) << std::hex << c.shortCut;
    }
}

TEST(HotKeyControlValue, ExtendedKeyFlagIsDropped) {
    // Ctrl+Alt+Right arrow as the control reports it (extended key).
    EXPECT_EQ(ShortCutFromHotKeyValue(0x0E27), 0xC027);
}

TEST(HotKeyControlValue, KeyBitsAboveTheLowByteHaveNoPlaceInTheControl) {
    // Code 0x255 (a name no lower code gives) with Ctrl: the control keeps key byte 0x55 and
    // the Ctrl flag, never a stray Alt flag from bit 10 of the code.
    EXPECT_EQ(HotKeyValueFromShortCut(0x4255), 0x0255);
    EXPECT_EQ(HotKeyValueFromShortCut(0x0400 | 0x41), 0x0041);
}

}  // namespace
}  // namespace quirtle
