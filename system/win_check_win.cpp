#include "system/win_check_win.h"

#include <string>

#include "system/exception.h"
#include "system/system_error.h"

namespace quirtle {

void ThrowWin32Error(const char* what, DWORD code) {
    std::string message = std::string(what) + " failed";
    const std::string systemText = code ? SystemErrorText(code) : std::string();
    if (!systemText.empty())
        message += ". " + systemText;
    throw Exception(message);
}

void ThrowLastError(const char* what) {
    ThrowWin32Error(what, GetLastError());
}

}  // namespace quirtle
