#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "grab/hdr_frame_bands.h"

namespace quirtle {
namespace {

// A frame of many bands (and a last, short one), every pixel different, comes out exactly as the
// one-thread conversion gives it, for every rotation: no band lost, doubled or misplaced.
TEST(ConvertFrameSideBySide, GivesTheWholeFrameAsOneThreadDoes) {
    const int32_t width = 37, height = 64 * 5 + 13;
    std::vector<uint16_t> halves(size_t(width) * height * 4);
    uint32_t state = 99;
    for (auto& half : halves)
        half = static_cast<uint16_t>((state = state * 1103515245u + 12345u) >> 16) & 0x4FFF;
    const HalfFloatFrame frame{reinterpret_cast<const uint8_t*>(halves.data()), width, height,
                               width * 8};
    const ScRgbToSrgb conversion(2000);
    for (const FrameRotation rotation : {FrameRotation::identity, FrameRotation::rotate90,
                                         FrameRotation::rotate180, FrameRotation::rotate270}) {
        const bool turned =
            rotation == FrameRotation::rotate90 || rotation == FrameRotation::rotate270;
        const int32_t w = turned ? height : width, h = turned ? width : height;
        std::vector<uint8_t> one(size_t(w) * h * 4, 0x11), side(size_t(w) * h * 4, 0x22);
        conversion.Frame(frame, rotation, {one.data(), w * 4, w, h});
        ConvertFrameSideBySide(conversion, frame, rotation, {side.data(), w * 4, w, h});
        EXPECT_EQ(side, one) << "rotation " << int(rotation);
    }
    std::vector<uint8_t> small(4);
    EXPECT_THROW(
        ConvertFrameSideBySide(conversion, frame, FrameRotation::identity, {small.data(), 4, 1, 1}),
        std::invalid_argument);
}

}  // namespace
}  // namespace quirtle
