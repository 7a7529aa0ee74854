#pragma once
// The part of the desktop a full-screen capture and the region overlay cover, worked out from
// the monitors' layout read when the capture starts. Screen pixels.
#include <optional>
#include <vector>

#include "grab/screen_geometry.h"
#include "settings/monitor_choice.h"

namespace quirtle {

// The rectangle that holds every monitor; empty when there are none.
ScreenRect BoundingRect(const std::vector<ScreenRect>& monitors);

// The monitor that shows the point, else the one nearest to it (first of equals); none when
// there are no monitors.
std::optional<ScreenRect> MonitorAt(ScreenPoint point, const std::vector<ScreenRect>& monitors);

// The part of the desktop the choice covers: the primary monitor, the bounding rectangle of all
// monitors, or the monitor at the pointer. The primary monitor when the layout has nothing else
// to offer.
ScreenRect ChosenArea(MonitorChoice choice, const ScreenRect& primary,
                      const std::vector<ScreenRect>& monitors, ScreenPoint pointer);

}  // namespace quirtle
