#include "save/picture_through_temporary_win.h"

#include <windows.h>

#include "save/picture_file_name.h"
#include "system/file_stream.h"
#include "system/owners_win.h"

namespace quirtle {

namespace {

bool NameTaken(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A temporary name of this process that no file has: one taken can only be the leftover of an
// ended process that had the same id.
std::string FreeTemporaryName(const std::string& folder) {
    static unsigned count = 0;
    std::string name;
    do {
        name = TemporaryPictureName(folder, GetCurrentProcessId(), ++count);
    } while (NameTaken(name));
    return name;
}

}  // namespace

void WritePictureThroughTemporary(const std::string& folder, const std::string& stem,
                                  const std::string& extension, std::string& savedFileName,
                                  const std::function<void(ByteSink&)>& write) {
    int number = FirstFreeNumber(folder, stem, extension, NameTaken);
    savedFileName = NumberedFileName(folder, stem, extension, number);
    FileStream file(FreeTemporaryName(folder), FileCreation::NewTemporary, savedFileName);
    try {
        write(file);
        while (!file.MoveWithoutReplacing(savedFileName))
            savedFileName = NumberedFileName(folder, stem, extension, ++number);
        file.Close();
    } catch (...) {
        file.Discard();
        throw;
    }
}

void RemoveAbandonedTemporaries(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const unique_find search(FindFirstFileA((folder + kTemporaryPicturePattern).c_str(), &found));
    if (!search)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        // A writer holds its temporary open and shares only the right to move or delete it, so
        // an open that shares nothing fails on it; one that succeeds removes the file when it
        // closes.
        const std::string path = folder + found.cFileName;
        const unique_file abandoned(CreateFileA(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                                FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    } while (FindNextFileA(search.get(), &found));
}

}  // namespace quirtle
