#pragma once
// A small icon that shows a number: the seconds a capture still waits, in the notification area.
#include <windows.h>

#include "system/owners_win.h"

namespace quirtle {

// An opaque square icon of side `size` pixels with the number (0 to 99) in bold white figures
// on blue, as large as two figures fit; none when the system cannot make it.
unique_hicon NumberIcon(int number, int size);

}  // namespace quirtle
