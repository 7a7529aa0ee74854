#include <windows.h>

#include "system/exception.h"
#include "system/file_stream.h"
#include "system/owners_win.h"
#include "system/system_error.h"

namespace quirtle {

namespace {

// How long a move waits for another program to let go of the file, and between its tries.
constexpr ULONGLONG kPassingLockMs = 1000;
constexpr DWORD kRetryPauseMs = 10;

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
    // A virus scanner, indexer or sync client that opens the closed file without letting others
    // delete it makes the move fail for that moment: with a sharing violation, or access denied
    // while the file is being deleted or its handle closed. Such locks pass within milliseconds.
    const ULONGLONG giveUp = GetTickCount64() + kPassingLockMs;
    for (;;) {
        if (MoveFileExA(path_.c_str(), newPath.c_str(), 0)) {
            path_ = newPath;
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            return false;
        const bool passing = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!passing || GetTickCount64() >= giveUp) {
            throw EFRenameError("The picture is complete in \"" + path_ +
                                "\" but could not be named \"" + newPath + "\". " +
                                SystemErrorText(error));
        }
        Sleep(kRetryPauseMs);
    }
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
