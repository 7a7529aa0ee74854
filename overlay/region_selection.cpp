#include "overlay/region_selection.h"

#include <algorithm>
#include <utility>

#include "overlay/crosshair.h"

namespace quirtle {

namespace {

constexpr char kEscape = 27;

bool OnAny(const std::vector<ScreenRect>& rects, ScreenPoint point) {
    return std::any_of(rects.begin(), rects.end(), [&](const ScreenRect& r) {
        return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
    });
}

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

RegionEffects RegionSelection::Start(const ScreenRect& area, WindowPick pick,
                                     std::vector<ScreenRect> monitors) {
    RegionEffects effects;
    running_ = true;
    area_ = area;
    monitors_.clear();
    for (const ScreenRect& monitor : monitors) {
        const ScreenRect shown = Intersection(monitor, area);
        if (!shown.Empty())
            monitors_.push_back(shown);
    }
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
    // A click takes the window it was made on, also when the pointer moved a little within the
    // system's drag rectangle; with no window there, a click saves nothing as ever.
    const std::optional<ScreenRect> window = pick_.At(startPoint_);
    const bool click =
        selected.Empty() || pick_.IsClick(startPoint_, pointer_.value_or(startPoint_));
    effects.saveSelection = click && window ? *window : selected;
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
    if (monitors_.empty() || !OnAny(monitors_, to)) {
        const ScreenRect screen = ScreenAt(from);
        to.x = std::clamp(to.x, screen.left, std::max(screen.right - 1, screen.left));
        to.y = std::clamp(to.y, screen.top, std::max(screen.bottom - 1, screen.top));
    }
    return to;
}

ScreenRect RegionSelection::ScreenAt(ScreenPoint point) const {
    if (monitors_.empty())
        return area_;
    // How far the point lies outside a rectangle, across and down (0 inside).
    const auto distance = [&](const ScreenRect& r) {
        const int64_t dx =
            point.x < r.left ? r.left - point.x : std::max(0, point.x - (r.right - 1));
        const int64_t dy =
            point.y < r.top ? r.top - point.y : std::max(0, point.y - (r.bottom - 1));
        return dx * dx + dy * dy;
    };
    return *std::min_element(
        monitors_.begin(), monitors_.end(),
        [&](const ScreenRect& a, const ScreenRect& b) { return distance(a) < distance(b); });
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
