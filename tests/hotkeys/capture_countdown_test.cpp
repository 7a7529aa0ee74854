// The countdown of delayed captures, on scripts of requests, clock ticks and Esc at given times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotkeys/capture_countdown.h"
#include "tests/case_name.h"

namespace quirtle {
namespace {

constexpr HotKeyCapture kFull = HotKeyCapture::fullScreen;
constexpr HotKeyCapture kWindow = HotKeyCapture::activeWindow;
constexpr HotKeyCapture kRegion = HotKeyCapture::region;
constexpr HotKeyCapture kLast = HotKeyCapture::lastRegion;

struct Step {
    enum Kind { request, tick, escape } kind;
    uint64_t atMs;
    CaptureList asked;  // a request's captures
    int32_t delaySeconds;
    CaptureList runs;  // what runs now
    int32_t shown;     // the seconds shown afterwards; 0: no countdown runs
};

Step Request(uint64_t at, CaptureList asked, int32_t delay, CaptureList runs, int32_t shown) {
    return {Step::request, at, std::move(asked), delay, std::move(runs), shown};
}
Step Tick(uint64_t at, CaptureList runs, int32_t shown) {
    return {Step::tick, at, {}, 0, std::move(runs), shown};
}
Step Escape(uint64_t at) {
    return {Step::escape, at, {}, 0, {}, 0};
}

struct Script {
    std::string name;
    std::vector<Step> steps;
};

class CaptureCountdownTest : public testing::TestWithParam<Script> {};

TEST_P(CaptureCountdownTest, RunsWhatIsAskedWhenItShouldAndNothingElse) {
    CaptureCountdown countdown;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++ << " at " << step.atMs << " ms");
        CaptureList ran;
        switch (step.kind) {
            case Step::request:
                ran = countdown.Request(step.asked, step.delaySeconds, step.atMs);
                break;
            case Step::tick:
                ran = countdown.Tick(step.atMs);
                break;
            case Step::escape:
                countdown.Cancel();
                break;
        }
        EXPECT_EQ(ran, step.runs);
        EXPECT_EQ(countdown.Running(), step.shown > 0);
        EXPECT_EQ(countdown.SecondsLeft(step.atMs), step.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CaptureCountdownTest,
    testing::Values(
        Script{"counts the seconds down and runs at the end",
               {Request(1000, {kFull}, 2, {}, 2), Tick(1999, {}, 2), Tick(2000, {}, 1),
                Tick(2999, {}, 1), Tick(3000, {kFull}, 0), Tick(4000, {}, 0)}},
        Script{"a tick that comes late runs once",
               {Request(0, {kWindow}, 1, {}, 1), Tick(5000, {kWindow}, 0), Tick(6000, {}, 0)}},
        Script{"the same request again runs at once and ends it",
               {Request(0, {kFull}, 3, {}, 3), Request(1500, {kFull}, 3, {kFull}, 0),
                Tick(3000, {}, 0)}},
        Script{"another request runs at once in place of the one waiting",
               {Request(0, {kFull}, 3, {}, 3), Request(700, {kRegion}, 3, {kRegion}, 0),
                Tick(3000, {}, 0), Tick(9000, {}, 0)}},
        Script{
            "Esc ends it and nothing runs",
            {Request(0, {kRegion}, 5, {}, 5), Escape(300), Tick(5000, {}, 0), Tick(10000, {}, 0)}},
        Script{"without a delay everything runs at once",
               {Request(0, {kFull}, 0, {kFull}, 0), Request(10, {kLast}, 0, {kLast}, 0)}},
        Script{"the captures of one press wait and run together, in their order",
               {Request(0, {kFull, kRegion}, 1, {}, 1), Tick(1000, {kFull, kRegion}, 0)}},
        Script{"a request after the end starts a countdown of its own",
               {Request(0, {kFull}, 1, {}, 1), Tick(1000, {kFull}, 0),
                Request(1200, {kWindow}, 2, {}, 2), Tick(3199, {}, 1), Tick(3200, {kWindow}, 0)}},
        Script{"a request after Esc starts a countdown of its own",
               {Request(0, {kFull}, 2, {}, 2), Escape(100), Request(200, {kFull}, 2, {}, 2),
                Tick(2200, {kFull}, 0)}},
        Script{"the longest delay counts from 60",
               {Request(0, {kFull}, 60, {}, 60), Tick(59999, {}, 1), Tick(60000, {kFull}, 0)}},
        Script{"a request that asks for nothing starts nothing",
               {Request(0, {}, 2, {}, 0), Tick(2000, {}, 0)}}),
    CaseName());

TEST(CaptureCountdown, WakesWhenTheSecondsShownChangeAndWhenItIsOver) {
    CaptureCountdown countdown;
    countdown.Request({kFull}, 2, 10000);
    const struct {
        uint64_t now;
        uint32_t wait;
    } cases[] = {{10000, 1000}, {10001, 999}, {10500, 500}, {11000, 1000},
                 {11999, 1},    {12000, 1},   {12500, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(countdown.MsToNextChange(c.now), c.wait) << c.now;
        // At the wake-up the seconds shown are one fewer, or the countdown is due.
        const uint64_t woken = c.now + c.wait;
        EXPECT_TRUE(countdown.SecondsLeft(woken) == countdown.SecondsLeft(c.now) - 1 ||
                    woken >= 12000)
            << c.now;
    }
}

}  // namespace
}  // namespace quirtle
