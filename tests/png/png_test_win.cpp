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
#include "png/deflate_pieces.h"
#include "png/png_object.h"

namespace quirtle {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// A 32-bit picture whose colours vary along both axes.
PixelBuffer Picture(int32_t width, int32_t height) {
    PixelBuffer picture(width, height, 32);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.MutableRow(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x * 7 + y);  // blue
            p[1] = static_cast<uint8_t>(x * y);      // green
            p[2] = static_cast<uint8_t>(200 - x);    // red
            p[3] = 0x55;
        }
    }
    return picture;
}

// The file's chunks are framed with right CRCs, its zlib stream inflates (zlib's own check of
// the Adler-32 included) to Sub-filtered scanlines, and they un-filter to the picture.
void ExpectFileOfPicture(const std::vector<uint8_t>& file, const PixelView& picture) {
    ASSERT_GT(file.size(), 8u + 25u + 12u);
    std::vector<uint8_t> stream;
    std::vector<std::string> types;
    for (size_t pos = 8; pos + 12 <= file.size();) {
        const uint32_t length = BigEndian32(&file[pos]);
        ASSERT_LE(pos + 12 + length, file.size());
        types.emplace_back(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        EXPECT_EQ(crc32(0, &file[pos + 4], 4 + length), BigEndian32(&file[pos + 8 + length]))
            << types.back();
        if (types.back() == "IDAT") {
            stream.insert(stream.end(), &file[pos + 8], &file[pos + 8 + length]);
        }
        pos += 12 + length;
    }
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");

    const size_t width = static_cast<size_t>(picture.width);
    const size_t rowLength = 3 * width;
    std::vector<uint8_t> scanlines(static_cast<size_t>(picture.height) * (1 + rowLength));
    uLongf size = static_cast<uLongf>(scanlines.size());
    ASSERT_EQ(uncompress(scanlines.data(), &size, stream.data(), static_cast<uLong>(stream.size())),
              Z_OK);
    ASSERT_EQ(size, scanlines.size());
    std::vector<uint8_t> rgb(rowLength);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* line = &scanlines[static_cast<size_t>(y) * (1 + rowLength)];
        ASSERT_EQ(line[0], 1) << "row " << y;  // Sub
        for (size_t i = 0; i < rowLength; ++i) {
            rgb[i] = static_cast<uint8_t>(line[1 + i] + (i >= 3 ? rgb[i - 3] : 0));
        }
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* p = picture.Row(y) + 4 * x;
            ASSERT_EQ(rgb[3 * x], p[2]) << x << "," << y;
            ASSERT_EQ(rgb[3 * x + 1], p[1]) << x << "," << y;
            ASSERT_EQ(rgb[3 * x + 2], p[0]) << x << "," << y;
        }
    }
}

TEST(PngOnWindows, SaveToFileWritesAFileThatInflatesToThePicture) {
    // 33 pixels: the vector path of the Sub filter and its scalar rest both run.
    const PixelBuffer picture = Picture(33, 17);
    TPNGObject image;
    image.AssignBitmap(picture.view);
    const std::string path = TempPath("quirtle_png_win_test.png");
    image.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    in.close();
    DeleteFileA(path.c_str());
    ExpectFileOfPicture(file, picture.view);
}

TEST(PngOnWindows, ACaptureSizedFrameCompressedInPiecesInflatesToThePicture) {
    // A 5 MiB frame: several pieces, compressed by the workers and the caller side by side, in
    // the build's own threads (32-bit ones in the 32-bit build), filtered inside the frame as a
    // capture's write does.
    const PixelBuffer picture = Picture(1280, 1024);
    ASSERT_GE(DeflatePieceCount(size_t{1024} * (1 + 3 * 1280)), 7u);
    TPNGObject image;
    image.AssignBitmap(Picture(1280, 1024));
    image.SetPixelsConsumedByWrite(true);
    MemorySink file;
    image.SaveToStream(file);
    ExpectFileOfPicture(file.buffer, picture.view);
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
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + path + "\". ", 0), 0u) << e.Message();
    }
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace quirtle
