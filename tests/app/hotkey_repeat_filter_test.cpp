#include "app/hotkey_repeat_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace quirtle {
namespace {

constexpr uint16_t kNone = 0, kAlt = 1, kCtrlAlt = 3;
constexpr uint16_t kSnapshot = 0x2C, kX = 0x58;

struct Message {
    uint16_t modifiers;
    uint16_t key;
    bool keyDown;
    uint32_t time;
    bool repeat;  // expected
};

struct Case {
    const char* name;
    std::vector<Message> messages;
};

class RepeatFilterTest : public testing::TestWithParam<Case> {};

TEST_P(RepeatFilterTest, ClassifiesEachMessage) {
    HotKeyRepeatFilter filter(500);
    const Case& c = GetParam();
    for (size_t i = 0; i < c.messages.size(); ++i) {
        const Message& m = c.messages[i];
        EXPECT_EQ(filter.IsRepeat(m.modifiers, m.key, m.keyDown, m.time), m.repeat)
            << c.name << ", message " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatFilterTest,
    testing::Values(
        // A 2-second hold: the first delay, then fast repeats; only the first starts a capture.
        Case{"held key",
             {{kNone, kSnapshot, true, 1000, false},
              {kNone, kSnapshot, true, 1500, true},
              {kNone, kSnapshot, true, 1533, true},
              {kNone, kSnapshot, true, 1566, true},
              {kNone, kSnapshot, true, 1599, true}}},
        // Down again after a pause longer than any repeat gap: let go and pressed anew between.
        Case{"pressed again while the other press was unseen",
             {{kNone, kSnapshot, true, 1000, false},
              {kNone, kSnapshot, true, 1501, false},
              {kNone, kSnapshot, true, 1534, true}}},
        // Let go and pressed again later: a new capture each time.
        Case{"separate presses",
             {{kNone, kSnapshot, true, 1000, false},
              {kNone, kSnapshot, true, 2200, false},
              {kNone, kSnapshot, true, 4000, false}}},
        // A quick tap is already up when its message is handled: the next press is new even
        // when it follows closely.
        Case{"taps already let go",
             {{kNone, kSnapshot, false, 1000, false},
              {kNone, kSnapshot, true, 1200, false},
              {kNone, kSnapshot, true, 1250, true}}},
        // A repeat handled after the key went up is not counted as held, and resets the state.
        Case{"released between",
             {{kNone, kSnapshot, true, 1000, false},
              {kNone, kSnapshot, false, 1033, false},
              {kNone, kSnapshot, true, 1066, false}}},
        // Another combination is a new press, and the held one's later message is new too.
        Case{"other combination",
             {{kNone, kSnapshot, true, 1000, false},
              {kCtrlAlt, kX, true, 1100, false},
              {kNone, kSnapshot, true, 1133, false},
              {kAlt, kSnapshot, true, 1166, false}}},
        // The tick counter wraps after 49.7 days; the gap is still 20 ms.
        Case{"tick counter wrap",
             {{kNone, kSnapshot, true, 0xFFFFFFF0u, false},
              {kNone, kSnapshot, true, 0x00000004u, true}}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

}  // namespace
}  // namespace quirtle
