#pragma once
// The pointer read at a capture's press, drawn into the capture's picture.
#include "grab/pointer_at_press_win.h"
#include "pixels/bitmap_win.h"

namespace quirtle {

// Draws the pointer where it stood over a picture whose top-left pixel shows the desktop's
// origin, as the screen showed it; the parts beyond the picture are left out. Only the
// pointer's own rectangle of the picture is touched. Should the system fail to copy it, the
// picture goes without the pointer rather than not at all.
void DrawPointerOver(TBitmap& picture, DesktopPixel origin, const PointerAtPress& pointer);

}  // namespace quirtle
