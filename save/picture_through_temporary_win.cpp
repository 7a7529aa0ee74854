#include "save/picture_through_temporary_win.h"

#include <windows.h>

#include <set>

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

// The full path the system gives an open file or folder, whatever way it was named; empty when
// it cannot tell.
std::string FinalPath(HANDLE handle) {
    char path[MAX_PATH * 2];
    const DWORD length = GetFinalPathNameByHandleA(handle, path, sizeof path, FILE_NAME_NORMALIZED);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

std::string FinalPathOfFolder(const std::string& folder) {
    const unique_file handle(CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
    return handle ? FinalPath(handle.get()) : std::string();
}

bool SamePath(const std::string& a, const std::string& b) {
    return !a.empty() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                          b.c_str(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Removes the file when nobody holds it open and it is still a plain file of that folder once
// opened: a name found by the search may have been given to a folder or a link meanwhile.
void RemoveIfAbandoned(const std::string& folderFinalPath, const std::string& path,
                       const std::string& name) {
    // An open that shares nothing fails on a file that any process holds open; the reparse
    // flag opens a link itself, never what it points to.
    const unique_file file(CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return;
    FILE_BASIC_INFO info = {};
    if (!GetFileInformationByHandleEx(file.get(), FileBasicInfo, &info, sizeof info) ||
        (info.FileAttributes & kNotAPlainFile))
        return;
    // A link the system does not show as one (a Unix symbolic link under a compatibility
    // layer) is opened as what it points to, elsewhere: that is never removed.
    if (!SamePath(FinalPath(file.get()), folderFinalPath + "\\" + name))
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
        while (!file.MoveWithoutReplacing(savedFileName))
            savedFileName = NumberedFileName(folder, stem, extension, ++number);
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
    std::string folderFinalPath = FinalPathOfFolder(folder);
    if (!folderFinalPath.empty() && folderFinalPath.back() == '\\')
        folderFinalPath.pop_back();  // a drive's root
    do {
        if (!(found.dwFileAttributes & kNotAPlainFile) && IsTemporaryPictureName(found.cFileName))
            RemoveIfAbandoned(folderFinalPath, folder + found.cFileName, found.cFileName);
    } while (FindNextFileA(search.get(), &found));
}

void RemoveAbandonedTemporariesOnce(const std::string& folder) {
    // The folder as the settings give it: the same folder written another way is looked at
    // once more, which costs one search and removes nothing that is not abandoned.
    static std::set<std::string> cleaned;
    if (cleaned.insert(folder).second)
        RemoveAbandonedTemporaries(folder);
}

}  // namespace quirtle
