/*
 * Makes bitmaps whose every pixel is computed from its coordinates, reads bitmaps back and
 * compares the results. A pattern function gives the colour at (x, y); it fills a 32-bit DIB
 * section, which is selected into a memory DC and can be copied from there into a TBitmap. Reading
 * back yields rows from the top down with colours as 0xRRGGBB, the same form the patterns return,
 * so both sides compare directly.
 */
#include "tests/pixels/bitmap_fixtures_win.h"

#include <sstream>

namespace quirtle::fixture {

// Blue and green hold the low bytes of x and y, red the next two bits of each, so colours are
// unique within 1024 by 1024 pixels and a shifted copy shows. For example, (300, 5) gives red
// 0x14, green 0x05, blue 0x2C.
Colour Gradient(int32_t x, int32_t y) {
    const Colour red = 0x10 | ((x >> 8) & 3) << 2 | ((y >> 8) & 3);
    return red << 16 | Colour(y & 0xFF) << 8 | Colour(x & 0xFF);
}

Colour Scrambled(int32_t x, int32_t y) {
    static const Colour kExtremes[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
    if (y == 0 && x >= 0 && x < 5)
        return kExtremes[x];
    // Unsigned arithmetic lets the products wrap without undefined behaviour.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h & 0xFFFFFF;
}

namespace {

BITMAPINFO TopDown32BitInfo(int32_t width, int32_t height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 at the top, so y needs no flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Returns null if the section can't be created; otherwise the caller owns it. Rows of 32-bit
// pixels have no padding, hence the plain y * width + x index.
HBITMAP NewPatternSection(int32_t width, int32_t height, Pattern pattern) {
    const BITMAPINFO info = TopDown32BitInfo(width, height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section) {
        auto* pixels = static_cast<Colour*>(bits);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = pattern(x, y);
    }
    return section;
}

}  // namespace

Pixels ReadPixels(HBITMAP bitmap) {
    BITMAP description = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof description, &description)) {
        ADD_FAILURE() << "no bitmap to read";
        return {};
    }
    Pixels p{description.bmWidth, description.bmHeight,
             std::vector<Colour>(size_t(description.bmWidth) * size_t(description.bmHeight))};
    BITMAPINFO info = TopDown32BitInfo(p.width, p.height);
    // GDI may batch drawing calls; this completes them before the pixels are read.
    GdiFlush();
    unique_memory_dc dc(CreateCompatibleDC(nullptr));
    const int lines =
        GetDIBits(dc.get(), bitmap, 0, UINT(p.height), p.values.data(), &info, DIB_RGB_COLORS);
    EXPECT_EQ(lines, p.height) << "GetDIBits";
    // The fourth byte is no part of the colour and would upset comparisons.
    for (Colour& v : p.values)
        v &= 0xFFFFFF;
    return p;
}

::testing::AssertionResult SamePixels(const Pixels& actual, const Pixels& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
               << "x" << expected.height;
    }
    std::ostringstream differences;
    int count = 0;
    for (int32_t y = 0; y < actual.height; ++y) {
        for (int32_t x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) == expected.At(x, y))
                continue;
            // Counts all differences but prints only the first five.
            if (++count <= 5) {
                differences << std::hex << " (" << std::dec << x << ", " << y << "): " << std::hex
                            << actual.At(x, y) << " instead of " << expected.At(x, y) << ";";
            }
        }
    }
    if (count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ:" << differences.str();
}

PatternDc::PatternDc(int32_t width, int32_t height, Pattern pattern)
    : section_(NewPatternSection(width, height, pattern)),
      dc_(CreateCompatibleDC(nullptr)),
      selection_(dc_.get(), section_.get()) {
    EXPECT_TRUE(section_ && dc_) << "pattern DC " << width << "x" << height;
}

TBitmap PatternPicture(int32_t width, int32_t height, Pattern pattern) {
    TBitmap picture;
    picture.SetSize(width, height);
    const PatternDc source(width, height, pattern);
    picture.CopyFromDc(source.get(), RECT{0, 0, width, height});
    return picture;
}

}  // namespace quirtle::fixture
