// FileStream on POSIX systems: the host build, where the portable writers are tested.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/exception.h"
#include "system/file_stream.h"

namespace quirtle {

struct FileStream::Handle {
    int fd = -1;
};

FileStream::FileStream(const std::string& path) : path_(path), handle_(std::make_unique<Handle>()) {
    handle_->fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle_->fd < 0) {
        throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(errno));
    }
}

FileStream::~FileStream() { Close(); }

void FileStream::Write(const void* data, size_t count) {
    const auto* bytes = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(handle_->fd, bytes, count);
        if (written <= 0) {
            if (written < 0 && errno == EINTR) continue;
            throw EWriteError();
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

void FileStream::Close() {
    if (handle_ && handle_->fd >= 0) {
        ::close(handle_->fd);
        handle_->fd = -1;
    }
}

void RemoveFileQuietly(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace quirtle
