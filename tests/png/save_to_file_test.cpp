/*
 * Exercises saving a PNG to disk, once successfully and in three ways that fail. The fixture gives
 * a test its own scratch folder and an image object assigned a noisy picture. A successful file is
 * compared with the same image saved to memory and decoded by libpng; a failed save must throw and
 * leave no file at the path.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "system/exception.h"
#include "png/png_object.h"
#include "tests/png/png_test_support.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

namespace fs = std::filesystem;

class SaveToFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        picture_ = testing::MakePicture(200, 150, 32, true, 3);  // noisy: about 30 KB of PNG
        image_.AssignBitmap(picture_.view);
    }
    std::string PathOf(const char* name) const { return folder_.PathOf(name); }
    static std::vector<uint8_t> Contents(const std::string& path) {
        return fixture::ScratchFolder::Bytes(path);
    }
    fixture::ScratchFolder folder_{"quirtle_png_"};
    PixelBuffer picture_;
    TPNGObject image_;
};

TEST_F(SaveToFileTest, WritesTheDatastreamReplacingAnOlderFile) {
    const auto path = PathOf("a.png");
    // The old file is longer than the new PNG of about 30 KB, so without truncation trailing x
    // bytes would remain and the comparison would fail.
    std::ofstream(path) << std::string(100000, 'x');
    image_.SaveToFile(path);
    EXPECT_EQ(Contents(path), testing::SaveToBytes(image_));
    EXPECT_EQ(testing::DecodeWithLibpng(Contents(path)).error, "");
}

TEST_F(SaveToFileTest, AFileThatCannotBeCreatedIsReported) {
    const auto path = PathOf("missing/a.png");
    EXPECT_THROW(image_.SaveToFile(path), EFCreateError);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SaveToFileTest, AShortWriteIsReportedAndLeavesNoFile) {
    // A file-size limit makes the system take fewer bytes than given, as a full disk does.
    ASSERT_GT(testing::SaveToBytes(image_).size(), 10000u);
    const auto path = PathOf("b.png");
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // Only the soft limit drops, so an unprivileged process may raise it again afterwards.
    limited.rlim_cur = 10000;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string message;
    try {
        image_.SaveToFile(path);
    } catch (const EWriteError& e) {
        message = e.Message();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SaveToFileTest, AFailingEncoderLeavesNoFile) {
    const auto path = PathOf("c.png");
    image_.SetDeflateLevel(12);
    EXPECT_THROW(image_.SaveToFile(path), Exception);
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace quirtle
