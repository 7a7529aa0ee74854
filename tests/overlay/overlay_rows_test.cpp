#include "overlay/overlay_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overlay/brightness.h"
#include "overlay/crosshair.h"
#include "pixels/pixel_view.h"

namespace quirtle {
namespace {

constexpr int32_t kWidth = 37, kHeight = 9;

// A 24-bit bottom-up picture with every byte different from its neighbours, some near 0 and 255
// so that saturation shows.
struct Picture {
    int64_t stride = DibRowStride(kWidth, 24);
    std::vector<uint8_t> bytes;
    Picture() : bytes(static_cast<size_t>(stride * kHeight)) {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 73 + 5);
    }
    PixelRows24 Rows() { return {bytes.data() + (kHeight - 1) * stride, -stride, kWidth, kHeight}; }
};

// The same pixels with a fourth byte each, as a 32-bit screen grab holds them.
std::vector<uint8_t> Row32(const uint8_t* row24) {
    std::vector<uint8_t> row(static_cast<size_t>(kWidth) * 4);
    for (int32_t x = 0; x < kWidth; ++x) {
        for (int c = 0; c < 3; ++c)
            row[x * 4 + c] = row24[x * 3 + c];
        row[x * 4 + 3] = static_cast<uint8_t>(x * 11);
    }
    return row;
}

TEST(OverlayRowSpan, EqualsTheWholeDarkenedPictureWithItsCrosshairs) {
    const std::vector<std::vector<ScreenPoint>> crosshairSets = {
        {},
        {{5, 3}},
        {{0, 0}},
        {{kWidth - 1, kHeight - 1}},
        {{-1, 4}, {12, -1}},  // lines whose crossing lies outside the picture
        {{5, 3}, {20, 6}},    // an old crosshair not yet removed and a new one
        {{5, 3}, {5, 3}},     // drawn twice: gone again
    };
    const struct {
        int32_t left, right;
    } spans[] = {{0, kWidth}, {0, 1}, {4, 6}, {5, 6}, {13, 30}, {kWidth - 1, kWidth}, {9, 9}};
    for (const auto& crosshairs : crosshairSets) {
        Picture grab;
        Picture expected;
        ASSERT_TRUE(ChangeBrightness(expected.Rows(), 0, 0, kWidth, kHeight, -64));
        for (const ScreenPoint& cross : crosshairs)
            InvertCrosshair(expected.Rows(), cross);
        for (const int bytesPerPixel : {3, 4}) {
            for (int32_t y = 0; y < kHeight; ++y) {
                const std::vector<uint8_t> row32 = Row32(grab.Rows().Row(y));
                const uint8_t* grabRow = bytesPerPixel == 3 ? grab.Rows().Row(y) : row32.data();
                for (const auto& span : spans) {
                    SCOPED_TRACE(std::to_string(crosshairs.size()) + " crosshairs, " +
                                 std::to_string(bytesPerPixel) + " bytes, row " +
                                 std::to_string(y) + ", columns " + std::to_string(span.left) +
                                 ".." + std::to_string(span.right));
                    // One byte past the span must stay as it was.
                    std::vector<uint8_t> out(
                        static_cast<size_t>(span.right - span.left + 1) * bytesPerPixel, 0xEE);
                    OverlayRowSpan(grabRow, bytesPerPixel, y, span.left, span.right, -64,
                                   crosshairs, out.data());
                    for (int32_t x = span.left; x < span.right; ++x) {
                        for (int c = 0; c < 3; ++c) {
                            ASSERT_EQ(out[(x - span.left) * bytesPerPixel + c],
                                      expected.Rows().Row(y)[x * 3 + c])
                                << "pixel " << x << " channel " << c;
                        }
                    }
                    EXPECT_EQ(out[(span.right - span.left) * bytesPerPixel], 0xEE);
                }
            }
        }
    }
}

}  // namespace
}  // namespace quirtle
