#include "overlay/region_selection.h"

#include <algorithm>
#include <utility>

#include "overlay/crosshair.h"

namespace quirtle {

namespace {

constexpr char kEscape = 27;

}  // namespace

RegionState RegionSelection::State() const {
    if (!running_)
        return RegionState::hidden;
    return dragging_ ? RegionState::dragging : RegionState::tracking;
}

void RegionSelection::Invalidate(RegionEffects& effects, const ScreenRect& rect) const {
    const ScreenRect visible = Intersection(rect, area_);
    if (!visible.Empty())
        effects.invalidated.push_back(visible);
}

void RegionSelection::InvertCrosshair(RegionEffects& effects) {
    effects.crosshairInversions.push_back(crossPoint_);
    for (const ScreenRect& line : CrosshairLines(crossPoint_, area_))
        Invalidate(effects, line);
    crosshairShown_ = !crosshairShown_;
}

void RegionSelection::ShowSelection(RegionEffects& effects, std::optional<ScreenRect> selection) {
    const ScreenRect before = selection_.value_or(ScreenRect{});
    const ScreenRect after = selection.value_or(ScreenRect{});
    for (const ScreenRect& changed : SymmetricDifference(before, after))
        Invalidate(effects, changed);
    selection_ = selection;
}

void RegionSelection::ShowOutline(RegionEffects& effects, std::optional<ScreenRect> outline) {
    if (outline == outline_)
        return;
    for (const std::optional<ScreenRect>& frame : {outline_, outline})
        if (frame)
            for (const ScreenRect& strip : OutlineStrips(*frame))
                Invalidate(effects, strip);
    outline_ = outline;
}

RegionEffects RegionSelection::Start(const ScreenRect& area, WindowPick pick) {
    RegionEffects effects;
    running_ = true;
    area_ = area;
    // Just above and left of the area: both of its lines lie outside the picture. (-1, -1) is
    // no such point once a monitor lies left of or above the primary one.
    crossPoint_ = {area.left - 1, area.top - 1};
    dragging_ = false;
    // The new dimmed picture has no crosshair and nothing bright: all of it is new.
    crosshairShown_ = true;  // its lines are off the picture
    selection_.reset();
    pointer_.reset();
    pick_ = std::move(pick);
    outline_.reset();
    Invalidate(effects, area);
    return effects;
}

RegionEffects RegionSelection::MouseMove(ScreenPoint point) {
    RegionEffects effects;
    if (!running_)
        return effects;
    const bool shownThere =
        pointer_ == point &&
        (dragging_ ? selection_.has_value() : crosshairShown_ && crossPoint_ == point);
    if (shownThere)
        return effects;
    pointer_ = point;
    if (dragging_) {
        ShowSelection(effects, RectBetween(startPoint_, point));
    } else {
        InvertCrosshair(effects);  // erase at the old point
        crossPoint_ = point;
        InvertCrosshair(effects);
        ShowOutline(effects, pick_.At(point));
    }
    return effects;
}

RegionEffects RegionSelection::MouseDown(TMouseButton button, ScreenPoint point) {
    if (!running_)
        return {};
    if (button == TMouseButton::mbRight)
        return dragging_ ? RegionEffects{} : End();
    RegionEffects effects;
    ShowSelection(effects, std::nullopt);
    ShowOutline(effects, std::nullopt);  // a drag shows the overlay as it always has
    dragging_ = true;
    // A press during a drag restarts it; the crosshair is already off then and stays off.
    if (crosshairShown_)
        InvertCrosshair(effects);
    startPoint_ = point;
    pointer_ = point;
    return effects;
}

RegionEffects RegionSelection::MouseUp() {
    RegionEffects effects;
    if (!running_ || !dragging_)
        return effects;
    dragging_ = false;
    InvertCrosshair(effects);  // the crosshair the press took away comes back
    const ScreenRect selected = selection_.value_or(ScreenRect{});
    // A click takes the window it was made on; with no window there, it saves nothing as ever.
    effects.saveSelection = selected.Empty() ? pick_.At(startPoint_).value_or(selected) : selected;
    return effects;
}

RegionEffects RegionSelection::KeyPress(char key) {
    if (!running_ || key != kEscape)
        return {};
    return End();
}

RegionEffects RegionSelection::Cancel() {
    return running_ ? End() : RegionEffects{};
}

RegionEffects RegionSelection::SaveSucceeded() {
    return running_ ? End() : RegionEffects{};
}

ScreenPoint RegionSelection::PointerAfterArrow(ScreenPoint from, ArrowKey key, bool shift) const {
    const int32_t step = shift ? 10 : 1;
    ScreenPoint to = from;
    switch (key) {
        case ArrowKey::left:
            to.x -= step;
            break;
        case ArrowKey::right:
            to.x += step;
            break;
        case ArrowKey::up:
            to.y -= step;
            break;
        case ArrowKey::down:
            to.y += step;
            break;
    }
    to.x = std::clamp(to.x, area_.left, std::max(area_.right - 1, area_.left));
    to.y = std::clamp(to.y, area_.top, std::max(area_.bottom - 1, area_.top));
    return to;
}

RegionEffects RegionSelection::End() {
    RegionEffects effects;
    running_ = false;
    dragging_ = false;
    crosshairShown_ = false;
    selection_.reset();
    pointer_.reset();
    pick_ = WindowPick();
    outline_.reset();
    effects.end = true;
    return effects;
}

}  // namespace quirtle
