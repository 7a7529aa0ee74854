#pragma once
// Shows a file in the system's file manager: its folder opened with the file selected.
#include <string>

namespace quirtle {

enum class ShownInFolder {
    selected,     // the folder, with the file selected
    folderAlone,  // the file is gone (or the shell cannot select it): the folder alone
    folderGone,   // neither is there: nothing was opened
};

// path: the file's full path (ANSI, as saved). The calling thread has COM (the shell's call
// needs it).
ShownInFolder ShowInFolder(const std::string& path);

}  // namespace quirtle
