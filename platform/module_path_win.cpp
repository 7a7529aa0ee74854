#include <windows.h>

#include "platform/exception.h"
#include "platform/module_path.h"
#include "platform/system_error.h"

namespace quirtle {

std::string ExecutablePath() {
    DWORD error = 0;
    std::string path = ReadWholeText([&error](char* buffer, uint32_t size) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer, size);
        error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        return static_cast<uint32_t>(length);
    });
    if (path.empty()) {
        throw Exception("Cannot find the program's own path. " + SystemErrorText(error));
    }
    return path;
}

std::string ExecutableFolder() {
    return ExtractFilePath(ExecutablePath(), IsSystemLeadByte);
}

}  // namespace quirtle
