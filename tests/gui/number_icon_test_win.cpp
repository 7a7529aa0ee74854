// The icon of a number: opaque, the size asked for, white figures on the ground, and a picture of
// its own for each number.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "gui/number_icon_win.h"
#include "system/owners_win.h"

namespace quirtle {
namespace {

struct IconPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows from the top
};

IconPicture Read(HICON icon) {
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return {};
    const unique_hbitmap mask(info.hbmMask), colour(info.hbmColor);
    BITMAP b = {};
    GetObjectW(colour.get(), sizeof b, &b);
    IconPicture picture{b.bmWidth, b.bmHeight,
                        std::vector<uint32_t>(size_t(b.bmWidth) * b.bmHeight)};
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = b.bmWidth;
    bi.bmiHeader.biHeight = -b.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    const unique_memory_dc dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), colour.get(), 0, UINT(b.bmHeight), picture.pixels.data(), &bi,
              DIB_RGB_COLORS);
    return picture;
}

TEST(NumberIcon, ShowsEachNumberInWhiteOnItsGroundAtTheSizeAsked) {
    std::set<std::vector<uint32_t>> pictures;
    for (const int size : {16, 20, 32}) {
        for (const int number : {1, 7, 10, 59, 60}) {
            SCOPED_TRACE(testing::Message() << number << " at " << size);
            const unique_hicon icon = NumberIcon(number, size);
            ASSERT_TRUE(icon);
            const IconPicture picture = Read(icon.get());
            ASSERT_EQ(picture.width, size);
            ASSERT_EQ(picture.height, size);
            int white = 0, ground = 0;
            for (const uint32_t p : picture.pixels) {
                EXPECT_EQ(p >> 24, 0xFFu) << "opaque";
                white += (p & 0xFFFFFF) == 0xFFFFFF;
                ground += (p & 0xFFFFFF) == 0x0054A6;
            }
            EXPECT_EQ(white + ground, size * size) << "figures and ground only";
            EXPECT_GT(white, size / 2) << "the figures show";
            EXPECT_GT(ground, size * size / 2) << "on their ground";
            EXPECT_TRUE(pictures.insert(picture.pixels).second) << "a picture of its own";
        }
    }
}

}  // namespace
}  // namespace quirtle
