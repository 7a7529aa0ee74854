#pragma once
// Which top-level window the region overlay offers under the pointer. The windows are the ones
// read when the screen was grabbed, top of the z-order first: the screen is frozen, so is the
// list, and a window that moved since still offers the place it has in the picture.
#include <optional>
#include <vector>

#include "grab/screen_geometry.h"
#include "grab/top_level_window.h"

namespace quirtle {

// Whether a window can be seen and clicked, so the pointer over it means it.
bool Pickable(const TopLevelWindow& window);

class WindowPick {
  public:
    WindowPick() = default;  // offers nothing
    // windows: top of the z-order first. Each window's frame is clipped to area, what the
    // overlay covers; a window wholly off it is never offered.
    WindowPick(const std::vector<TopLevelWindow>& windows, const ScreenRect& area);

    // The frame (clipped to the area) of the topmost pickable window under the point; none over
    // the bare desktop or off the area.
    std::optional<ScreenRect> At(ScreenPoint point) const;
    bool Offers() const { return !frames_.empty(); }

  private:
    std::vector<ScreenRect> frames_;  // the pickable windows' clipped frames, top first
};

// The outline's width in pixels, drawn inside the window's frame so that a maximized window's
// outline stays on its monitor.
inline constexpr int32_t kOutlineWidth = 2;

// The outline of a frame as four disjoint strips (top, bottom, left, right), empty ones left out;
// a frame too small for a hollow outline is all outline.
std::vector<ScreenRect> OutlineStrips(const ScreenRect& frame);

}  // namespace quirtle
