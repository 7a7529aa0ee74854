#pragma once
// The conversion of a whole HDR monitor frame, in bands of rows converted side by side on the
// PNG compressor's kept threads: one thread alone takes longer for a 4K frame than the rest of a
// capture's own work.
#include "pixels/scrgb_to_srgb.h"

namespace quirtle {

// As ScRgbToSrgb::Frame, the frame's rows shared among up to eight threads.
void ConvertFrameSideBySide(const ScRgbToSrgb& conversion, const HalfFloatFrame& frame,
                            FrameRotation rotation, const BgrxRows& target);

}  // namespace quirtle
