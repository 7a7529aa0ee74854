// Opening a file to read it: a failed open leaves an empty owner that closes nothing; an opened
// file is shared with readers only and closed once when its owner goes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "system/file_open_win.h"
#include "tests/system/import_hook_win.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

class FileOpen : public ::testing::Test {
  protected:
    FileOpen() : folder_("quirtle_file_open") {
        std::ofstream(folder_.PathOf("picture.png"), std::ios::binary) << "PNG bytes";
    }
    fixture::ScratchFolder folder_;
};

TEST_F(FileOpen, AFailedOpenLeavesAnEmptyOwnerThatClosesNothing) {
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", folder_.PathOf("gone.png")},
        {"missing folder", folder_.PathOf("gone\\picture.png")},
        {"a folder", folder_.PathOf("")},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::CloseHandleCount closes;
        ASSERT_TRUE(closes.Watching());
        {
            const auto file = OpenFileToRead(c.path);
            EXPECT_FALSE(file);
            EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
        }
        EXPECT_EQ(closes.Calls(), 0);
    }
}

TEST_F(FileOpen, AnOpenedFileIsSharedWithReadersAndClosedOnceWhenItsOwnerGoes) {
    const std::string path = folder_.PathOf("picture.png");
    fixture::CloseHandleCount closes;
    ASSERT_TRUE(closes.Watching());
    {
        const auto file = OpenFileToRead(path);
        ASSERT_TRUE(file);
        char bytes[16] = {};
        DWORD read = 0;
        ASSERT_TRUE(ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr));
        EXPECT_EQ(std::string(bytes, read), "PNG bytes");

        EXPECT_TRUE(OpenFileToRead(path)) << "a second reader is let in";
        EXPECT_EQ(closes.Calls(), 1);
        // A writer is kept out while the file is read.
        const HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        if (writer != INVALID_HANDLE_VALUE)
            CloseHandle(writer);
    }
    EXPECT_EQ(closes.Calls(), 2);
    // Closed: nobody holds it any more, so an open that shares nothing succeeds.
    const unique_file alone(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(alone);
}

}  // namespace
}  // namespace quirtle
