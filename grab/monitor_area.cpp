/*
 * Works out which rectangle of the desktop a capture covers from plain monitor rectangles, without
 * asking the system for anything. ChosenArea picks the rule: BoundingRect joins all monitors,
 * MonitorAt ranks them by SquaredDistance from the pointer, and the primary rectangle stands in
 * when either finds nothing. Empty rectangles are passed over throughout.
 */
#include "grab/monitor_area.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quirtle {

namespace {

// How far the point is from the rectangle, squared; 0 inside.
int64_t SquaredDistance(ScreenPoint point, const ScreenRect& rect) {
    // The right edge is exclusive: for a monitor from 0 to 1920, x = 1919 gives 0 and x = 1920
    // gives 1. Widening before the subtraction keeps far-apart coordinates from overflowing 32
    // bits.
    const int64_t dx = point.x < rect.left     ? int64_t{rect.left} - point.x
                       : point.x >= rect.right ? int64_t{point.x} - (rect.right - 1)
                                               : 0;
    const int64_t dy = point.y < rect.top       ? int64_t{rect.top} - point.y
                       : point.y >= rect.bottom ? int64_t{point.y} - (rect.bottom - 1)
                                                : 0;
    return dx * dx + dy * dy;
}

}  // namespace

ScreenRect BoundingRect(const std::vector<ScreenRect>& monitors) {
    ScreenRect bounds;
    bool any = false;
    for (const ScreenRect& monitor : monitors) {
        if (monitor.Empty())
            continue;
        // The first monitor replaces the default rectangle instead of being joined to it, which
        // would otherwise count as a monitor and could stretch the result.
        if (!any) {
            bounds = monitor;
            any = true;
            continue;
        }
        bounds = {std::min(bounds.left, monitor.left), std::min(bounds.top, monitor.top),
                  std::max(bounds.right, monitor.right), std::max(bounds.bottom, monitor.bottom)};
    }
    return bounds;
}

std::optional<ScreenRect> MonitorAt(ScreenPoint point, const std::vector<ScreenRect>& monitors) {
    std::optional<ScreenRect> nearest;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    for (const ScreenRect& monitor : monitors) {
        if (monitor.Empty())
            continue;
        const int64_t distance = SquaredDistance(point, monitor);
        // Strictly less, so where monitors overlap, the first that holds the point keeps its
        // distance of 0 and wins.
        if (distance < nearestDistance) {
            nearest = monitor;
            nearestDistance = distance;
        }
    }
    return nearest;
}

ScreenRect ChosenArea(MonitorChoice choice, const ScreenRect& primary,
                      const std::vector<ScreenRect>& monitors, ScreenPoint pointer) {
    switch (choice) {
        case MonitorChoice::All: {
            const ScreenRect all = BoundingRect(monitors);
            return all.Empty() ? primary : all;
        }
        case MonitorChoice::Cursor:
            return MonitorAt(pointer, monitors).value_or(primary);
        case MonitorChoice::Primary:
            break;
    }
    return primary;
}

}  // namespace quirtle
