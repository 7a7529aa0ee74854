// Screens drawn in code (bench/synthetic_screens.h), one test per kind: every one saved as PNG
// has a zlib stream at most 1% larger than zlib's level 7 makes of the very same scanlines, and
// that stream inflates to exactly the picture (libpng decodes the file). Sizes are deterministic,
// so this is no timing test: it fails the day the compressor's level or matching gets worse on
// such screens.
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "bench/synthetic_screens.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"

namespace quirtle {
namespace {

using bench::SyntheticScreen;
using testing::DecodeWithLibpng;
using testing::ExpectedColour;
using testing::Inflate;
using testing::JoinedImageData;
using testing::SaveToBytes;
using testing::SplitChunks;
using testing::ZlibLevel7Bytes;

const std::vector<SyntheticScreen>& Screens() {
    static const std::vector<SyntheticScreen> screens = bench::SyntheticScreens();
    return screens;
}

class SyntheticScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(SyntheticScreens, AtMostOnePercentLargerThanZlibLevel7AndDecodeExactly) {
    int seen = 0;
    for (const SyntheticScreen& screen : Screens()) {
        if (screen.kind != GetParam()) {
            continue;
        }
        ++seen;
        SCOPED_TRACE(screen.name);
        TPNGObject image;
        image.AssignBitmap(screen.pixels.view);
        const auto file = SaveToBytes(image);
        const auto stream = JoinedImageData(SplitChunks(file));
        const auto scanlines = Inflate(stream);
        const size_t width = static_cast<size_t>(screen.pixels.view.width);
        ASSERT_EQ(scanlines.size(),
                  static_cast<size_t>(screen.pixels.view.height) * (1 + 3 * width));

        const size_t zlibBytes = ZlibLevel7Bytes(scanlines);
        EXPECT_LE(stream.size() * 100, zlibBytes * 101)
            << "ours " << stream.size() << " bytes, zlib level 7 " << zlibBytes;

        const auto decoded = DecodeWithLibpng(file);
        ASSERT_EQ(decoded.error, "");
        for (int32_t y = 0; y < screen.pixels.view.height; ++y) {
            for (int32_t x = 0; x < screen.pixels.view.width; ++x) {
                ASSERT_EQ(decoded.ColourAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y)),
                          ExpectedColour(screen.pixels.view, x, y))
                    << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_GT(seen, 0) << "no screen of this kind";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SyntheticScreens,
                         ::testing::Values("patterns", "dialog", "toolbar", "gradients",
                                           "gradient_blocks", "region", "desktop16"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quirtle
