#include "grab/monitor_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quirtle {
namespace {

const ScreenRect kPrimary{0, 0, 1280, 800};
const ScreenRect kRightOfIt{1280, 0, 2304, 768};
const ScreenRect kLeftOfIt{-1024, 0, 0, 768};
const ScreenRect kAboveIt{200, -600, 1000, 0};

TEST(MonitorAreaTest, AllMonitorsSpanTheirArrangementNegativeOriginsIncluded) {
    const struct {
        std::vector<ScreenRect> monitors;
        ScreenRect expected;
    } cases[] = {
        {{kPrimary}, kPrimary},
        {{kPrimary, kRightOfIt}, {0, 0, 2304, 800}},
        {{kPrimary, kLeftOfIt}, {-1024, 0, 1280, 800}},
        {{kLeftOfIt, kPrimary, kAboveIt}, {-1024, -600, 1280, 800}},
        {{ScreenRect{}, kRightOfIt}, kRightOfIt},  // an empty entry adds nothing
        {{}, ScreenRect{}},
    };
    for (const auto& c : cases) {
        const ScreenRect all = BoundingRect(c.monitors);
        EXPECT_EQ(all, c.expected)
            << all.left << "," << all.top << "," << all.right << "," << all.bottom;
    }
}

TEST(MonitorAreaTest, ThePointersMonitorIsTheOneShowingItOrElseTheNearest) {
    const std::vector<ScreenRect> monitors{kPrimary, kRightOfIt, kLeftOfIt};
    const struct {
        ScreenPoint pointer;
        ScreenRect expected;
    } cases[] = {
        {{10, 10}, kPrimary},
        {{1279, 799}, kPrimary},  // the primary's last pixel
        {{1280, 0}, kRightOfIt},  // right edges are exclusive: the next monitor's first column
        {{-1, 400}, kLeftOfIt},   // left of the origin
        {{-1024, 767}, kLeftOfIt},
        {{1500, 790},
         kRightOfIt},  // below the shorter monitor: 23 pixels from it, 221 from the primary
        {{5000, -50}, kRightOfIt},  // far off the desktop
        {{-3000, 2000}, kLeftOfIt},
    };
    for (const auto& c : cases) {
        const auto found = MonitorAt(c.pointer, monitors);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.expected) << c.pointer.x << "," << c.pointer.y;
    }
    // In a gap, equally near two monitors (41 pixels from the last column of one and from the
    // first of the other): the first of them.
    EXPECT_EQ(MonitorAt({640, 100}, {ScreenRect{0, 0, 600, 800}, ScreenRect{681, 0, 1280, 800}}),
              (ScreenRect{0, 0, 600, 800}));
    EXPECT_FALSE(MonitorAt({0, 0}, {}).has_value());
}

TEST(MonitorAreaTest, TheChosenAreaFallsBackToThePrimaryMonitorWhenTheLayoutHasNothing) {
    const std::vector<ScreenRect> two{kPrimary, kLeftOfIt};
    EXPECT_EQ(ChosenArea(MonitorChoice::Primary, kPrimary, two, {-10, 10}), kPrimary);
    EXPECT_EQ(ChosenArea(MonitorChoice::All, kPrimary, two, {-10, 10}),
              (ScreenRect{-1024, 0, 1280, 800}));
    EXPECT_EQ(ChosenArea(MonitorChoice::Cursor, kPrimary, two, {-10, 10}), kLeftOfIt);
    for (const MonitorChoice choice :
         {MonitorChoice::Primary, MonitorChoice::All, MonitorChoice::Cursor})
        EXPECT_EQ(ChosenArea(choice, kPrimary, {}, {5, 5}), kPrimary);
}

}  // namespace
}  // namespace quirtle
