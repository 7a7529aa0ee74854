#pragma once
// Opening an existing file to read it whole.
#include <string>

#include "system/owners_win.h"

namespace quirtle {

// The file opened for reading, shared with other readers. An empty owner when it cannot be
// opened (GetLastError says why): CreateFile's failure value is never taken for a handle.
unique_file OpenFileToRead(const std::string& path);

}  // namespace quirtle
