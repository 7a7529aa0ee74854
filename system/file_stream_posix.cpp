// FileStream on POSIX systems: the host build, where the portable writers are tested.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/exception.h"
#include "system/file_stream.h"

namespace quirtle {

namespace {

[[noreturn]] void ThrowCreateError(const std::string& shownPath, int error) {
    throw EFCreateError("Cannot create file \"" + shownPath + "\". " + std::strerror(error));
}

}  // namespace

struct FileStream::Handle {
    int fd = -1;
};

FileStream::FileStream(const std::string& path, FileCreation creation, const std::string& shownPath)
    : path_(path), handle_(std::make_unique<Handle>()) {
    const int how = creation == FileCreation::NewTemporary ? O_EXCL : O_TRUNC;
    handle_->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | how, 0666);
    if (handle_->fd < 0)
        ThrowCreateError(shownPath.empty() ? path : shownPath, errno);
}

FileStream::~FileStream() {
    CloseQuietly();
}

void FileStream::Write(const void* data, size_t count) {
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(handle_->fd, bytes, count);
        if (written <= 0) {
            if (written < 0 && errno == EINTR)
                continue;
            throw EWriteError();
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

void FileStream::ClearHidden() {
    // Nothing to do: a POSIX file has no hidden attribute.
}

bool FileStream::MoveWithoutReplacing(const std::string& newPath) {
    // A second link fails when the name exists; the temporary name is then let go.
    if (::link(path_.c_str(), newPath.c_str()) != 0) {
        if (errno == EEXIST)
            return false;
        throw EFRenameError("The picture is complete in \"" + path_ +
                            "\" but could not be named \"" + newPath + "\". " +
                            std::strerror(errno));
    }
    ::unlink(path_.c_str());
    path_ = newPath;
    return true;
}

void FileStream::Close() {
    if (handle_->fd < 0)
        return;
    const int fd = handle_->fd;
    handle_->fd = -1;
    if (::close(fd) != 0)
        throw EWriteError();
}

void FileStream::CloseQuietly() noexcept {
    if (handle_ && handle_->fd >= 0) {
        ::close(handle_->fd);
        handle_->fd = -1;
    }
}

void FileStream::Discard() noexcept {
    CloseQuietly();
    RemoveFileQuietly(path_);
}

void RemoveFileQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

}  // namespace quirtle
