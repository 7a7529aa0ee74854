#pragma once
// One global hotkey: its id (from a global atom) and the pair last passed to the registration.
#include <cstdint>

namespace quirtle {

struct HotKeyBinding {
    int32_t Id = 0;
    uint16_t Modifiers = 0;  // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4
    uint16_t VirtualKey = 0;

    bool Matches(uint16_t modifiers, uint16_t virtualKey) const {
        return modifiers == Modifiers && virtualKey == VirtualKey;
    }
};

}  // namespace quirtle
