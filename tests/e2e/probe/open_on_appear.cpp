// The probe's folder watcher: a program that opens each new picture the moment its name appears,
// as upload scripts and viewers that follow a folder do, with the sharing such programs ask for
// (others may read, nobody may write or delete meanwhile).
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool IsPictureName(const std::wstring& name) {
    return name.rfind(L"Quirtle_", 0) == 0;
}

// How long such a program keeps trying a file that is in use before it reports a failure.
constexpr DWORD kPatienceMs = 5000;

// Opens the picture at once and copies what it reads into the copies folder; one JSON line.
// The rename that gives a file its name holds it, with delete access, until the rename is done,
// and the name can be seen before then: a reader that allows no deleting meets a sharing
// violation for that instant and, as viewers and sync clients do, tries again. Any other error
// is reported at once. The line tells how long the reader waited and how often it tried.
void OpenAndCopy(const std::wstring& folder, const std::wstring& copies, const std::wstring& name) {
    const std::wstring path = folder + L"\\" + name;
    const std::string shown(name.begin(), name.end());  // picture names are ASCII
    LARGE_INTEGER frequency, begin, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&begin);
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    int attempts = 0;
    double waitedMs = 0;
    for (;;) {
        ++attempts;
        file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
        error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        QueryPerformanceCounter(&now);
        waitedMs = 1000.0 * static_cast<double>(now.QuadPart - begin.QuadPart) /
                   static_cast<double>(frequency.QuadPart);
        if (file != INVALID_HANDLE_VALUE || error != ERROR_SHARING_VIOLATION ||
            waitedMs > kPatienceMs)
            break;
        Sleep(1);
    }
    if (file == INVALID_HANDLE_VALUE) {
        std::printf(
            "{\"name\":\"%s\",\"opened\":false,\"error\":%lu,\"attempts\":%d,"
            "\"waited_ms\":%.1f}\n",
            shown.c_str(), error, attempts, waitedMs);
        std::fflush(stdout);
        return;
    }
    std::vector<char> bytes;
    char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    CloseHandle(file);
    const HANDLE copy = CreateFileW((copies + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (copy != INVALID_HANDLE_VALUE) {
        WriteFile(copy, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(copy);
    }
    std::printf(
        "{\"name\":\"%s\",\"opened\":true,\"size\":%zu,\"attempts\":%d,"
        "\"waited_ms\":%.1f}\n",
        shown.c_str(), bytes.size(), attempts, waitedMs);
    std::fflush(stdout);
}

}  // namespace

// open-on-appear <folder> <copies folder> <count>: prints {"watching":true}, then a line per
// picture name that appears (added or renamed to), until count were seen, and one for each change
// to a picture after its name appeared.
int OpenOnAppear(const char* folderArgument, const char* copiesArgument, int count) {
    const std::string folderText = folderArgument, copiesText = copiesArgument;
    const std::wstring folder(folderText.begin(), folderText.end());
    const std::wstring copies(copiesText.begin(), copiesText.end());
    const HANDLE directory = CreateFileW(
        folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    std::printf("{\"watching\":%s}\n", directory != INVALID_HANDLE_VALUE ? "true" : "false");
    std::fflush(stdout);
    if (directory == INVALID_HANDLE_VALUE)
        return 1;
    alignas(DWORD) char changes[1 << 16];
    int seen = 0;
    while (seen < count) {
        DWORD size = 0;
        if (!ReadDirectoryChangesW(directory, changes, sizeof changes, FALSE,
                                   FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                       FILE_NOTIFY_CHANGE_LAST_WRITE,
                                   &size, nullptr, nullptr))
            break;
        for (DWORD offset = 0; size > 0;) {
            const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(changes + offset);
            const std::wstring name(change->FileName, change->FileNameLength / sizeof(wchar_t));
            if (!IsPictureName(name)) {
                // not a picture's name: a temporary being written
            } else if (change->Action == FILE_ACTION_ADDED ||
                       change->Action == FILE_ACTION_RENAMED_NEW_NAME) {
                OpenAndCopy(folder, copies, name);
                ++seen;
            } else if (change->Action == FILE_ACTION_MODIFIED) {
                // A picture is complete when it takes its name: nothing may change it after.
                const std::string shown(name.begin(), name.end());
                std::printf("{\"name\":\"%s\",\"changed\":true}\n", shown.c_str());
                std::fflush(stdout);
            }
            if (!change->NextEntryOffset)
                break;
            offset += change->NextEntryOffset;
        }
    }
    CloseHandle(directory);
    return 0;
}
