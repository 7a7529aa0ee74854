// The hotkeys against the real system: which combinations the room holds after each step (seen
// from another window, which can take a combination only while nobody holds it), what a press
// runs, and that the atoms go with the room.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "hotkeys/hotkeys_win.h"
#include "tests/system/fake_clock_win.h"

namespace quirtle {
namespace {

constexpr UINT kAll = MOD_SHIFT | MOD_CONTROL | MOD_ALT;

struct Pair {
    UINT modifiers;
    UINT key;
};
// Combinations no desktop or program of the test machine holds.
constexpr Pair kFullScreen{kAll, VK_F9};
constexpr Pair kActiveWindow{kAll, VK_F10};
constexpr Pair kRectangle{kAll, VK_F11};

HWND MakeWindow(const wchar_t* className) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

LPARAM PressOf(Pair pair, UINT extraFlags = 0) {
    return MAKELPARAM(pair.modifiers | extraFlags, pair.key);
}

class HotKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = MakeWindow(L"QuirtleHotKeysTestOwner");
        probe_ = MakeWindow(L"QuirtleHotKeysTestProbe");
        ASSERT_TRUE(window_ && probe_);
        settings_.isDefaultHotKey = 0;
        settings_.FullScreen = "Shift+Ctrl+Alt+F9";
        settings_.ActiveWindow = "Shift+Ctrl+Alt+F10";
        settings_.Rectangle = "Shift+Ctrl+Alt+F11";
        // Every combination free before the room starts, or nothing below means anything.
        for (const Pair& pair : {kFullScreen, kActiveWindow, kRectangle})
            ASSERT_TRUE(Free(pair));
    }
    void TearDown() override {
        UnregisterHotKey(probe_, kProbeId);
        DestroyWindow(probe_);
        DestroyWindow(window_);
    }

    // Whether another window can take the combination now (it gives it back at once).
    bool Free(Pair pair) {
        if (!RegisterHotKey(probe_, kProbeId + 1, pair.modifiers, pair.key))
            return false;
        UnregisterHotKey(probe_, kProbeId + 1);
        return true;
    }
    // Another program keeps the combination until Release.
    void Hold(Pair pair) {
        ASSERT_TRUE(RegisterHotKey(probe_, kProbeId, pair.modifiers, pair.key));
    }
    void Release() { UnregisterHotKey(probe_, kProbeId); }

    // Which of the three the room holds, in the order full screen, active window, rectangle.
    std::vector<bool> HeldNow() {
        return {!Free(kFullScreen), !Free(kActiveWindow), !Free(kRectangle)};
    }

    static constexpr int kProbeId = 0x100;
    HWND window_ = nullptr;
    HWND probe_ = nullptr;
    AppSettings settings_;
};

using Held = std::vector<bool>;

TEST_F(HotKeysTest, SuspendReleasesAllAndResumeTakesThemBack) {
    {
        HotKeys hotKeys(window_, settings_);
        EXPECT_EQ(HeldNow(), (Held{false, false, false})) << "nothing before the first round";
        hotKeys.Register();
        EXPECT_EQ(HeldNow(), (Held{true, true, true}));
        hotKeys.Suspend();
        EXPECT_EQ(HeldNow(), (Held{false, false, false}));
        hotKeys.Suspend();  // a second focus change while released changes nothing
        EXPECT_EQ(HeldNow(), (Held{false, false, false}));
        hotKeys.Resume();
        EXPECT_EQ(HeldNow(), (Held{true, true, true}));
        hotKeys.Resume();  // not released: registers nothing twice, releases nothing
        EXPECT_EQ(HeldNow(), (Held{true, true, true}));
    }
    EXPECT_EQ(HeldNow(), (Held{false, false, false})) << "the end releases every registration";
}

TEST_F(HotKeysTest, ReleaseAfterAPartialRoundLeavesNothingHeld) {
    HotKeys hotKeys(window_, settings_);
    hotKeys.Register();
    hotKeys.Suspend();
    // Another program takes the active window's combination while the editor has the focus:
    // the silent round gets the other two.
    Hold(kActiveWindow);
    hotKeys.Resume();
    Release();
    EXPECT_EQ(HeldNow(), (Held{true, false, true}));
    // The tray menu opening retries the refused one, which is free now.
    EXPECT_FALSE(hotKeys.HandleMessage(WM_INITMENUPOPUP, 0, 0)) << "the menu opens as usual";
    EXPECT_EQ(HeldNow(), (Held{true, true, true}));
    // What a retry took is released with the rest.
    hotKeys.Suspend();
    EXPECT_EQ(HeldNow(), (Held{false, false, false}));

    hotKeys.Resume();
    hotKeys.Suspend();
    Hold(kActiveWindow);
    hotKeys.Resume();
    hotKeys.Suspend();
    Release();
    EXPECT_EQ(HeldNow(), (Held{false, false, false}));
    // Released on purpose: the refused one still waits for its retry, which does not come
    // while they are released.
    hotKeys.HandleMessage(WM_INITMENUPOPUP, 0, 0);
    EXPECT_EQ(HeldNow(), (Held{false, false, false}));
}

// A refused combination is tried again every two seconds for ten minutes, on a clock of the
// test's own (it starts just before the tick counter wraps, which happens during the period).
TEST_F(HotKeysTest, ARefusalIsRetriedEveryTwoSecondsForTenMinutes) {
    fixture::FakeClock clock(0xFFFC0000u);
    ASSERT_TRUE(clock.Watching());
    HotKeys hotKeys(window_, settings_);
    const auto advance = [&](uint64_t ms) {
        clock.Advance(ms, [&](HWND window, UINT_PTR id) {
            ASSERT_EQ(window, window_);
            EXPECT_TRUE(hotKeys.HandleMessage(WM_TIMER, id, 0)) << "its own timer";
        });
    };
    hotKeys.Register();
    EXPECT_TRUE(fixture::FakeClock::Running(window_).empty()) << "nothing refused, no timer";
    hotKeys.Suspend();
    Hold(kActiveWindow);
    hotKeys.Resume();  // refused in silence
    const std::vector<fixture::TimerCall> timers = fixture::FakeClock::Running(window_);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].elapseMs, 2000u);

    // Freed a moment after the refusal: taken at the first retry, two seconds on, not before.
    Release();
    advance(1999);
    EXPECT_EQ(HeldNow(), (Held{true, false, true}));
    advance(1);
    EXPECT_EQ(HeldNow(), (Held{true, true, true}));
    EXPECT_TRUE(fixture::FakeClock::Running(window_).empty()) << "nothing left to retry";

    // Held on: the retries go on for ten minutes from the refusal; freed at the last moment, the
    // retry at ten minutes takes it.
    hotKeys.Suspend();
    Hold(kActiveWindow);
    hotKeys.Resume();
    advance(599999);
    ASSERT_EQ(fixture::FakeClock::Running(window_).size(), 1u) << "nine minutes 59.999 seconds";
    EXPECT_EQ(fixture::FakeClock::Running(window_)[0].elapseMs, 2000u);
    Release();
    EXPECT_EQ(HeldNow(), (Held{true, false, true}));
    advance(1);
    EXPECT_EQ(HeldNow(), (Held{true, true, true}));

    // Freed only after the ten minutes: the retries have stopped.
    hotKeys.Suspend();
    Hold(kActiveWindow);
    hotKeys.Resume();
    advance(600000);
    EXPECT_TRUE(fixture::FakeClock::Running(window_).empty()) << "ten minutes";
    Release();
    advance(60000);
    EXPECT_EQ(HeldNow(), (Held{true, false, true})) << "no retry after the ten minutes";
    // Opening the tray menu still tries.
    hotKeys.HandleMessage(WM_INITMENUPOPUP, 0, 0);
    EXPECT_EQ(HeldNow(), (Held{true, true, true}));
}

TEST_F(HotKeysTest, NewSettingsReplaceTheReleasedOnes) {
    HotKeys hotKeys(window_, settings_);
    hotKeys.Register();
    hotKeys.Suspend();
    settings_.Rectangle = "Shift+Ctrl+Alt+F12";
    hotKeys.Register();  // the dialog's OK: registered although an editor had released them
    EXPECT_EQ(HeldNow(), (Held{true, true, false}));
    EXPECT_FALSE(Free({kAll, VK_F12}));
    hotKeys.Resume();  // the editor's focus leaving afterwards changes nothing
    EXPECT_EQ(HeldNow(), (Held{true, true, false}));
    EXPECT_FALSE(Free({kAll, VK_F12}));
}

TEST_F(HotKeysTest, APressRunsTheCapturesBoundToItsPair) {
    HotKeys hotKeys(window_, settings_);
    hotKeys.Register();
    const struct {
        LPARAM press;
        std::vector<HotKeyCapture> runs;
    } cases[] = {
        {PressOf(kFullScreen), {HotKeyCapture::fullScreen}},
        {PressOf(kActiveWindow, MOD_NOREPEAT), {HotKeyCapture::activeWindow}},
        {PressOf(kRectangle), {HotKeyCapture::region}},
        {PressOf({MOD_SHIFT | MOD_CONTROL, VK_F11}), {}},  // a modifier short
        {PressOf({kAll, VK_F8}), {}},
    };
    for (const auto& c : cases) {
        std::vector<HotKeyCapture> ran;
        hotKeys.Pressed(c.press, [&](HotKeyCapture capture) { ran.push_back(capture); });
        EXPECT_EQ(ran, c.runs) << std::hex << c.press;
    }
}

// The last region's hotkey exists only while the settings give it a text: then it is held,
// released and run like the others, and its atom goes with the room; without one nothing of it
// is registered or added, and no press (not even one of no key at all) runs it.
TEST_F(HotKeysTest, TheLastRegionHotKeyComesAndGoesWithItsText) {
    constexpr Pair kLastRegion{kAll, VK_F12};
    ASSERT_TRUE(Free(kLastRegion));
    // Left over from a copy of the program killed earlier in the same session.
    while (const ATOM leftOver = GlobalFindAtomA("MAVO_Quirtle_LAST"))
        GlobalDeleteAtom(leftOver);
    {
        HotKeys hotKeys(window_, settings_);
        hotKeys.Register();
        EXPECT_TRUE(Free(kLastRegion));
        EXPECT_EQ(GlobalFindAtomA("MAVO_Quirtle_LAST"), 0) << "no text, no atom";
        const auto runs = [&](LPARAM press) {
            std::vector<HotKeyCapture> ran;
            hotKeys.Pressed(press, [&](HotKeyCapture capture) { ran.push_back(capture); });
            return ran;
        };
        EXPECT_EQ(runs(PressOf({0, 0})), std::vector<HotKeyCapture>{});

        settings_.LastRegion = "Shift+Ctrl+Alt+F12";
        hotKeys.Register();
        EXPECT_FALSE(Free(kLastRegion));
        EXPECT_NE(GlobalFindAtomA("MAVO_Quirtle_LAST"), 0);
        EXPECT_EQ(runs(PressOf(kLastRegion)),
                  std::vector<HotKeyCapture>{HotKeyCapture::lastRegion});
        hotKeys.Suspend();
        EXPECT_TRUE(Free(kLastRegion));
        // Refused while another program holds it; the tray menu's retry takes it once free.
        Hold(kLastRegion);
        hotKeys.Resume();
        Release();
        EXPECT_TRUE(Free(kLastRegion));
        hotKeys.HandleMessage(WM_INITMENUPOPUP, 0, 0);
        EXPECT_FALSE(Free(kLastRegion));

        settings_.LastRegion.clear();
        hotKeys.Register();
        EXPECT_TRUE(Free(kLastRegion)) << "the text removed: released";
        EXPECT_EQ(runs(PressOf(kLastRegion)), std::vector<HotKeyCapture>{});
        settings_.LastRegion = "Shift+Ctrl+Alt+F12";
        hotKeys.Register();
    }
    EXPECT_TRUE(Free(kLastRegion)) << "the end releases it";
    EXPECT_EQ(GlobalFindAtomA("MAVO_Quirtle_LAST"), 0);
}

TEST_F(HotKeysTest, TheAtomsAddedGoWithTheRoom) {
    const char* const names[] = {"MAVO_Quirtle_FULL", "MAVO_Quirtle_RECT", "MAVO_Quirtle_Active"};
    // Left over from copies of the program killed earlier in the same session (an end-to-end
    // scenario's teardown): a killed copy deletes nothing.
    for (const char* name : names)
        while (const ATOM leftOver = GlobalFindAtomA(name))
            GlobalDeleteAtom(leftOver);
    {
        HotKeys hotKeys(window_, settings_);
        for (const char* name : names)
            EXPECT_NE(GlobalFindAtomA(name), 0) << name;
    }
    for (const char* name : names)
        EXPECT_EQ(GlobalFindAtomA(name), 0) << name;
}

}  // namespace
}  // namespace quirtle
