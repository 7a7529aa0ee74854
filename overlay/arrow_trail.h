#pragma once
// The points the arrow keys put the pointer at since the mouse last moved by itself, and the
// point the first of them started from. Moving the pointer from a program can be answered by the
// window system with move messages of its own some time later (Wine reports each such move once
// it has gone round the display server, and may repeat the move before it): a move to an earlier
// point of the trail is such a late answer, not the user's, and following it would put the
// crosshair back for a moment and make the next arrow key step from there.
#include <cstddef>
#include <vector>

#include "grab/screen_geometry.h"

namespace quirtle {

class ArrowTrail {
  public:
    // An arrow key moved the pointer from one point to another.
    void Stepped(ScreenPoint from, ScreenPoint to);
    // A mouse move to point arrived: true when it only repeats an earlier step of the trail (to
    // be ignored). Any other point is the user's own move and ends the trail.
    bool IsLateAnswer(ScreenPoint point);
    void Clear() { points_.clear(); }

  private:
    // Enough for the moves still on their way while a key is held and repeats.
    static constexpr size_t kKept = 256;
    std::vector<ScreenPoint> points_;
};

}  // namespace quirtle
