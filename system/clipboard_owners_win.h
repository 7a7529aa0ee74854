#pragma once
// The clipboard and the movable memory it takes: each held for as long as its owner lives.
#include <windows.h>

#include <cstdint>

#include "system/owners_win.h"

namespace quirtle {

// Locks movable memory for writing; unlocks when it goes.
class GlobalLock {
  public:
    explicit GlobalLock(HGLOBAL memory)
        : memory_(memory), bytes_(static_cast<uint8_t*>(::GlobalLock(memory))) {}
    ~GlobalLock() {
        if (bytes_)
            GlobalUnlock(memory_);
    }
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;
    uint8_t* bytes() const { return bytes_; }

  private:
    HGLOBAL memory_;
    uint8_t* bytes_;
};

// The clipboard, open until this goes. Another program may hold it for a moment: opening is
// tried again for up to patienceMs (0: once).
class OpenedClipboard {
  public:
    OpenedClipboard(HWND owner, ULONGLONG patienceMs) {
        constexpr DWORD kRetryMs = 20;
        const ULONGLONG start = GetTickCount64();
        while (!(open_ = OpenClipboard(owner) != FALSE) && GetTickCount64() - start < patienceMs)
            Sleep(kRetryMs);
    }
    ~OpenedClipboard() {
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool Open() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace quirtle
