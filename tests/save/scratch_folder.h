#pragma once
// A private folder for files written by a test, removed with everything in it afterwards.
#include <filesystem>
#include <random>
#include <string>

namespace quirtle::fixture {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                (name + "_" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string PathOf(const std::string& file) const { return (path_ / file).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace quirtle::fixture
