#include "system/file_open_win.h"

namespace quirtle {

unique_file OpenFileToRead(const std::string& path) {
    return unique_file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace quirtle
