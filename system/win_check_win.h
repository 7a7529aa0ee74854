#pragma once
// One-line checks for Win32 calls: a failed call becomes a quirtle::Exception that names the
// call and carries the system's text for the last error, so a failure is reported instead of
// turning into a wrong (black, white or missing) result.
//   HDC dc = ThrowLastErrorIfNull(CreateCompatibleDC(nullptr), "CreateCompatibleDC");
//   ThrowLastErrorIfFalse(BitBlt(...), "BitBlt");
//   ThrowLastErrorIf(lines == 0, "GetDIBits");
#include <windows.h>

namespace quirtle {

// Raises for the call named `what` with the given error code ("<what> failed. <system text>").
[[noreturn]] void ThrowWin32Error(const char* what, DWORD code);

// Raises with GetLastError's code; a call that failed without setting one still raises.
[[noreturn]] void ThrowLastError(const char* what);

inline void ThrowLastErrorIf(bool failed, const char* what) {
    if (failed)
        ThrowLastError(what);
}

inline void ThrowLastErrorIfFalse(BOOL result, const char* what) {
    if (!result)
        ThrowLastError(what);
}

// For calls that return a handle or pointer, null on failure; gives the value back.
template <typename T>
T ThrowLastErrorIfNull(T value, const char* what) {
    if (!value)
        ThrowLastError(what);
    return value;
}

// SelectObject reports failure as null or HGDI_ERROR.
inline HGDIOBJ ThrowIfSelectFailed(HGDIOBJ previous, const char* what) {
    if (!previous || previous == HGDI_ERROR)
        ThrowLastError(what);
    return previous;
}

}  // namespace quirtle
