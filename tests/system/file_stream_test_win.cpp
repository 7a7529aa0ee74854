// The Windows file behind every picture: how it is created, shared, named and taken back, with
// the real file functions.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "system/exception.h"
#include "system/file_stream.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

namespace fs = std::filesystem;
using fixture::ScratchFolder;

// What another program gets when it opens the file as it is now; 0 when it succeeds.
DWORD OpenErrorForOthers(const std::string& path, DWORD access, DWORD sharing) {
    const HANDLE other =
        CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(other);
    return 0;
}

class WindowsFileStream : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const { return scratch_.PathOf(name); }
    ScratchFolder scratch_{"quirtle_stream"};
};

TEST_F(WindowsFileStream, WhileOpenNobodyElseMayOpenItForAnything) {
    for (const FileCreation creation :
         {FileCreation::ReplaceExisting, FileCreation::NewTemporary}) {
        const std::string path =
            PathOf(creation == FileCreation::NewTemporary ? "new.tmp" : "replaced.bin");
        FileStream file(path, creation);
        file.Write("abc", 3);
        const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        EXPECT_EQ(OpenErrorForOthers(path, GENERIC_READ, shareAll),
                  static_cast<DWORD>(ERROR_SHARING_VIOLATION))
            << path;
        EXPECT_EQ(OpenErrorForOthers(path, DELETE, shareAll),
                  static_cast<DWORD>(ERROR_SHARING_VIOLATION))
            << path;
        file.Close();
        EXPECT_EQ(OpenErrorForOthers(path, GENERIC_READ, FILE_SHARE_READ), 0u) << path;
        EXPECT_EQ(ScratchFolder::Text(path), "abc");
    }
}

TEST_F(WindowsFileStream, ReplacingEmptiesAnOlderFileAndLeavesAnOrdinaryOne) {
    const std::string path = PathOf("older.bin");
    std::ofstream(path, std::ios::binary) << "an older and longer content";
    {
        FileStream file(path);
        file.Write("new", 3);
        file.Close();
    }
    EXPECT_EQ(ScratchFolder::Text(path), "new");
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              0u);
}

TEST_F(WindowsFileStream, ATemporaryIsHiddenUntilClearedAndThenLikeAFileMadeThePlainWay) {
    const std::string plain = PathOf("plain.bin");
    const HANDLE made = CreateFileA(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE);
    CloseHandle(made);

    const std::string path = PathOf("picture.tmp");
    FileStream file(path, FileCreation::NewTemporary);
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    file.Write("pixels", 6);
    file.ClearHidden();
    file.Close();
    EXPECT_EQ(GetFileAttributesA(path.c_str()), GetFileAttributesA(plain.c_str()));
}

TEST_F(WindowsFileStream, ANewTemporaryNeverOpensATakenNameAndTheErrorNamesTheShownPath) {
    const std::string path = PathOf("taken.tmp");
    std::ofstream(path, std::ios::binary) << "someone's";
    try {
        FileStream file(path, FileCreation::NewTemporary, "D:\\shown.png");
        FAIL() << "a taken name was opened";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message().rfind("Cannot create file \"D:\\shown.png\". ", 0), 0u)
            << error.Message();
        EXPECT_GT(error.Message().size(),
                  std::string("Cannot create file \"D:\\shown.png\". ").size())
            << "the system's reason is missing";
    }
    EXPECT_EQ(ScratchFolder::Text(path), "someone's");
}

TEST_F(WindowsFileStream, AMoveNeverReplacesAndDiscardRemovesTheFileWhereItIsNow) {
    const std::string taken = PathOf("taken.png");
    std::ofstream(taken, std::ios::binary) << "kept";
    const std::string path = PathOf("written.tmp");
    FileStream file(path, FileCreation::NewTemporary);
    file.Write("new", 3);
    file.Close();
    EXPECT_FALSE(file.MoveWithoutReplacing(taken));
    EXPECT_EQ(file.Path(), path);
    EXPECT_EQ(ScratchFolder::Text(taken), "kept");

    const std::string free = PathOf("free.png");
    EXPECT_TRUE(file.MoveWithoutReplacing(free));
    EXPECT_EQ(file.Path(), free);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ScratchFolder::Text(free), "new");

    EXPECT_THROW(file.MoveWithoutReplacing(PathOf("missing\\elsewhere.png")), EFRenameError);
    file.Discard();
    EXPECT_FALSE(fs::exists(free));
    EXPECT_EQ(ScratchFolder::Text(taken), "kept");
}

}  // namespace
}  // namespace quirtle
