#include "app/hotkey_repeat_filter.h"

namespace quirtle {

bool HotKeyRepeatFilter::IsRepeat(uint16_t modifiers, uint16_t key, bool keyDown,
                                  uint32_t messageTimeMs) {
    if (held_ && held_->modifiers == modifiers && held_->key == key && keyDown) {
        // Unsigned subtraction keeps the gap right across the tick counter's wrap.
        const uint32_t gap = messageTimeMs - held_->lastMessageTimeMs;
        held_->lastMessageTimeMs = messageTimeMs;
        if (gap <= repeatDelayMs_)
            return true;
    }
    // A new press. Only a key that is still down can repeat; one already let go cannot.
    if (keyDown)
        held_ = Press{modifiers, key, messageTimeMs};
    else
        held_.reset();
    return false;
}

}  // namespace quirtle
