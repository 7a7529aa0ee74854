#pragma once
// Watches the program's own calls of a system function while it lives, by pointing the
// executable's import of that function at a stand-in that passes each call on. Code linked into
// the test executable calls through that import, owners included, so every call it makes is seen.
#include <windows.h>

#include <cstring>
#include <vector>

namespace quirtle::fixture {

class ImportHook {
  public:
    ImportHook(const char* module, const char* function, void* standIn)
        : slots_(FindImports(module, function)) {
        for (void** slot : slots_) {
            original_ = *slot;
            Write(slot, standIn);
        }
    }
    ~ImportHook() {
        for (void** slot : slots_)
            Write(slot, original_);
    }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    // False when the executable has no import of the function to follow.
    bool Watching() const { return !slots_.empty(); }
    // The system's own function, for the stand-in to pass the call on.
    void* Original() const { return original_; }

  private:
    // The import address table entries of the module's function in the executable.
    static std::vector<void**> FindImports(const char* moduleName, const char* function) {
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
            if (_stricmp(reinterpret_cast<const char*>(base + module->Name), moduleName) != 0)
                continue;
            auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                const auto* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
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

    std::vector<void**> slots_;
    void* original_ = nullptr;
};

// Counts the program's CloseHandle calls while it lives.
class CloseHandleCount {
  public:
    CloseHandleCount() : hook_("kernel32.dll", "CloseHandle", reinterpret_cast<void*>(&Counted)) {
        calls_ = 0;
        original_ = reinterpret_cast<decltype(original_)>(hook_.Original());
    }
    bool Watching() const { return hook_.Watching(); }
    int Calls() const { return calls_; }

  private:
    static BOOL WINAPI Counted(HANDLE handle) {
        ++calls_;
        return original_(handle);
    }
    static inline BOOL(WINAPI* original_)(HANDLE) = nullptr;
    static inline int calls_ = 0;
    ImportHook hook_;
};

}  // namespace quirtle::fixture
