// The PNG writer as built for Windows (MinGW zlib, the Windows file stream): files read back with
// zlib and un-filtered here, independently of the encoder.
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "system/exception.h"
#include "png/png_object.h"

namespace quirtle {
namespace {

// Each shifted byte is widened to uint32_t first, since 0x80 or more moved up 24 bits as an int
// would reach the sign bit. 00 00 00 0D gives 13.
uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    // The returned folder ends in a backslash, so the name can be appended directly.
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

TEST(PngOnWindows, SaveToFileWritesAFileThatInflatesToThePicture) {
    // 33 pixels: the vector path of the Sub filter and its scalar rest both run.
    constexpr int32_t kWidth = 33, kHeight = 17;
    PixelBuffer picture(kWidth, kHeight, 32);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = picture.MutableRow(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x * 7 + y);  // blue
            // The product wraps past 255: 32 * 16 = 512 is stored as 0.
            p[1] = static_cast<uint8_t>(x * y);      // green
            p[2] = static_cast<uint8_t>(200 - x);    // red
            p[3] = 0x55;
        }
    }
    TPNGObject image;
    image.AssignBitmap(picture.view);
    const std::string path = TempPath("quirtle_png_win_test.png");
    image.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    // Closed before the deletion, because Windows may refuse to delete a file that is still open.
    in.close();
    DeleteFileA(path.c_str());

    // The signature takes 8 bytes, the IHDR chunk 25 and an empty IEND chunk 12.
    ASSERT_GT(file.size(), 8u + 25u + 12u);
    std::vector<uint8_t> stream;
    std::vector<std::string> types;
    // pos stands on a chunk's length field; 12 counts the length, type and CRC around the data.
    // IHDR with its 13 data bytes moves pos from 8 to 33.
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = BigEndian32(&file[pos]);
        ASSERT_LE(pos + 12 + length, file.size());
        types.emplace_back(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        // The CRC covers the type and the data but not the length field, hence 4 + length.
        EXPECT_EQ(crc32(0, &file[pos + 4], 4 + length), BigEndian32(&file[pos + 8 + length]))
            << types.back();
        if (types.back() == "IDAT") {
            stream.insert(stream.end(), &file[pos + 8], &file[pos + 8 + length]);
        }
        pos += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    const size_t rowLength = 3 * kWidth;
    std::vector<uint8_t> scanlines(kHeight * (1 + rowLength));
    // Passed in as the capacity and returned as the inflated length: 17 rows of 1 + 99 bytes make
    // 1700.
    uLongf size = static_cast<uLongf>(scanlines.size());
    ASSERT_EQ(uncompress(scanlines.data(), &size, stream.data(), static_cast<uLong>(stream.size())),
              Z_OK);
    ASSERT_EQ(size, scanlines.size());
    for (int32_t y = 0; y < kHeight; ++y) {
        const uint8_t* line = &scanlines[y * (1 + rowLength)];
        ASSERT_EQ(line[0], 1) << "row " << y;  // Sub
        std::vector<uint8_t> rgb(rowLength);
        for (size_t i = 0; i < rowLength; ++i) {
            // Undoes Sub modulo 256 by adding the restored byte one pixel to the left; the first
            // pixel has no such neighbour.
            rgb[i] = static_cast<uint8_t>(line[1 + i] + (i >= 3 ? rgb[i - 3] : 0));
        }
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint8_t* p = picture.view.Row(y) + 4 * x;
            ASSERT_EQ(rgb[3 * x], p[2]) << x << "," << y;
            ASSERT_EQ(rgb[3 * x + 1], p[1]) << x << "," << y;
            ASSERT_EQ(rgb[3 * x + 2], p[0]) << x << "," << y;
        }
    }
}

TEST(PngOnWindows, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
    PixelBuffer picture(4, 4, 24);
    TPNGObject image;
    image.AssignBitmap(picture.view);
    const std::string path = TempPath("no_such_folder_for_quirtle\\a.png");
    try {
        image.SaveToFile(path);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        // rfind limited to position 0 is a prefix test, so the text after the file name may vary.
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + path + "\". ", 0), 0u) << e.Message();
    }
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace quirtle
