#pragma once
// libjpeg called directly with our JPEG writer's settings, rows read in place: the plain library
// call that the benchmarks measure our writer against.
#include <cstdint>
#include <vector>

#include "pixels/pixel_view.h"

namespace quirtle::bench {

void PlainJpeg(const PixelView& frame, std::vector<uint8_t>& out);

}  // namespace quirtle::bench
