#pragma once
// A new file to write a picture into: created for reading and writing, with no sharing,
// replacing and emptying any file of that name. Paths are ANSI text.
#include <functional>
#include <memory>
#include <string>

#include "system/byte_sink.h"

namespace quirtle {

class FileStream : public ByteSink {
public:
    // Raises EFCreateError "Cannot create file "<path>". <system text>" when creation fails.
    explicit FileStream(const std::string& path);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Raises EWriteError ("Stream write error") when the system takes fewer bytes than given.
    void Write(const void* data, size_t count) override;
    void Close();
    const std::string& Path() const { return path_; }

private:
    struct Handle;
    std::string path_;
    std::unique_ptr<Handle> handle_;
};

// Removes a file, ignoring failure (used to take back a partly written file).
void RemoveFileQuietly(const std::string& path);

// Creates the file, then runs the writer on it. If anything fails after the file was created,
// the file is closed and removed, so no truncated picture is left behind; the error passes on.
void WriteNewFile(const std::string& path, const std::function<void(ByteSink&)>& write);

}  // namespace quirtle
