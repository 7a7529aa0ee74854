#include "overlay/arrow_trail.h"

#include <algorithm>

namespace quirtle {

void ArrowTrail::Stepped(ScreenPoint from, ScreenPoint to) {
    if (points_.empty())
        points_.push_back(from);
    if (points_.size() == kKept)
        points_.erase(points_.begin());
    points_.push_back(to);
}

bool ArrowTrail::IsLateAnswer(ScreenPoint point) {
    if (points_.empty())
        return false;
    if (point == points_.back())
        return false;  // where the last step put it: handled as any move (changing nothing)
    if (std::find(points_.begin(), points_.end() - 1, point) != points_.end() - 1)
        return true;
    points_.clear();
    return false;
}

}  // namespace quirtle
