#pragma once
#include "pixels/pixel_view.h"

namespace quirtle {

// Refuses a view that an encoder cannot read: a depth other than 1, 4, 8, 16, 24 or 32, or
// missing rows or rows shorter than the width needs.
void CheckPixelView(const PixelView& picture);

}  // namespace quirtle
