#include "save/picture_through_temporary_win.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

constexpr DWORD kNotAPlainFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// A writer makes its temporary hidden and shows it only once the picture is complete: a
// temporary that is not hidden holds a whole picture that could not be named, and stays.
bool StillBeingWritten(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

// Whether an open file is the one of that name in the folder searched: a link the system does
// not show as one (a Unix symbolic link under a compatibility layer) is opened as what it points
// to, whose final path ends in another name.
bool OpenedByItsOwnName(HANDLE file, const char* name) {
    char path[MAX_PATH * 2];
    const DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= sizeof path)
        return false;
    const char* last = std::strrchr(path, '\\');
    return last && lstrcmpiA(last + 1, name) == 0;
}

// Removes the file when nobody holds it open and it is still a plain file of that name once
// opened: a name found by the search may have been given to a folder or a link meanwhile.
void RemoveIfAbandoned(const std::string& path, const char* name) {
    // An open that shares nothing fails on a file that any process holds open; the reparse
    // flag opens a link itself, never what it points to.
    const unique_file file(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return;
    FILE_BASIC_INFO info = {};
    if (!GetFileInformationByHandleEx(file.get(), FileBasicInfo, &info, sizeof info) ||
        (info.FileAttributes & kNotAPlainFile) || !StillBeingWritten(info.FileAttributes) ||
        !OpenedByItsOwnName(file.get(), name))
        return;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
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
        file.ClearHidden();
        // Closed before it takes its name, so that a program that opens the picture the moment
        // its name appears is not refused by the writer's own handle.
        file.Close();
    } catch (...) {
        file.Discard();
        throw;
    }
    // From here the picture is complete and an ordinary file: a failure to name it keeps it
    // where it is, and the error says where; it is never removed (nor later, as an abandoned
    // temporary: those are hidden).
    while (!file.MoveWithoutReplacing(savedFileName))
        savedFileName = NumberedFileName(folder, stem, extension, ++number);
}

void RemoveAbandonedTemporaries(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const unique_find search(FindFirstFileA((folder + kTemporaryPicturePattern).c_str(), &found));
    if (!search)
        return;
    do {
        if (!(found.dwFileAttributes & kNotAPlainFile) &&
            StillBeingWritten(found.dwFileAttributes) && IsTemporaryPictureName(found.cFileName))
            RemoveIfAbandoned(folder + found.cFileName, found.cFileName);
    } while (FindNextFileA(search.get(), &found));
}

void RemoveAbandonedTemporariesOnce(const std::string& folder) {
    // The folder as the settings give it: the same folder written another way is looked at
    // once more, which costs one search and removes nothing that is not abandoned. A run sees
    // a handful of folders: a list is enough.
    static std::vector<std::string> cleaned;
    if (std::find(cleaned.begin(), cleaned.end(), folder) != cleaned.end())
        return;
    cleaned.push_back(folder);
    RemoveAbandonedTemporaries(folder);
}

}  // namespace quirtle
