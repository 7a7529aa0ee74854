#include "settings/monitor_choice.h"

#include <algorithm>

namespace quirtle {

namespace {

bool SameIgnoringCase(std::string_view text, std::string_view lowerWord) {
    return text.size() == lowerWord.size() &&
           std::equal(text.begin(), text.end(), lowerWord.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

}  // namespace

MonitorChoice ParseMonitorChoice(std::string_view value) {
    if (SameIgnoringCase(value, "all"))
        return MonitorChoice::All;
    if (SameIgnoringCase(value, "cursor"))
        return MonitorChoice::Cursor;
    return MonitorChoice::Primary;
}

}  // namespace quirtle
