#include "settings/shortcut_codec_hotkey_control.h"

namespace quirtle {

TShortCut ShortCutFromHotKeyValue(uint16_t hotKeyValue) {
    const auto key = static_cast<uint8_t>(hotKeyValue & 0xFF);
    const auto flags = static_cast<uint8_t>(hotKeyValue >> 8);
    TShortCut shortCut = key;
    if (flags & kHotKeyFlagShift)
        shortCut |= scShift;
    if (flags & kHotKeyFlagControl)
        shortCut |= scCtrl;
    if (flags & kHotKeyFlagAlt)
        shortCut |= scAlt;
    return shortCut;
}

uint16_t HotKeyValueFromShortCut(TShortCut shortCut) {
    // The control keeps one byte of key: bits 8-12 of the code have no place in it.
    const auto key = static_cast<uint8_t>(shortCut & 0x1FFF & 0xFF);
    uint8_t flags = 0;
    if (shortCut & scShift)
        flags |= kHotKeyFlagShift;
    if (shortCut & scCtrl)
        flags |= kHotKeyFlagControl;
    if (shortCut & scAlt)
        flags |= kHotKeyFlagAlt;
    return static_cast<uint16_t>(key | (flags << 8));
}

}  // namespace quirtle
