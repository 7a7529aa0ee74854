/*
 * Turns the selection model's state into the label's text and works out where the label goes. The
 * text while dragging is measured from the same anchor rectangle that the label is placed against,
 * so the two agree. Placement itself is arithmetic on its arguments and reads no model state.
 */
#include "overlay/size_readout.h"

namespace quirtle {

std::wstring SizeReadoutText(const RegionSelection& model) {
    const std::optional<ScreenPoint> pointer = model.Pointer();
    if (model.State() == RegionState::hidden || !pointer)
        return {};
    if (model.State() == RegionState::tracking)
        return std::to_wstring(pointer->x) + L", " + std::to_wstring(pointer->y);
    const ScreenRect selection = SizeReadoutAnchor(model);
    return std::to_wstring(selection.Width()) + L" \u00D7 " + std::to_wstring(selection.Height());
}

ScreenRect SizeReadoutAnchor(const RegionSelection& model) {
    const std::optional<ScreenPoint> pointer = model.Pointer();
    if (model.State() == RegionState::hidden || !pointer)
        return {};
    if (model.State() == RegionState::tracking)
        return {pointer->x, pointer->y, pointer->x, pointer->y};
    return RectBetween(model.StartPoint(), *pointer);
}

ScreenRect PlaceSizeReadout(const ScreenRect& anchor, ScreenPoint pointer, int32_t width,
                            int32_t height, const ScreenRect& screen, const ScreenRect& cursor,
                            int32_t gap) {
    // Doubling the pointer compares it with the anchor's middle without halving, and 64 bits keep
    // the sums from overflowing. A tie goes right: with an anchor from 100 to 300 and the pointer
    // at 200, 400 >= 400 holds. The tracking anchor has no size, so it always gives right and
    // bottom.
    const bool right = int64_t{pointer.x} * 2 >= int64_t{anchor.left} + anchor.right;
    const bool bottom = int64_t{pointer.y} * 2 >= int64_t{anchor.top} + anchor.bottom;
    const int32_t cornerX = right ? anchor.right : anchor.left;
    const int32_t cornerY = bottom ? anchor.bottom : anchor.top;
    // Beyond the corner's vertical edge, beyond its horizontal edge, or beside the corner.
    const int32_t outsideX = right ? cornerX + gap : cornerX - gap - width;
    const int32_t outsideY = bottom ? cornerY + gap : cornerY - gap - height;
    const int32_t alongX = right ? cornerX - width : cornerX;
    const int32_t alongY = bottom ? cornerY - height : cornerY;
    const auto at = [&](int32_t x, int32_t y) { return ScreenRect{x, y, x + width, y + height}; };
    // With the corner at (300, 200), right and bottom chosen, a 60 by 20 label and a gap of 8, the
    // candidates start at (308, 208), (240, 208) and (308, 180), in that order.
    return FirstFreePlace({at(outsideX, outsideY), at(alongX, outsideY), at(outsideX, alongY)},
                          screen, {cursor, anchor});
}

}  // namespace quirtle
