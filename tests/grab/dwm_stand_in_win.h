#pragma once
// A stand-in for the compositor's DwmGetWindowAttribute. The program finds the function at run
// time (GetProcAddress) and keeps what it found for the rest of the process, so the stand-in
// follows GetProcAddress from before the first test and hands out itself. A window the test has
// given answers gets them, written as the compositor writes them; every other question goes on
// to the system's own function (Wine's knows nothing of frames or cloaking).
#include <windows.h>

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "tests/system/import_hook_win.h"

namespace quirtle::fixture {

// The attributes' numbers, as the compositor's documentation gives them.
constexpr DWORD kExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS: a RECT
constexpr DWORD kCloaked = 14;             // DWMWA_CLOAKED: a DWORD, 0 when shown

// What the compositor says of one window. The value is written whatever the result, so a caller
// that takes a failed answer for a good one is seen.
struct DwmAnswers {
    std::optional<RECT> frame;
    HRESULT frameResult = S_OK;
    std::optional<DWORD> cloaked;
    HRESULT cloakedResult = S_OK;
};

struct DwmQuestion {
    HWND window;
    DWORD attribute;
    DWORD size;
};

class DwmStandIn {
  public:
    DwmStandIn() : lookUp_("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(&LookUp)) {
        original_ = reinterpret_cast<decltype(original_)>(lookUp_.Original());
    }
    DwmStandIn(const DwmStandIn&) = delete;
    DwmStandIn& operator=(const DwmStandIn&) = delete;

    // False when the test program does not import GetProcAddress.
    bool Watching() const { return lookUp_.Watching(); }
    // Whether the program has looked the function up (and so has the stand-in).
    static bool HandedOut() { return handedOut_; }

    static void Answer(HWND window, const DwmAnswers& answers) { answers_[window] = answers; }
    static void Forget(HWND window) { answers_.erase(window); }
    // Every question about a window the test has answers for.
    static std::vector<DwmQuestion>& Questions() { return questions_; }

  private:
    static FARPROC WINAPI LookUp(HMODULE module, LPCSTR name) {
        const FARPROC found = original_(module, name);
        // A name, not an ordinal (those are below 0x10000).
        if (reinterpret_cast<ULONG_PTR>(name) > 0xFFFF &&
            std::strcmp(name, "DwmGetWindowAttribute") == 0) {
            system_ = reinterpret_cast<decltype(system_)>(reinterpret_cast<void*>(found));
            handedOut_ = true;
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&WindowAttribute));
        }
        return found;
    }

    static HRESULT WINAPI WindowAttribute(HWND window, DWORD attribute, PVOID value, DWORD size) {
        const auto answers = answers_.find(window);
        if (answers == answers_.end())
            return system_ ? system_(window, attribute, value, size) : E_NOTIMPL;
        questions_.push_back({window, attribute, size});
        if (attribute == kExtendedFrameBounds && answers->second.frame) {
            if (size != sizeof(RECT))
                return E_INVALIDARG;
            std::memcpy(value, &*answers->second.frame, sizeof(RECT));
            return answers->second.frameResult;
        }
        if (attribute == kCloaked && answers->second.cloaked) {
            if (size != sizeof(DWORD))
                return E_INVALIDARG;
            std::memcpy(value, &*answers->second.cloaked, sizeof(DWORD));
            return answers->second.cloakedResult;
        }
        return system_ ? system_(window, attribute, value, size) : E_NOTIMPL;
    }

    static inline FARPROC(WINAPI* original_)(HMODULE, LPCSTR) = nullptr;
    static inline HRESULT(WINAPI* system_)(HWND, DWORD, PVOID, DWORD) = nullptr;
    static inline bool handedOut_ = false;
    static inline std::map<HWND, DwmAnswers> answers_;
    static inline std::vector<DwmQuestion> questions_;
    ImportHook lookUp_;
};

}  // namespace quirtle::fixture
