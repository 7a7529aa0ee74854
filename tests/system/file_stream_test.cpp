#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "system/exception.h"
#include "system/file_stream.h"
#include "tests/system/scratch_folder.h"

namespace quirtle {
namespace {

namespace fs = std::filesystem;

class FileStreamTest : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const { return folder_.PathOf(name); }
    static std::string Contents(const std::string& path) {
        return fixture::ScratchFolder::Text(path);
    }
    fixture::ScratchFolder folder_{"quirtle_fs_"};
};

TEST_F(FileStreamTest, ReplacesAndEmptiesAnExistingFile) {
    const auto path = PathOf("a.bin");
    std::ofstream(path) << "an older and longer content";
    WriteNewFile(path, [](ByteSink& sink) { sink.Write("new", 3); });
    EXPECT_EQ(Contents(path), "new");
}

TEST_F(FileStreamTest, CreationFailureNamesThePathAndTheReason) {
    const auto path = PathOf("missing/a.bin");
    try {
        FileStream file(path);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), "Cannot create file \"" + path + "\". No such file or directory");
    }
}

TEST_F(FileStreamTest, AFailingWriterLeavesNoFileBehind) {
    const auto path = PathOf("b.bin");
    EXPECT_THROW(WriteNewFile(path,
                              [](ByteSink& sink) {
                                  sink.Write("partial", 7);
                                  throw Exception("encoder failed");
                              }),
                 Exception);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileStreamTest, AShortWriteIsAStreamWriteErrorAndTheFileIsRemoved) {
    // A file-size limit makes the system take fewer bytes than given, as a full disk does.
    const auto path = PathOf("c.bin");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limited);
    std::string message;
    try {
        WriteNewFile(path, [](ByteSink& sink) {
            std::string big(5000, 'x');
            sink.Write(big.data(), big.size());
        });
    } catch (const EWriteError& e) {
        message = e.Message();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileStreamTest, ANewTemporaryNeverTakesAnExistingNameAndErrorsNameTheShownPath) {
    const auto existing = PathOf("taken.tmp");
    std::ofstream(existing) << "someone's file";
    const auto shown = PathOf("picture.png");
    try {
        FileStream file(existing, FileCreation::NewTemporary, shown);
        FAIL() << "an existing file was taken";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + shown + "\". ", 0), 0u)
            << e.Message();
    }
    EXPECT_EQ(Contents(existing), "someone's file");
}

TEST_F(FileStreamTest, AMoveGivesTheOpenFileItsNameButNeverReplacesOne) {
    const auto temporary = PathOf("a.tmp"), free = PathOf("free.png"), taken = PathOf("taken.png");
    std::ofstream(taken) << "older";
    FileStream file(temporary, FileCreation::NewTemporary);
    file.Write("pic", 3);
    EXPECT_FALSE(file.MoveWithoutReplacing(taken));
    EXPECT_EQ(Contents(taken), "older");
    EXPECT_EQ(file.Path(), temporary);
    ASSERT_TRUE(file.MoveWithoutReplacing(free));
    EXPECT_EQ(file.Path(), free);
    EXPECT_FALSE(fs::exists(temporary));
    file.Write("ture", 4);  // still open after the move
    file.Close();
    EXPECT_EQ(Contents(free), "picture");
}

TEST_F(FileStreamTest, AMoveIntoAMissingFolderNamesBothPathsAndKeepsTheFile) {
    FileStream file(PathOf("b.tmp"), FileCreation::NewTemporary);
    const auto target = PathOf("missing/c.png");
    try {
        file.MoveWithoutReplacing(target);
        FAIL() << "no error";
    } catch (const EFRenameError& e) {
        EXPECT_EQ(e.Message(), "The picture is complete in \"" + PathOf("b.tmp") +
                                   "\" but could not be named \"" + target +
                                   "\". No such file or directory");
    }
    EXPECT_EQ(file.Path(), PathOf("b.tmp"));
    EXPECT_TRUE(fs::exists(PathOf("b.tmp")));
}

TEST_F(FileStreamTest, DiscardRemovesTheFileWhereverItWasMoved) {
    FileStream file(PathOf("d.tmp"), FileCreation::NewTemporary);
    file.Write("x", 1);
    ASSERT_TRUE(file.MoveWithoutReplacing(PathOf("d.png")));
    file.Discard();
    EXPECT_TRUE(fs::is_empty(folder_.PathOf("")));
}

}  // namespace
}  // namespace quirtle
