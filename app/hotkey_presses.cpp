#include "app/hotkey_presses.h"

#include <algorithm>

namespace quirtle {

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
    for (Taken& taken : taken_) {
        if (taken.key == key)
            taken.seenDown = true;
    }
}

void HotKeyPresses::KeyUp(uint16_t key) {
    std::erase_if(taken_, [key](const Taken& taken) { return taken.key == key; });
}

}  // namespace quirtle
