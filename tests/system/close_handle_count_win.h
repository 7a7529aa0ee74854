#pragma once
// Counts the program's own CloseHandle calls while it lives, by pointing the executable's import
// of CloseHandle at a counter that passes each call on. Code linked into the test executable
// calls through that import, so every close it makes is seen, also the ones an owner makes.
#include <windows.h>

#include <cstring>
#include <vector>

namespace quirtle::fixture {

class CloseHandleCount {
  public:
    CloseHandleCount() : slots_(FindImports()) {
        calls_ = 0;
        for (void** slot : slots_) {
            real_ = reinterpret_cast<decltype(real_)>(*slot);
            Write(slot, reinterpret_cast<void*>(&Counted));
        }
    }
    ~CloseHandleCount() {
        for (void** slot : slots_)
            Write(slot, reinterpret_cast<void*>(real_));
    }
    CloseHandleCount(const CloseHandleCount&) = delete;
    CloseHandleCount& operator=(const CloseHandleCount&) = delete;

    // False when the executable has no import of CloseHandle to follow.
    bool Watching() const { return !slots_.empty(); }
    int Calls() const { return calls_; }

  private:
    static BOOL WINAPI Counted(HANDLE handle) {
        ++calls_;
        return real_(handle);
    }

    // The import address table entries of kernel32's CloseHandle in the executable.
    static std::vector<void**> FindImports() {
        std::vector<void**> found;
        auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        if (imports.VirtualAddress == 0)
            return found;
        for (auto* module =
                 reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             module->Name != 0; ++module) {
            if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "kernel32.dll") != 0)
                continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "CloseHandle") == 0)
                    found.push_back(reinterpret_cast<void**>(&slots->u1.Function));
            }
        }
        return found;
    }

    static void Write(void** slot, void* target) {
        DWORD previous = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
        *slot = target;
        VirtualProtect(slot, sizeof *slot, previous, &previous);
    }

    static inline BOOL(WINAPI* real_)(HANDLE) = nullptr;
    static inline int calls_ = 0;
    std::vector<void**> slots_;
};

}  // namespace quirtle::fixture
