#include "hotkeys/hotkey_retry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace quirtle {
namespace {

constexpr uint16_t kNone = 0, kAlt = 1, kCtrlAlt = 3;
constexpr uint16_t kSnapshot = 0x2C, kX = 0x58, kF = 0x46;
constexpr int32_t kFullId = 10, kRectId = 11, kActiveId = 12;
constexpr uint32_t kStart = 1000;
// How long refused hotkeys are tried again: ten minutes.
constexpr uint32_t kTenMinutesMs = 600000;

using Pair = std::pair<uint16_t, uint16_t>;

// The system's hotkey table as one window sees it: pairs other programs hold, and this window's
// registrations by id. A second registration of an id this window already holds is what Windows
// keeps as a duplicate (both stay registered); the fixture fails the test on it.
class FakeHotKeys {
  public:
    std::set<Pair> others;
    std::map<int32_t, Pair> ours;
    std::vector<int32_t> tried;

    bool Register(const HotKeyAttempt& attempt) {
        tried.push_back(attempt.id);
        EXPECT_EQ(ours.count(attempt.id), 0u) << "id " << attempt.id << " registered twice";
        const Pair pair{attempt.modifiers, attempt.virtualKey};
        if (others.count(pair))
            return false;
        for (const auto& [id, held] : ours) {
            if (held == pair)
                return false;
        }
        ours[attempt.id] = pair;
        return true;
    }

    // Registers a whole round as the main window does and returns it, refusals included.
    std::vector<HotKeyAttempt> Round(const std::vector<HotKeyAttempt>& bindings) {
        ours.clear();
        std::vector<HotKeyAttempt> round;
        for (HotKeyAttempt attempt : bindings) {
            attempt.registered = Register(attempt);
            round.push_back(attempt);
        }
        tried.clear();
        return round;
    }

    auto Try() {
        return [this](const HotKeyAttempt& attempt) { return Register(attempt); };
    }
};

const std::vector<HotKeyAttempt> kDefaultBindings = {
    {kFullId, kNone, kSnapshot}, {kActiveId, kAlt, kSnapshot}, {kRectId, kCtrlAlt, kX}};

TEST(HotKeyRetry, TakesARefusedKeyOnceFreeThenStopsTrying) {
    FakeHotKeys system;
    system.others = {{kNone, kSnapshot}};
    HotKeyRetry retry;
    retry.Start(system.Round(kDefaultBindings), kStart);
    ASSERT_TRUE(retry.WantsTimer(kStart));

    // Held still: tried again, only the refused binding, and the retries go on.
    EXPECT_TRUE(retry.Retry(system.Try(), kStart + 2000));
    EXPECT_EQ(system.tried, std::vector<int32_t>{kFullId});

    system.others.clear();
    EXPECT_FALSE(retry.Retry(system.Try(), kStart + 4000));
    EXPECT_EQ(system.ours.at(kFullId), (Pair{kNone, kSnapshot}));
    EXPECT_TRUE(retry.Pending().empty());

    // Nothing is left to try: later ticks (or the menu) register nothing.
    system.tried.clear();
    EXPECT_FALSE(retry.Retry(system.Try(), kStart + 6000));
    EXPECT_TRUE(system.tried.empty());
    EXPECT_EQ(system.ours.size(), 3u);
}

TEST(HotKeyRetry, NothingRefusedNeedsNoTimer) {
    FakeHotKeys system;
    HotKeyRetry retry;
    retry.Start(system.Round(kDefaultBindings), kStart);
    EXPECT_FALSE(retry.WantsTimer(kStart));
    EXPECT_FALSE(retry.Retry(system.Try(), kStart + 2000));
    EXPECT_TRUE(system.tried.empty());
}

TEST(HotKeyRetry, PeriodEndsTheTimerButAnAskedRetryStillTries) {
    FakeHotKeys system;
    system.others = {{kCtrlAlt, kX}};
    HotKeyRetry retry;
    const uint32_t start = 0xFFFFF000u;  // the tick counter wraps during the period
    retry.Start(system.Round(kDefaultBindings), start);
    EXPECT_TRUE(retry.Retry(system.Try(), start + kTenMinutesMs - 1));
    EXPECT_FALSE(retry.Retry(system.Try(), start + kTenMinutesMs));
    EXPECT_EQ(system.tried, (std::vector<int32_t>{kRectId, kRectId}));

    // Opening the menu long after: the key is free now and taken.
    system.others.clear();
    EXPECT_FALSE(retry.Retry(system.Try(), start + 3 * kTenMinutesMs));
    EXPECT_EQ(system.ours.at(kRectId), (Pair{kCtrlAlt, kX}));
}

TEST(HotKeyRetry, RenewedPeriodCountsFromTheNotice) {
    FakeHotKeys system;
    system.others = {{kNone, kSnapshot}};
    HotKeyRetry retry;
    retry.Start(system.Round(kDefaultBindings), kStart);
    retry.RenewPeriod(kStart + kTenMinutesMs - 10);
    EXPECT_TRUE(retry.Retry(system.Try(), kStart + kTenMinutesMs + 5000));
}

// Custom keys where two bindings share a pair: Windows refuses the second for Quirtle's own
// first, and only a settings change can free it.
TEST(HotKeyRetry, PairHeldByAnotherOfOurBindingsIsNotRetried) {
    FakeHotKeys system;
    HotKeyRetry retry;
    retry.Start(
        system.Round({{kFullId, kCtrlAlt, kX}, {kActiveId, kCtrlAlt, kF}, {kRectId, kCtrlAlt, kX}}),
        kStart);
    EXPECT_TRUE(retry.Pending().empty());
    EXPECT_FALSE(retry.WantsTimer(kStart));
}

// Both refused for another program: once it lets go the first takes the pair and the second,
// which could only be refused now, is dropped.
TEST(HotKeyRetry, TwoRefusalsOfOnePairEndWithTheFirstHoldingIt) {
    FakeHotKeys system;
    system.others = {{kCtrlAlt, kX}};
    HotKeyRetry retry;
    retry.Start(
        system.Round({{kFullId, kCtrlAlt, kX}, {kActiveId, kCtrlAlt, kF}, {kRectId, kCtrlAlt, kX}}),
        kStart);
    EXPECT_EQ(retry.Pending().size(), 2u);
    system.others.clear();
    EXPECT_FALSE(retry.Retry(system.Try(), kStart + 2000));
    EXPECT_EQ(system.tried, std::vector<int32_t>{kFullId});
    EXPECT_EQ(system.ours.count(kRectId), 0u);
    EXPECT_TRUE(retry.Pending().empty());
}

// A confirmed settings dialog registers a new round: the earlier refusals are forgotten, so an
// old pair never comes back under an id that now holds a new one.
TEST(HotKeyRetry, NewRoundReplacesThePendingRefusals) {
    FakeHotKeys system;
    system.others = {{kNone, kSnapshot}, {kCtrlAlt, kF}};
    HotKeyRetry retry;
    retry.Start(system.Round(kDefaultBindings), kStart);
    retry.Start(
        system.Round(
            {{kFullId, kCtrlAlt, kF}, {kActiveId, kAlt, kSnapshot}, {kRectId, kCtrlAlt, kX}}),
        kStart + 5000);
    system.others.clear();
    EXPECT_FALSE(retry.Retry(system.Try(), kStart + 7000));
    EXPECT_EQ(system.tried, std::vector<int32_t>{kFullId});
    EXPECT_EQ(system.ours.at(kFullId), (Pair{kCtrlAlt, kF}));

    retry.Stop();
    EXPECT_TRUE(retry.Pending().empty());
    EXPECT_FALSE(retry.WantsTimer(kStart + 7000));
}

}  // namespace
}  // namespace quirtle
