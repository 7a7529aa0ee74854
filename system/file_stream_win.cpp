#include <windows.h>

#include "system/exception.h"
#include "system/file_stream.h"
#include "system/owners_win.h"
#include "system/system_error.h"

namespace quirtle {

namespace {

[[noreturn]] void ThrowCreateError(const std::string& shownPath, DWORD error) {
    throw EFCreateError("Cannot create file \"" + shownPath + "\". " + SystemErrorText(error));
}

}  // namespace

struct FileStream::Handle {
    unique_file file;
};

FileStream::FileStream(const std::string& path, FileCreation creation, const std::string& shownPath)
    : path_(path), handle_(std::make_unique<Handle>()) {
    const bool temporary = creation == FileCreation::NewTemporary;
    // Neither kind shares anything: no reader sees a temporary half-written, and a cleaner's
    // open, which shares nothing either, fails on one that is being written.
    handle_->file.reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    temporary ? CREATE_NEW : CREATE_ALWAYS,
                                    temporary ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    if (!handle_->file)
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
        if (!WriteFile(handle_->file.get(), bytes, chunk, &written, nullptr) || written != chunk) {
            throw EWriteError();
        }
        bytes += written;
        count -= written;
    }
}

void FileStream::ClearHidden() {
    FILE_BASIC_INFO info = {};
    if (!GetFileInformationByHandleEx(handle_->file.get(), FileBasicInfo, &info, sizeof info))
        throw EWriteError();
    // Only the attributes a program may set are given back; zero times leave the times alone.
    constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;
    FILE_BASIC_INFO change = {};
    change.FileAttributes = info.FileAttributes & kSettable;
    if (change.FileAttributes == 0)
        change.FileAttributes = FILE_ATTRIBUTE_NORMAL;  // zero would mean "leave them as they are"
    if (!SetFileInformationByHandle(handle_->file.get(), FileBasicInfo, &change, sizeof change))
        throw EWriteError();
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
    if (!handle_->file)
        return;
    // Taken from the owner first: a file that failed to close is not closed again.
    if (!CloseHandle(handle_->file.release()))
        throw EWriteError();
}

void FileStream::CloseQuietly() noexcept {
    if (handle_)
        handle_->file.reset();
}

void FileStream::Discard() noexcept {
    CloseQuietly();
    RemoveFileQuietly(path_);
}

void RemoveFileQuietly(const std::string& path) {
    DeleteFileA(path.c_str());
}

}  // namespace quirtle
