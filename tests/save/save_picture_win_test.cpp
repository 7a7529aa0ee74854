/*
 * Saves a bitmap without pixels under format numbers 0 to 2 and expects an empty file name and no
 * new folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pixels/bitmap_win.h"
#include "save/save_picture_win.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

using fixture::ScratchFolder;

TEST(SavePictureTest, APictureWithoutPixelsWritesNoFileAndCreatesNoFolder) {
    ScratchFolder folder("quirtle_save");
    const std::string saveFolder = folder.PathOf("shots") + "\\";
    for (const int32_t picFormat : {0, 1, 2}) {
        SCOPED_TRACE(picFormat);
        AppSettings settings;
        settings.SavePath = saveFolder;
        settings.PicFormat = picFormat;
        // Starts non-empty to prove that the call clears it; otherwise a caller could take an
        // earlier name for this picture's.
        std::string savedFileName = "left from before";
        SavePictureFile(TBitmap(), settings, savedFileName);
        EXPECT_EQ(savedFileName, "");
        EXPECT_FALSE(std::filesystem::exists(folder.PathOf("shots")));
    }
}

}  // namespace
}  // namespace quirtle
