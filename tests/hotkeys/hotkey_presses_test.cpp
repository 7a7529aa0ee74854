#include "hotkeys/hotkey_presses.h"

#include <gtest/gtest.h>

#include "tests/case_name.h"

#include <string>
#include <vector>

namespace quirtle {
namespace {

constexpr uint16_t kNone = 0, kAlt = 1, kCtrlAlt = 3;
constexpr uint16_t kSnapshot = 0x2C, kF = 0x46, kG = 0x47, kA = 0x41;
constexpr uint16_t kAddedCode = 0xFF;  // what PrintScreen's added Shift comes as
constexpr uint16_t kAltKey = 0x12, kLeftCtrlKey = 0xA2, kLeftWinKey = 0x5B;

// One event of the main window's queue, in queue order.
struct Event {
    enum Kind { HotKey, Down, Up, OtherProgramInFront } kind;
    uint16_t key = 0;
    uint16_t modifiers = 0;  // hotkey messages only: the combination's modifiers, which the
                             // decision does not depend on
    bool press = false;      // hotkey messages only: expected to count as a new press
};

Event Press(uint16_t modifiers, uint16_t key) {
    return {Event::HotKey, key, modifiers, true};
}
Event Repeat(uint16_t modifiers, uint16_t key) {
    return {Event::HotKey, key, modifiers, false};
}
Event Down(uint16_t key) {
    return {Event::Down, key};
}
Event Up(uint16_t key) {
    return {Event::Up, key};
}
// Another program's window came to the front, or the input desktop changed.
Event OtherProgramInFront() {
    return {Event::OtherProgramInFront};
}

struct Case {
    const char* name;
    std::vector<Event> events;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class HotKeyPressesTest : public testing::TestWithParam<Case> {};

TEST_P(HotKeyPressesTest, TellsPressesFromRepeats) {
    HotKeyPresses presses;
    const Case& c = GetParam();
    for (size_t i = 0; i < c.events.size(); ++i) {
        const Event& e = c.events[i];
        switch (e.kind) {
            case Event::HotKey:
                EXPECT_EQ(presses.Press(e.key), e.press) << "event " << i;
                break;
            case Event::Down:
                presses.KeyDown(e.key);
                break;
            case Event::Up:
                presses.KeyUp(e.key);
                break;
            case Event::OtherProgramInFront:
                presses.Forget();
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, HotKeyPressesTest,
    testing::Values(
        // The hotkey message first, then the key's own down and up (the order measured under
        // Wine, for X key events and for SendInput alike).
        Case{"taps with the hotkey before the key events",
             {Press(kNone, kSnapshot), Down(kSnapshot), Up(kSnapshot), Press(kNone, kSnapshot),
              Down(kSnapshot), Up(kSnapshot), Press(kNone, kSnapshot), Down(kSnapshot),
              Up(kSnapshot)}},
        // The key's down first, then the hotkey message.
        Case{"taps with the key down before the hotkey",
             {Down(kSnapshot), Press(kNone, kSnapshot), Up(kSnapshot), Down(kSnapshot),
              Press(kNone, kSnapshot), Up(kSnapshot)}},
        // Auto-repeat: a hotkey message and a down per repeat, no up until the key is let go.
        Case{"held key, repeats after their hotkey messages",
             {Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot), Down(kSnapshot),
              Repeat(kNone, kSnapshot), Down(kSnapshot), Up(kSnapshot), Press(kNone, kSnapshot)}},
        Case{"held key, repeats before their hotkey messages",
             {Down(kSnapshot), Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot),
              Down(kSnapshot), Repeat(kNone, kSnapshot), Up(kSnapshot), Down(kSnapshot),
              Press(kNone, kSnapshot)}},
        Case{"held combination with modifiers",
             {Press(kCtrlAlt, kF), Down(kF), Repeat(kCtrlAlt, kF), Down(kF), Repeat(kCtrlAlt, kF),
              Up(kF), Press(kCtrlAlt, kF)}},
        // Raw input refused or withheld: no key event ever comes, and no press is lost.
        Case{"no key events at all",
             {Press(kNone, kSnapshot), Press(kNone, kSnapshot), Press(kAlt, kSnapshot),
              Press(kAlt, kSnapshot)}},
        // A second combination pressed while the first is held, then each let go.
        Case{"two combinations interleaved",
             {Press(kCtrlAlt, kF), Down(kF), Repeat(kCtrlAlt, kF), Press(kCtrlAlt, kG), Down(kG),
              Repeat(kCtrlAlt, kG), Down(kG), Up(kF), Repeat(kCtrlAlt, kG), Press(kCtrlAlt, kF),
              Down(kF), Up(kG), Press(kCtrlAlt, kG), Repeat(kCtrlAlt, kF)}},
        // PrintScreen and Alt+PrintScreen share their key: only the key going down anew makes a
        // press, whichever modifiers are down with it.
        Case{"two combinations of one key",
             {Press(kAlt, kSnapshot), Down(kSnapshot), Up(kSnapshot), Press(kNone, kSnapshot),
              Down(kSnapshot), Up(kSnapshot), Press(kAlt, kSnapshot), Down(kSnapshot),
              Up(kSnapshot)}},
        // Alt let go before the held PrintScreen: its repeats now come as PrintScreen alone.
        Case{"modifier let go while the key repeats",
             {Press(kAlt, kSnapshot), Down(kSnapshot), Repeat(kAlt, kSnapshot), Down(kSnapshot),
              Repeat(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot), Up(kSnapshot),
              Press(kNone, kSnapshot), Down(kSnapshot), Up(kSnapshot), Press(kAlt, kSnapshot)}},
        // A keyboard repeats only the newest key: once another key went down, the held one
        // repeats no more, and its next hotkey message is a new press.
        Case{"another key going down ends the hold",
             {Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot), Down(kA), Up(kA),
              Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot)}},
        // Under Wine Alt's own down comes after the hotkey message of Alt+PrintScreen, and the
        // first repeat's hotkey message before its key's down.
        Case{"modifiers going down do not end the hold",
             {Press(kAlt, kSnapshot), Down(kAltKey), Down(kSnapshot), Repeat(kAlt, kSnapshot),
              Down(kSnapshot), Down(kLeftCtrlKey), Down(kLeftWinKey), Repeat(kAlt, kSnapshot),
              Up(kSnapshot), Up(kAltKey), Press(kAlt, kSnapshot)}},
        Case{"other keys' releases and added codes do not end the hold",
             {Press(kNone, kSnapshot), Down(kAddedCode), Down(kSnapshot), Up(kA),
              Repeat(kNone, kSnapshot), Down(kAddedCode), Down(kSnapshot), Repeat(kNone, kSnapshot),
              Up(kSnapshot), Press(kNone, kSnapshot)}},
        // Key events of a combination that was never pressed are not kept.
        Case{"key events before any press",
             {Down(kSnapshot), Up(kSnapshot), Down(kSnapshot), Press(kNone, kSnapshot),
              Down(kSnapshot), Repeat(kNone, kSnapshot)}},
        // A release that never arrived, with nothing else seen, costs the next press only.
        Case{"a missed release",
             {Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot), Down(kSnapshot),
              Up(kSnapshot), Press(kNone, kSnapshot)}},
        // An elevated window came up while the key was down, and Windows kept its release (and
        // every key event after it) from this program: each press there is taken, and so is
        // the first once the input comes back.
        Case{"a release withheld behind another program's window",
             {Press(kNone, kSnapshot), Down(kSnapshot), OtherProgramInFront(),
              Press(kNone, kSnapshot), Press(kNone, kSnapshot), Press(kAlt, kSnapshot),
              OtherProgramInFront(), Press(kNone, kSnapshot), Down(kSnapshot), Up(kSnapshot),
              Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot)}},
        Case{"a release withheld, then another key",
             {Press(kCtrlAlt, kF), Down(kF), Down(kA), Up(kA), Press(kCtrlAlt, kF), Down(kF),
              Repeat(kCtrlAlt, kF)}},
        // A key held while another program comes to the front is taken once more; its repeats
        // after that are refused again.
        Case{"a hold across a change of the window in front",
             {Press(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot), Down(kSnapshot),
              OtherProgramInFront(), Press(kNone, kSnapshot), Down(kSnapshot),
              Repeat(kNone, kSnapshot), Down(kSnapshot), Repeat(kNone, kSnapshot), Up(kSnapshot),
              Press(kNone, kSnapshot)}}),
    CaseName());

}  // namespace
}  // namespace quirtle
