// Real screenshots (the benchmark corpus beside the checkout): every file decodes with libpng to
// exactly the picture, has the structure our files promise, and is no more than half a percent
// larger than zlib's level 7 makes of the very same scanlines.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

namespace fs = std::filesystem;
using testing::DecodeWithLibpng;
using testing::FilterTypes;
using testing::Inflate;
using testing::JoinedImageData;
using testing::SaveToBytes;
using testing::SplitChunks;
using testing::ZlibLevel7Bytes;

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code passed in, a directory that cannot be opened yields an empty range
    // instead of an exception, so the list comes back empty and the test decides between skipping
    // and failing.
    for (const auto& entry : fs::directory_iterator(QUIRTLE_CORPUS_DIR, error)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes runs and their failure output
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// libpng's simplified reader, into the bottom-up blue-green-red rows of a 24-bit capture.
PixelBuffer ReadAsCapture(const fs::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    // Set only after the begin call, which fills in the image's own format; the finish call
    // converts to the one set here.
    image.format = PNG_FORMAT_BGR;
    PixelBuffer pixels(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height), 24);
    // A negative stride makes libpng fill the buffer bottom-up while the pointer still names its
    // lowest address. Strides count components, here one byte each, so row padding is stepped
    // over.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.bytes.data(),
                                      -static_cast<png_int_32>(pixels.view.stride), nullptr))
        << image.message;
    return pixels;
}

TEST(CorpusScreenshots, DecodeExactlyWithTheFileStructureAndAtMostZlibsSize) {
    const auto files = CorpusFiles();
    if (files.empty()) {
        // A CI run has the corpus beside its checkout: there its absence is a broken setup.
        const char* ci = std::getenv("CI");
        if (ci && std::string(ci) == "true")
            FAIL() << "no screenshot corpus at " << QUIRTLE_CORPUS_DIR << " in a CI run";
        GTEST_SKIP() << "no screenshot corpus at " << QUIRTLE_CORPUS_DIR;
    }
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const PixelBuffer picture = ReadAsCapture(path);
        TPNGObject image;
        // Passing the view rather than the buffer keeps the picture available for the pixel
        // comparison below.
        image.AssignBitmap(picture.view);
        const auto file = SaveToBytes(image);

        const auto chunks = SplitChunks(file);
        std::vector<size_t> idatSizes;
        for (const auto& chunk : chunks) {
            EXPECT_TRUE(chunk.crcMatches) << chunk.type;
            if (chunk.type == "IDAT") {
                idatSizes.push_back(chunk.payload.size());
            }
        }
        // Needed before back() below, which is undefined on an empty vector.
        ASSERT_FALSE(idatSizes.empty());
        // Only the last chunk may be short: a stream of 150000 bytes must be split into 65535,
        // 65535 and 18930.
        for (size_t i = 0; i + 1 < idatSizes.size(); ++i) {
            ASSERT_EQ(idatSizes[i], 65535u) << "IDAT " << i;
        }
        // A stream of exactly 131070 bytes must therefore end with its second full chunk, not with
        // an empty third.
        EXPECT_GE(idatSizes.back(), 1u);
        EXPECT_LE(idatSizes.back(), 65535u);

        const auto stream = JoinedImageData(chunks);
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ(stream[0], 0x78);
        EXPECT_EQ(stream[1], 0xDA);
        // Scanlines carry no row padding, only a leading filter byte: a width of 5 gives 15 bytes
        // of pixels and 16 per scanline.
        const size_t rowLength = 3 * static_cast<size_t>(picture.view.width);
        const auto scanlines = Inflate(stream);
        ASSERT_EQ(scanlines.size(), picture.view.height * (1 + rowLength));
        EXPECT_EQ(FilterTypes(scanlines, rowLength),
                  std::vector<int>(static_cast<size_t>(picture.view.height), 1));

        const auto decoded = DecodeWithLibpng(file);
        ASSERT_EQ(decoded.error, "");
        // The sizes must agree before the loops use the picture's coordinates to index the decoded
        // rows.
        ASSERT_EQ(decoded.width, static_cast<uint32_t>(picture.view.width));
        ASSERT_EQ(decoded.height, static_cast<uint32_t>(picture.view.height));
        for (int32_t y = 0; y < picture.view.height; ++y) {
            const uint8_t* row = picture.view.Row(y);
            for (int32_t x = 0; x < picture.view.width; ++x) {
                // The capture stores blue first, so the channels are swapped.
                const testing::Rgb expected{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
                ASSERT_EQ(decoded.ColourAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                          expected)
                    << "pixel " << x << "," << y;
            }
        }

        const size_t zlibBytes = ZlibLevel7Bytes(scanlines);
        // Cross-multiplying keeps the limit in integers: against 200000 bytes from zlib, 201000
        // passes and 201001 fails.
        EXPECT_LE(stream.size() * 1000, zlibBytes * 1005)
            << "ours " << stream.size() << " bytes, zlib level 7 " << zlibBytes;
    }
}

}  // namespace
}  // namespace quirtle
