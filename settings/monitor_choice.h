#pragma once
// Which part of the desktop a full-screen capture and the region overlay cover.
#include <string_view>

namespace quirtle {

enum class MonitorChoice {
    Primary,  // the primary monitor, as always
    All,      // every monitor: the rectangle that holds them all
    Cursor,   // the monitor under the pointer when the capture starts
};

// The [Capture] Monitors value: "all" or "cursor" in any case; anything else, absent included,
// keeps the primary monitor.
MonitorChoice ParseMonitorChoice(std::string_view value);

}  // namespace quirtle
