#pragma once
// The overlay as shown outside the selection, made a span of a row at a time while it is painted:
// the grab's pixels darkened with saturation, with the crosshairs' lines inverted. Made this way,
// no darkened copy of the whole screen is needed: a paint darkens only what it puts on screen.
#include <cstdint>
#include <vector>

#include "grab/screen_geometry.h"

namespace quirtle {

// Writes the pixels left to right-1 of row y of the overlay to out (out[0] is pixel left), in the
// grab's own format: bytesPerPixel 3 (blue, green, red) or 4 (blue, green, red, unused). grabRow
// is row y of the grab. Each channel gets delta added, clamped to 0..255; then, for each
// crosshair in turn, the pixels of its column and row (not their crossing) are inverted, so that
// the result is what the whole picture shows after ChangeBrightness and InvertCrosshair for each
// of them.
void OverlayRowSpan(const uint8_t* grabRow, int bytesPerPixel, int32_t y, int32_t left,
                    int32_t right, int32_t delta, const std::vector<ScreenPoint>& crosshairs,
                    uint8_t* out);

}  // namespace quirtle
