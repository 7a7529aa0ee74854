#pragma once
// Tells a held hotkey's auto-repeats from new presses. Systems that honour MOD_NOREPEAT send
// one WM_HOTKEY per press; older ones, and some that accept the flag and ignore it, send one per
// auto-repeat, which would start a capture dozens of times a second. A message is a repeat when
// it is for the same combination as the press that started a capture, that combination's key is
// down as the message is handled, and the message follows the previous one of that combination
// closer than the keyboard's auto-repeat delay: a key that was let go and pressed again leaves
// a longer gap (or is already up again), and then counts as a new press.
#include <cstdint>
#include <optional>

namespace quirtle {

class HotKeyRepeatFilter {
  public:
    // repeatDelayMs: the longest gap between two auto-repeat messages of a held key (the
    // keyboard's delay before the first repeat; later repeats come faster).
    explicit HotKeyRepeatFilter(uint32_t repeatDelayMs) : repeatDelayMs_(repeatDelayMs) {}

    // modifiers and key: the message's combination; keyDown: whether its key is down now;
    // messageTimeMs: the message's time (milliseconds, wrapping like GetTickCount).
    bool IsRepeat(uint16_t modifiers, uint16_t key, bool keyDown, uint32_t messageTimeMs);

  private:
    struct Press {
        uint16_t modifiers;
        uint16_t key;
        uint32_t lastMessageTimeMs;
    };
    uint32_t repeatDelayMs_;
    std::optional<Press> held_;
};

}  // namespace quirtle
