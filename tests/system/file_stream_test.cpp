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
        return testing::ScratchFolder::Text(path);
    }
    testing::ScratchFolder folder_{"quirtle_fs_"};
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

}  // namespace
}  // namespace quirtle
