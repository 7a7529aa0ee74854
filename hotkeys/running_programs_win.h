#pragma once
// The image names (executable file names, "OneDrive.exe") of the processes running now.
#include <string>
#include <vector>

namespace quirtle {

// Empty when the system gives no list; it only ever adds a hint, so nothing is reported.
std::vector<std::wstring> RunningImageNames();

}  // namespace quirtle
