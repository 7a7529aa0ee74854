#pragma once
// A new file to write a picture into, created for reading and writing. Paths are ANSI text.
#include <functional>
#include <memory>
#include <string>

#include "system/byte_sink.h"

namespace quirtle {

enum class FileCreation {
    // Replaces and empties any file of that name; nobody else may open it while it is open.
    ReplaceExisting,
    // Fails when the name exists. Hidden while it is written; nobody else may open it while it
    // is open.
    NewTemporary,
};

class FileStream : public ByteSink {
  public:
    // Raises EFCreateError "Cannot create file "<shownPath>". <system text>" when creation fails;
    // shownPath is the path itself unless given.
    explicit FileStream(const std::string& path,
                        FileCreation creation = FileCreation::ReplaceExisting,
                        const std::string& shownPath = {});
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Raises EWriteError ("Stream write error") when the system takes fewer bytes than given.
    void Write(const void* data, size_t count) override;
    // Gives a complete temporary the attributes of an ordinary file of its folder: it is no
    // longer hidden (nor system); what it took from the folder (compressed, not indexed) stays.
    // Raises EWriteError when the system refuses.
    void ClearHidden();
    // Gives the file, open or closed, another name in the same folder, never replacing a file
    // there: false when the name is taken. A lock that passes (another program holding the file
    // for a moment) is waited out for about a second. Raises EFRenameError naming both paths
    // for any other failure; the file then keeps its path.
    bool MoveWithoutReplacing(const std::string& newPath);
    // Raises EWriteError when the system reports that the file could not be closed in full.
    void Close();
    // After a failure: closes the file without a word and removes it from its current path.
    void Discard() noexcept;
    // The file's current path (its new one after a move).
    const std::string& Path() const { return path_; }

  private:
    struct Handle;
    void CloseQuietly() noexcept;
    std::string path_;
    std::unique_ptr<Handle> handle_;
};

// Removes a file, ignoring failure (used to take back a partly written file).
void RemoveFileQuietly(const std::string& path);

// Creates the file, then runs the writer on it. If anything fails after the file was created,
// the file is closed and removed, so no truncated picture is left behind; the error passes on.
void WriteNewFile(const std::string& path, const std::function<void(ByteSink&)>& write);

}  // namespace quirtle
