// A cursor's bitmaps of any size and content, true to their claimed sizes or not, drawn anywhere
// over a small picture of any part of the desktop: bitmaps that do not hold what they claim make
// no shape and change nothing; otherwise every pixel under the cursor is what the system's rule
// makes of the bitmaps, worked out here from them, and every other byte of the picture (row
// padding and fourth bytes included) stays as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "pixels/pixel_view.h"
#include "pixels/pointer_drawing.h"
#include "pixels/pointer_shape.h"
#include "tests/fuzz/fuzz_check.h"

namespace quirtle::fuzz {
namespace {

// Dimensions start at -1 so that zero and negative sizes occur too. A monochrome bitmap may be
// twice as tall because it stacks two masks, one above the other.
PointerBitmap Bitmap(FuzzedDataProvider& input, bool monochrome) {
    PointerBitmap bitmap;
    bitmap.width = input.ConsumeIntegralInRange<int32_t>(-1, 40);
    bitmap.height = input.ConsumeIntegralInRange<int32_t>(-1, monochrome ? 80 : 40);
    // The sign tests come before the cast, since -1 turned into size_t would claim an enormous
    // buffer.
    const size_t claimed =
        bitmap.width > 0 && bitmap.height > 0 ? 4 * size_t(bitmap.width) * bitmap.height : 0;
    // The random size can still happen to equal the claimed one (4 x 4 pixels take 64 bytes), so
    // validity is judged later by Holds, not by this choice.
    const size_t size = input.ConsumeBool() ? claimed : input.ConsumeIntegralInRange<size_t>(0, 64);
    for (size_t i = 0; i < size; ++i) {
        // Mostly the values cursors have (0, 255), with any value among them.
        const uint8_t pick = input.ConsumeIntegral<uint8_t>();
        bitmap.pixels.push_back(pick < 96 ? 0 : pick < 192 ? 255 : pick);
    }
    return bitmap;
}

// Ignores the fourth byte and checks no bounds: the bitmap must have passed Holds and the position
// must lie inside it.
bool Set(const PointerBitmap& b, int32_t x, int32_t y) {
    const uint8_t* p = &b.pixels[4 * (size_t(y) * b.width + x)];
    return (p[0] | p[1] | p[2]) != 0;
}

// The size must match exactly, so surplus bytes disqualify a bitmap just as missing ones do.
bool Holds(const PointerBitmap& b) {
    return b.width > 0 && b.height > 0 && b.pixels.size() == 4 * size_t(b.width) * b.height;
}

}  // namespace
}  // namespace quirtle::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quirtle;
    using namespace quirtle::fuzz;
    FuzzedDataProvider input(data, size);
    const bool monochrome = input.ConsumeBool();
    const PointerBitmap mask = Bitmap(input, monochrome);
    const PointerBitmap colour = monochrome ? PointerBitmap{} : Bitmap(input, false);
    const int32_t hotspotX = input.ConsumeIntegralInRange<int32_t>(-5, 45);
    const int32_t hotspotY = input.ConsumeIntegralInRange<int32_t>(-5, 45);
    const DesktopPixel origin{input.ConsumeIntegralInRange<int32_t>(-3000, 3000),
                              input.ConsumeIntegralInRange<int32_t>(-3000, 3000)};
    // Chosen relative to the origin, so the cursor lands on, across or just beyond the picture's
    // edges.
    const DesktopPixel position{origin.x + input.ConsumeIntegralInRange<int32_t>(-60, 90),
                                origin.y + input.ConsumeIntegralInRange<int32_t>(-60, 90)};
    const int32_t width = input.ConsumeIntegralInRange<int32_t>(1, 40);
    const int32_t height = input.ConsumeIntegralInRange<int32_t>(1, 40);
    const int bytesPerPixel = input.ConsumeBool() ? 4 : 3;
    const bool bottomUp = input.ConsumeBool();

    const PointerShape shape =
        PointerShapeFromBitmaps(mask, monochrome ? nullptr : &colour, hotspotX, hotspotY);
    // Half of a one-row monochrome mask is zero rows, hence the minimum of 2. A colour cursor
    // needs both bitmaps to hold, but their sizes may differ.
    const bool valid = Holds(mask) && (monochrome ? mask.height >= 2 : Holds(colour));
    FUZZ_CHECK(shape.Empty() == !valid,
               "a shape made of bitmaps that do not hold what they claim, "
               "or none of bitmaps that do");

    const int64_t stride = DibRowStride(width, 8 * bytesPerPixel) + 3;
    std::vector<uint8_t> picture(size_t(stride) * height);
    // Neighbouring bytes differ (7, 138, 13, ...), so a misplaced write is likely to show.
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 131 + 7);
    const std::vector<uint8_t> before = picture;
    // In a bottom-up picture the top row is last in memory, and the negative stride walks back
    // from it.
    uint8_t* top = bottomUp ? picture.data() + (height - 1) * stride : picture.data();
    DrawPointer(shape, position, origin,
                PixelRowsBgr{top, bottomUp ? -stride : stride, width, height, bytesPerPixel});

    std::vector<uint8_t> expected = before;
    if (valid) {
        const int32_t cursorHeight = monochrome ? mask.height / 2 : colour.height;
        const int32_t cursorWidth = monochrome ? mask.width : colour.width;
        bool alpha = false;
        // One nonzero fourth byte anywhere switches the whole cursor to alpha blending.
        for (size_t i = 3; !monochrome && i < colour.pixels.size(); i += 4)
            alpha = alpha || colour.pixels[i] != 0;
        for (int32_t py = 0; py < height; ++py) {
            for (int32_t px = 0; px < width; ++px) {
                // Distance from the cursor's left edge, which is position minus hotspot: origin
                // 100, px 5, position 103 and hotspot 2 give column 4.
                const int64_t cx = int64_t{origin.x} + px - position.x + hotspotX;
                const int64_t cy = int64_t{origin.y} + py - position.y + hotspotY;
                if (cx < 0 || cy < 0 || cx >= cursorWidth || cy >= cursorHeight)
                    continue;
                const int64_t memoryRow = bottomUp ? height - 1 - py : py;
                uint8_t* pixel = &expected[size_t(memoryRow * stride + px * bytesPerPixel)];
                const int32_t x = int32_t(cx), y = int32_t(cy);
                for (int c = 0; c < 3; ++c) {
                    if (monochrome) {
                        // AND with the upper mask, then XOR with the lower one: both set inverts
                        // the byte (200 becomes 55), both clear gives 0.
                        const uint8_t anded = Set(mask, x, y) ? pixel[c] : 0;
                        pixel[c] = static_cast<uint8_t>(anded ^
                                                        (Set(mask, x, y + cursorHeight) ? 255 : 0));
                    } else if (alpha) {
                        const uint8_t* s = &colour.pixels[4 * (size_t(y) * colour.width + x)];
                        // Colour 200 with alpha 128 over 100 gives 38300 / 255, rounded to 150.
                        // The mask plays no part here.
                        pixel[c] = static_cast<uint8_t>(
                            std::lround((s[c] * s[3] + pixel[c] * (255.0 - s[3])) / 255.0));
                    } else {
                        // Pixels beyond a smaller mask count as set, and testing that first keeps
                        // Set from reading outside it.
                        const bool kept = x >= mask.width || y >= mask.height || Set(mask, x, y);
                        const uint8_t* s = &colour.pixels[4 * (size_t(y) * colour.width + x)];
                        pixel[c] = static_cast<uint8_t>((kept ? pixel[c] : 0) ^ s[c]);
                    }
                }
            }
        }
    }
    // The reported row counts from the start of the buffer, so row 0 of a bottom-up picture is its
    // lowest.
    for (size_t i = 0; i < picture.size(); ++i) {
        FUZZ_CHECK(picture[i] == expected[i],
                   "byte " + std::to_string(i) + " of the picture (row " +
                       std::to_string(i / size_t(stride)) + "): " + std::to_string(picture[i]) +
                       " instead of " + std::to_string(expected[i]));
    }
    return 0;
}
