#pragma once
// A Quirtle.ini beside the test program, which is the executable whose settings are read.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace quirtle {

// The folder the build put the test program in, as Windows names it, fixed when the tests are
// built (QUIRTLE_TEST_PROGRAM_FOLDER, with forward slashes and a final one).
inline std::string TestProgramFolder() {
    std::string folder = QUIRTLE_TEST_PROGRAM_FOLDER;
    for (char& c : folder) {
        if (c == '/')
            c = '\\';
    }
    return folder;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes the settings file before and after each test, so no test sees another's file.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }

    void StoreFile(const std::string& bytes) { WriteBytes(path_, bytes); }
    std::string Contents() const { return ReadBytes(path_); }
    const std::string& Path() const { return path_; }
    const std::string& Folder() const { return folder_; }

  private:
    void Remove() {
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path_.c_str());
        ASSERT_FALSE(FileExists(path_));
    }

    std::string folder_ = TestProgramFolder();
    std::string path_ = folder_ + "Quirtle.ini";
};

}  // namespace quirtle
