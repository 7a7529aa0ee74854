#pragma once
// Where the process finds the DLLs it loads by name. A portable tool often lives in a folder
// anyone can write to (Downloads), so a DLL named like a system one placed beside it must never
// be loaded in place of the system's own.
#include <windows.h>

namespace quirtle {

// Limits the search of every later load by name, ours and the system libraries' own, to the
// system folder (SetDefaultDllDirectories, looked up at run time: systems without it still
// start, with the current folder at least taken out of the search).
void RestrictDllSearchToSystemFolder();

// Loads a DLL from the system folder only; nullptr when it is not there.
HMODULE LoadSystemLibrary(const wchar_t* name);

}  // namespace quirtle
