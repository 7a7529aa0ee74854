// Which monitors count as HDR, and at which SDR white level, read from a display configuration
// the test sets through stand-ins of the configuration functions (Wine answers the colour query
// with an error for every monitor, so only a stand-in gives the answers a real HDR system does).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grab/display_colour_win.h"
#include "grab/hdr_screens_win.h"
#include "tests/grab/display_config_stand_in_win.h"

namespace quirtle {
namespace {

using fixture::AdvancedColour;
using fixture::DisplayConfigStandIn;
using fixture::StandInPath;

using Found = std::vector<std::pair<std::wstring, uint32_t>>;

Found Read(const std::vector<HdrDisplay>& displays) {
    Found found;
    for (const HdrDisplay& display : displays)
        found.emplace_back(display.gdiName, display.sdrWhiteLevel);
    return found;
}

// Two adapters; the source and target ids of one path differ, so that a query sent with the
// wrong one finds nothing.
constexpr LUID kFirstAdapter{0x1111, 0}, kSecondAdapter{0x2222, 7};
constexpr AdvancedColour kHdr{true, true, false};

TEST(HdrDisplays, EachActivePathIsTakenAsTheSystemAnswersForIt) {
    DisplayConfigStandIn configuration({
        {kFirstAdapter, 0, 0x1100, L"\\\\.\\DISPLAY1", kHdr, 2500},
        {kFirstAdapter, 1, 0x1101, L"\\\\.\\DISPLAY2", AdvancedColour{true, false, false},
         1000},  // HDR possible, switched off
        {kSecondAdapter, 0, 0x2100, L"\\\\.\\DISPLAY3", AdvancedColour{false, true, true},
         1000},  // automatic colour management of an SDR monitor
        {kSecondAdapter, 1, 0x2101, L"\\\\.\\DISPLAY4", std::nullopt, 2500},  // as under Wine
        {kSecondAdapter, 2, 0x2102, L"\\\\.\\DISPLAY5", kHdr, std::nullopt},  // no white level
        {kFirstAdapter, 2, 0x1102, nullptr, kHdr, 2000},                      // no source name
        {kFirstAdapter, 3, 0x1103, L"\\\\.\\DISPLAY7", kHdr, 3000},
    });
    ASSERT_TRUE(configuration.Watching());
    const Found expected = {{L"\\\\.\\DISPLAY1", 2500},   // 200 nits
                            {L"\\\\.\\DISPLAY5", 1000},   // no level said: 80 nits
                            {L"\\\\.\\DISPLAY7", 3000}};  // 240 nits
    EXPECT_EQ(Read(HdrDisplaysNow()), expected);
}

TEST(HdrDisplays, ALayoutThatChangesWhileReadIsReadAgainAFewTimes) {
    const struct {
        int staleSizes;  // answers of the sizes that miss the newest monitor
        int reads;
        bool found;
    } cases[] = {{0, 1, true}, {1, 2, true}, {3, 4, true}, {4, 4, false}, {100, 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.staleSizes);
        DisplayConfigStandIn configuration({
            {kFirstAdapter, 0, 0x1100, L"\\\\.\\DISPLAY1", AdvancedColour{}, 1000},
            {kFirstAdapter, 1, 0x1101, L"\\\\.\\DISPLAY2", kHdr, 4000},
        });
        ASSERT_TRUE(configuration.Watching());
        configuration.GrowsBetweenSizeAndRead(c.staleSizes);
        const Found expected = c.found ? Found{{L"\\\\.\\DISPLAY2", 4000}} : Found{};
        EXPECT_EQ(Read(HdrDisplaysNow()), expected);
        EXPECT_EQ(configuration.Reads(), c.reads);
    }
}

TEST(HdrDisplays, AConfigurationThatCannotBeReadHasNoHdrMonitor) {
    for (const bool sizesKnown : {false, true}) {
        SCOPED_TRACE(sizesKnown ? "the read fails" : "the sizes are not known");
        DisplayConfigStandIn configuration(
            {{kFirstAdapter, 0, 0x1100, L"\\\\.\\DISPLAY1", kHdr, 2500}});
        ASSERT_TRUE(configuration.Watching());
        if (sizesKnown)
            configuration.ReadFails();
        else
            configuration.SizesUnknown();
        EXPECT_EQ(Read(HdrDisplaysNow()), Found{});
        EXPECT_EQ(configuration.Reads(), sizesKnown ? 1 : 0) << "asked once, not again";
    }
}

std::wstring PrimaryMonitorName() {
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.szDevice;
}

// A capture's HDR monitors are the configuration's, matched to the system's monitors by name;
// finding them loads nothing of DirectX.
TEST(HdrDisplays, ACaptureFindsTheHdrMonitorsOfTheConfiguration) {
    const std::wstring primary = PrimaryMonitorName();
    const struct {
        const wchar_t* name;
        AdvancedColour colour;
        bool any;
    } cases[] = {{primary.c_str(), kHdr, true},
                 {primary.c_str(), AdvancedColour{true, false, false}, false},
                 {L"\\\\.\\NO_SUCH_DISPLAY", kHdr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.colour.enabled);
        DisplayConfigStandIn configuration({{kFirstAdapter, 0, 0x1100, c.name, c.colour, 2500}});
        ASSERT_TRUE(configuration.Watching());
        EXPECT_EQ(HdrScreens::Now().Any(), c.any);
        EXPECT_EQ(GetModuleHandleW(L"dxgi.dll"), nullptr);
        EXPECT_EQ(GetModuleHandleW(L"d3d11.dll"), nullptr);
    }
}

}  // namespace
}  // namespace quirtle
