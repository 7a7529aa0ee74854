#include "hotkeys/running_programs_win.h"

#include <windows.h>

#include <tlhelp32.h>

#include "system/owners_win.h"

namespace quirtle {

std::vector<std::wstring> RunningImageNames() {
    std::vector<std::wstring> names;
    const unique_process_snapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return names;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry))
        names.emplace_back(entry.szExeFile);
    return names;
}

}  // namespace quirtle
