// The Windows file stream gives its file back exactly once, however it ends, and a file it could
// not create is never closed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "system/exception.h"
#include "system/file_stream.h"
#include "tests/system/import_hook_win.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

TEST(FileStreamClosing, EachEndClosesTheFileOnce) {
    const fixture::ScratchFolder folder("quirtle_fs_close");
    const struct {
        const char* name;
        std::function<void(FileStream&)> end;
        bool kept;
    } cases[] = {
        {"closed, then gone", [](FileStream& file) { file.Close(); }, true},
        {"closed twice", [](FileStream& file) { file.Close(), file.Close(); }, true},
        {"gone without a close", [](FileStream&) {}, true},
        {"discarded", [](FileStream& file) { file.Discard(); }, false},
        {"closed, then discarded", [](FileStream& file) { file.Close(), file.Discard(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.PathOf(std::string(c.name) + ".bin");
        fixture::CloseHandleCount closes;
        ASSERT_TRUE(closes.Watching());
        {
            FileStream file(path);
            file.Write("pixels", 6);
            c.end(file);
        }
        EXPECT_EQ(closes.Calls(), 1);
        EXPECT_EQ(fixture::ScratchFolder::Text(path), c.kept ? "pixels" : "");
        EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, c.kept);
    }
}

TEST(FileStreamClosing, AFileThatCouldNotBeCreatedIsNotClosed) {
    const fixture::ScratchFolder folder("quirtle_fs_close");
    const std::string taken = folder.PathOf("taken.bin");
    { FileStream(taken).Close(); }
    for (const auto& [path, creation] :
         {std::pair{folder.PathOf("gone\\a.bin"), FileCreation::ReplaceExisting},
          std::pair{taken, FileCreation::NewTemporary}}) {
        SCOPED_TRACE(path);
        fixture::CloseHandleCount closes;
        ASSERT_TRUE(closes.Watching());
        EXPECT_THROW(FileStream file(path, creation), EFCreateError);
        EXPECT_EQ(closes.Calls(), 0);
    }
}

}  // namespace
}  // namespace quirtle
