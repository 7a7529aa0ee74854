// Which window a chosen region is of, for naming its picture.
#include "overlay/window_pick.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quirtle {
namespace {

TopLevelWindow Window(const ScreenRect& frame, bool ours = false) {
    TopLevelWindow window;
    window.frame = frame;
    window.ours = ours;
    return window;
}

TEST(WindowWithFrame, IsTheTopmostPickableWindowOfExactlyThatFrame) {
    const ScreenRect area{0, 0, 200, 100};
    const std::vector<TopLevelWindow> windows = {
        Window({0, 0, 200, 100}, true),  // the overlay itself: never the window a region is of
        Window({50, 20, 120, 70}),      Window({10, 10, 100, 60}),
        Window({50, 20, 120, 70}),   // the same frame lower down: the upper one is the one seen
        Window({150, 50, 260, 90}),  // reaches past the covered area: its frame there
    };
    const WindowPick pick(windows, area);
    EXPECT_EQ(pick.WindowWithFrame({50, 20, 120, 70}), std::optional<size_t>(1));
    EXPECT_EQ(pick.WindowWithFrame({10, 10, 100, 60}), std::optional<size_t>(2));
    EXPECT_EQ(pick.WindowWithFrame({150, 50, 200, 90}), std::optional<size_t>(4));
    // A region that is no window's frame is of no window; nor is the overlay's whole area.
    EXPECT_EQ(pick.WindowWithFrame({50, 20, 121, 70}), std::nullopt);
    EXPECT_EQ(pick.WindowWithFrame({0, 0, 200, 100}), std::nullopt);
    EXPECT_EQ(WindowPick().WindowWithFrame({50, 20, 120, 70}), std::nullopt);
}

}  // namespace
}  // namespace quirtle
