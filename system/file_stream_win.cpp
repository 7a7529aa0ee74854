#include <windows.h>

#include "system/exception.h"
#include "system/file_stream.h"
#include "system/system_error.h"

namespace quirtle {

struct FileStream::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileStream::FileStream(const std::string& path) : path_(path), handle_(std::make_unique<Handle>()) {
    handle_->file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_->file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        throw EFCreateError("Cannot create file \"" + path + "\". " + SystemErrorText(error));
    }
}

FileStream::~FileStream() { Close(); }

void FileStream::Write(const void* data, size_t count) {
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const DWORD chunk = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(handle_->file, bytes, chunk, &written, nullptr) || written != chunk) {
            throw EWriteError();
        }
        bytes += written;
        count -= written;
    }
}

void FileStream::Close() {
    if (handle_ && handle_->file != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_->file);
        handle_->file = INVALID_HANDLE_VALUE;
    }
}

void RemoveFileQuietly(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace quirtle
