#include <windows.h>

#include "system/exception.h"
#include "system/file_stream.h"
#include "system/system_error.h"

namespace quirtle {

namespace {

[[noreturn]] void ThrowCreateError(const std::string& shownPath, DWORD error) {
    throw EFCreateError("Cannot create file \"" + shownPath + "\". " + SystemErrorText(error));
}

}  // namespace

struct FileStream::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
};

FileStream::FileStream(const std::string& path, FileCreation creation, const std::string& shownPath)
    : path_(path), handle_(std::make_unique<Handle>()) {
    const bool temporary = creation == FileCreation::NewTemporary;
    // A temporary is opened with the right to move it, and shares nothing but that right: the
    // move by name while the handle is held needs it, and a reader or a cleaner of another
    // process cannot open it meanwhile.
    const DWORD access = GENERIC_READ | GENERIC_WRITE | (temporary ? DELETE : 0);
    const DWORD share = temporary ? FILE_SHARE_DELETE : 0;
    handle_->file =
        CreateFileA(path.c_str(), access, share, nullptr, temporary ? CREATE_NEW : CREATE_ALWAYS,
                    temporary ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_->file == INVALID_HANDLE_VALUE)
        ThrowCreateError(shownPath.empty() ? path : shownPath, GetLastError());
}

FileStream::~FileStream() {
    CloseQuietly();
}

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

bool FileStream::MoveWithoutReplacing(const std::string& newPath) {
    if (MoveFileExA(path_.c_str(), newPath.c_str(), 0)) {
        path_ = newPath;
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    ThrowCreateError(newPath, error);
}

void FileStream::Close() {
    if (handle_->file == INVALID_HANDLE_VALUE)
        return;
    const HANDLE file = handle_->file;
    handle_->file = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file))
        throw EWriteError();
}

void FileStream::CloseQuietly() noexcept {
    if (handle_ && handle_->file != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_->file);
        handle_->file = INVALID_HANDLE_VALUE;
    }
}

void FileStream::Discard() noexcept {
    CloseQuietly();
    RemoveFileQuietly(path_);
}

void RemoveFileQuietly(const std::string& path) {
    DeleteFileA(path.c_str());
}

}  // namespace quirtle
