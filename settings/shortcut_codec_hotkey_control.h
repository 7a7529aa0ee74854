#pragma once
// The system hotkey control's value (virtual key in the low byte, modifier flags in the high
// byte) exchanged as a TShortCut.
#include <cstdint>

#include "settings/shortcut_codec.h"

namespace quirtle {

// The control's modifier flags (HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT, HOTKEYF_EXT).
inline constexpr uint8_t kHotKeyFlagShift = 0x01;
inline constexpr uint8_t kHotKeyFlagControl = 0x02;
inline constexpr uint8_t kHotKeyFlagAlt = 0x04;
inline constexpr uint8_t kHotKeyFlagExtended = 0x08;

// The control's key plus 0x2000 for Shift, 0x4000 for Ctrl, 0x8000 for Alt; the extended-key
// flag is dropped.
TShortCut ShortCutFromHotKeyValue(uint16_t hotKeyValue);

// Key = code AND 0x1FFF, as much of it as the control's key byte holds, with the three
// modifier flags from bits 13 to 15.
uint16_t HotKeyValueFromShortCut(TShortCut shortCut);

}  // namespace quirtle
