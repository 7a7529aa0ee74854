#pragma once
// A folder of its own for a host test that writes files, removed with everything in it when the
// test ends.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quirtle::testing {

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix)
        : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string PathOf(const char* name) const { return (dir_ / name).string(); }

    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::string Text(const std::string& path) {
        const auto bytes = Bytes(path);
        return {bytes.begin(), bytes.end()};
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace quirtle::testing
