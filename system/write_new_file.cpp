#include "system/file_stream.h"

namespace quirtle {

void WriteNewFile(const std::string& path, const std::function<void(ByteSink&)>& write) {
    FileStream file(path);
    try {
        write(file);
        file.Close();
    } catch (...) {
        file.Discard();
        throw;
    }
}

}  // namespace quirtle
