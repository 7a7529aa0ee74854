#pragma once
// Tells a new press of a hotkey from the repeats of a held one. Systems that honour MOD_NOREPEAT
// send one hotkey message per press; others (and some that accept the flag and ignore it) send
// one per auto-repeat of the held key, which would start a capture dozens of times a second.
//
// The decision rests only on the order of events in the main window's queue: the hotkey messages
// and the bound key's own down and up events (keyboard raw input, posted to the same queue). As
// with MOD_NOREPEAT, only a key that goes down anew makes a press: a hotkey message is a repeat
// when its key was seen going down after the last press taken for that key (with whatever
// modifiers: a modifier let go while the key still repeats makes no new press) and has not been
// seen going up since. Neither time nor the key's state at the moment of handling plays a part.
// Where no key events arrive (the system refuses raw input, or withholds it), nothing is seen
// going down and every message is a press.
//
// A release can go missing: Windows withholds raw input while a window of a more privileged
// program (or another desktop, such as a consent prompt's) has the keyboard, and the key may be
// let go there. Such a key would stay "held" and swallow every later press of it. It is
// forgotten as soon as that can have happened or it cannot be held any more: when another
// program's window comes to the front or the input desktop changes (Forget), and when another
// key, not a modifier, goes down (a keyboard repeats only the key that went down last). At
// worst, with neither, a missed release costs the next press, whose own release clears it.
#include <cstdint>
#include <vector>

namespace quirtle {

class HotKeyPresses {
  public:
    // A hotkey message for a combination of this key (virtual-key code): true for a new press,
    // false for a held key's repeat.
    bool Press(uint16_t key);
    // The key went down or up. A key other than a modifier going down ends the hold of every
    // other key; otherwise only keys of a taken press are looked at.
    void KeyDown(uint16_t key);
    void KeyUp(uint16_t key);
    // Key events may have gone elsewhere from now on: no key counts as held any more.
    void Forget() { taken_.clear(); }

  private:
    struct Taken {
        uint16_t key;
        bool seenDown;  // the key went down after the press was taken
    };
    std::vector<Taken> taken_;  // the presses whose key has not been seen going up yet
};

}  // namespace quirtle
