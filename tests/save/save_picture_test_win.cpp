/*
 * Saves a bitmap without pixels under each format setting, an unset one included, and expects
 * neither a file name nor a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pixels/bitmap_win.h"
#include "save/save_picture_win.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

using fixture::ScratchFolder;

TEST(SavePictureTest, APictureWithoutPixelsWritesNoFileAndCreatesNoFolder) {
    ScratchFolder folder("quirtle_save");
    // The test never creates this subfolder, so if it exists afterwards the save made it.
    const std::string saveFolder = folder.PathOf("shots") + "\\";
    for (const std::optional<PictureFormat> format :
         {std::optional(PictureFormat::Jpeg), std::optional(PictureFormat::Bmp),
          std::optional(PictureFormat::Png), std::optional<PictureFormat>()}) {
        // An unset format has no number, so the trace shows -1.
        SCOPED_TRACE(format ? static_cast<int>(*format) : -1);
        AppSettings settings;
        settings.SavePath = saveFolder;
        settings.PicFormat = format;
        EXPECT_EQ(SavePictureFile(TBitmap(), settings), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(folder.PathOf("shots")));
    }
}

}  // namespace
}  // namespace quirtle
