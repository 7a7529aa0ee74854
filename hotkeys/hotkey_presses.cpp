#include "hotkeys/hotkey_presses.h"

#include <algorithm>

namespace quirtle {

namespace {

constexpr uint16_t kNoKey = 0xFF;

// Shift, Ctrl, Alt and Windows, each also by side. A combination's modifiers belong to its press,
// and their events come before or after its hotkey message (Alt's after it, under Wine).
bool IsModifier(uint16_t key) {
    return (key >= 0x10 && key <= 0x12) || key == 0x5B || key == 0x5C ||
           (key >= 0xA0 && key <= 0xA5);
}

}  // namespace

bool HotKeyPresses::Press(uint16_t key) {
    const auto found = std::find_if(taken_.begin(), taken_.end(),
                                    [key](const Taken& taken) { return taken.key == key; });
    if (found == taken_.end()) {
        taken_.push_back({key, false});
        return true;
    }
    // Not seen going down since the last press was taken: the key events are not arriving, and
    // a press is never dropped on a guess.
    return !found->seenDown;
}

void HotKeyPresses::KeyDown(uint16_t key) {
    // 0 and 0xFF name no key: the extra codes some keys send with their own (PrintScreen's and
    // the arrows' added Shift), which stop no repeat.
    if (key == 0 || key == kNoKey)
        return;
    if (IsModifier(key)) {
        for (Taken& taken : taken_) {
            if (taken.key == key)
                taken.seenDown = true;
        }
        return;
    }
    std::erase_if(taken_, [key](const Taken& taken) { return taken.key != key; });
    for (Taken& taken : taken_)
        taken.seenDown = true;
}

void HotKeyPresses::KeyUp(uint16_t key) {
    std::erase_if(taken_, [key](const Taken& taken) { return taken.key == key; });
}

}  // namespace quirtle
