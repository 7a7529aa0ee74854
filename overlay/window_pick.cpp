/*
 * Reduces the window list once, at construction, to clipped frames and answers every later
 * question from those. Frames and indices are parallel vectors in the list's order, top window
 * first, so a scan that stops at the first match finds the topmost window. The outline strips are
 * computed apart from that state.
 */
#include "overlay/window_pick.h"

#include <algorithm>
#include <cstdlib>

namespace quirtle {

bool Pickable(const TopLevelWindow& window) {
    return window.visible && !window.minimized && !window.cloaked && !window.clickThrough &&
           !window.ours && !window.desktop && !window.frame.Empty();
}

WindowPick::WindowPick(const std::vector<TopLevelWindow>& windows, const ScreenRect& area,
                       ClickSlop slop)
    : slop_(slop) {
    for (size_t i = 0; i < windows.size(); ++i) {
        if (!Pickable(windows[i]))
            continue;
        const ScreenRect onArea = Intersection(windows[i].frame, area);
        if (!onArea.Empty()) {
            // Both vectors grow together: entry i of one belongs to entry i of the other. Skipped
            // windows leave gaps in the indices, so a frame's position is not its window's index.
            frames_.push_back(onArea);
            indices_.push_back(i);
        }
    }
}

std::optional<size_t> WindowPick::WindowWithFrame(const ScreenRect& frame) const {
    for (size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i] == frame)
            return indices_[i];
    }
    return std::nullopt;
}

std::optional<ScreenRect> WindowPick::At(ScreenPoint point) const {
    const auto found = std::find_if(frames_.begin(), frames_.end(), [&](const ScreenRect& frame) {
        // Right and bottom are exclusive: a frame from 0 to 100 takes x 0 to 99, and a neighbour
        // starting at 100 takes the next pixel.
        return point.x >= frame.left && point.x < frame.right && point.y >= frame.top &&
               point.y < frame.bottom;
    });
    if (found == frames_.end())
        return std::nullopt;
    return *found;
}

bool WindowPick::IsClick(ScreenPoint press, ScreenPoint release) const {
    // The limits are inclusive, so with a slop of 0 a release at the press point itself still
    // counts as a click.
    return std::abs(release.x - press.x) <= slop_.x && std::abs(release.y - press.y) <= slop_.y;
}

std::vector<ScreenRect> OutlineStrips(const ScreenRect& frame) {
    if (frame.Empty())
        return {};
    const int32_t across = std::min(kOutlineWidth, frame.Height());
    const int32_t down = std::min(kOutlineWidth, frame.Width());
    std::vector<ScreenRect> strips;
    const auto add = [&](const ScreenRect& strip) {
        if (!strip.Empty())
            strips.push_back(strip);
    };
    const int32_t innerTop = frame.top + across;
    // The max keeps the strips disjoint in a low frame. At height 3, across is 2, innerTop is top
    // + 2 and bottom - across only top + 1; the bottom strip then gets the one row left, and the
    // side strips come out empty.
    const int32_t innerBottom = std::max(innerTop, frame.bottom - across);
    add({frame.left, frame.top, frame.right, innerTop});
    add({frame.left, innerBottom, frame.right, frame.bottom});
    add({frame.left, innerTop, frame.left + down, innerBottom});
    add({std::max(frame.left + down, frame.right - down), innerTop, frame.right, innerBottom});
    return strips;
}

}  // namespace quirtle
