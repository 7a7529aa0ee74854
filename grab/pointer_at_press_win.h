#pragma once
// The mouse pointer as the screen shows it when a capture is asked for: its shape and its place
// on the desktop, read before anything of the capture (the overlay's crosshair) changes it.
#include <windows.h>

#include <optional>

#include "pixels/pointer_drawing.h"
#include "pixels/pointer_shape.h"

namespace quirtle {

struct PointerAtPress {
    PointerShape shape;
    DesktopPixel position;  // where its hotspot stands, in physical pixels of the desktop
};

// The shape of a cursor as the system keeps it (its own bitmaps at their own size: the user's
// pointer size and DPI, whatever the system metrics say); empty when it cannot be read: a handle
// that is gone, or another program's cursor on a system that does not share them.
PointerShape CursorShape(HCURSOR cursor);

// Reads the pointer at each press. The shape drawn for the last cursor is kept with its handle:
// a cursor's bitmaps stay as they are while it lives, and reading them is most of the pointer's
// cost in a capture (about half a millisecond under Wine, more than all the rest). The system's own
// cursors change when the user chooses another pointer scheme or size, or the display's DPI
// changes: then the owner calls Forget.
class PointerReader {
  public:
    // The pointer now: nothing while it is hidden or suppressed (a touch or pen in use), or when
    // no cursor is set. A shape that cannot be read is the standard arrow at the same place.
    std::optional<PointerAtPress> Read();
    void Forget();

  private:
    HCURSOR cursor_ = nullptr;  // the cursor shape_ was read for; none yet
    PointerShape shape_;
};

}  // namespace quirtle
