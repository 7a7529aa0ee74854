#include "grab/window_subject_win.h"

#include <string>
#include <vector>

#include "system/owners_win.h"
#include "text/wide_text_win.h"

namespace quirtle {

namespace {

// Characters the code page cannot hold become what characters a name cannot hold become.
constexpr char kReplacement = '_';

std::wstring TitleOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1);
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return std::wstring(text.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

// The program file's name without folder and extension: "notepad" for C:\Windows\notepad.exe.
std::wstring ProgramOf(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process)
        return {};
    std::vector<wchar_t> path(32768);
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process.get(), 0, path.data(), &size))
        return {};
    std::wstring name(path.data(), size);
    const size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    return name;
}

}  // namespace

PictureSubject WindowSubject(HWND window, const wchar_t* kind) {
    PictureSubject subject = NoWindowSubject(kind);
    if (!window || !IsWindow(window))
        return subject;
    subject.title = WideToAnsiReplacing(TitleOf(window), kReplacement);
    subject.program = WideToAnsiReplacing(ProgramOf(window), kReplacement);
    return subject;
}

PictureSubject NoWindowSubject(const wchar_t* kind) {
    PictureSubject subject;
    subject.kind = WideToAnsiReplacing(kind, kReplacement);
    return subject;
}

}  // namespace quirtle
