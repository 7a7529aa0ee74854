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

// How far the pointer may move between a press and its release, on either side of the press
// point, for the two to be a click: the system's drag rectangle (SM_CXDRAG, SM_CYDRAG), as a
// touchpad tap or a trembling hand moves it a pixel or two.
struct ClickSlop {
    int32_t x = 0;
    int32_t y = 0;
};

class WindowPick {
  public:
    WindowPick() = default;  // offers nothing
    // windows: top of the z-order first. Each window's frame is clipped to area, what the
    // overlay covers; a window wholly off it is never offered.
    WindowPick(const std::vector<TopLevelWindow>& windows, const ScreenRect& area,
               ClickSlop slop = {});

    // The frame (clipped to the area) of the topmost pickable window under the point; none over
    // the bare desktop or off the area.
    std::optional<ScreenRect> At(ScreenPoint point) const;
    bool Offers() const { return !frames_.empty(); }
    // Whether a release at release after a press at press is a click, not a drag.
    bool IsClick(ScreenPoint press, ScreenPoint release) const;
    // The topmost pickable window whose clipped frame is exactly this one: the window a click
    // took (or a drag that chose just that window). Its index in the list it was made from.
    std::optional<size_t> WindowWithFrame(const ScreenRect& frame) const;

  private:
    std::vector<ScreenRect> frames_;  // the pickable windows' clipped frames, top first
    std::vector<size_t> indices_;     // each frame's window in the list it was made from
    ClickSlop slop_;
};

// The outline's width in pixels, drawn inside the window's frame so that a maximized window's
// outline stays on its monitor.
inline constexpr int32_t kOutlineWidth = 2;

// The outline of a frame as four disjoint strips (top, bottom, left, right), empty ones left out;
// a frame too small for a hollow outline is all outline.
std::vector<ScreenRect> OutlineStrips(const ScreenRect& frame);

}  // namespace quirtle
