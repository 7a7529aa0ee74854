#pragma once
// The copy of a saved capture on the clipboard: CF_DIB with the picture's 24-bit pixels and,
// for a PNG file, the registered format "PNG" with the file's bytes.
#include <windows.h>

#include <string>

#include "pixels/bitmap_win.h"
#include "system/owners_win.h"

namespace quirtle {

// How a copy ended; the picture's file is saved either way.
enum class ClipboardResult {
    copied,    // on the clipboard (or nothing to copy)
    busy,      // another program held the clipboard
    noMemory,  // the memory for the copy could not be had
};

class ClipboardCopy {
  public:
    // Nothing to copy: Put succeeds without touching the clipboard.
    ClipboardCopy() = default;
    // Takes the picture's pixels now, before saving hands them over to a writer. A picture
    // without pixels gives nothing to copy. When the memory cannot be had, Put says so.
    explicit ClipboardCopy(const TBitmap& picture);

    // Puts the pixels (and, when pngFile is not empty, that file's bytes) on the clipboard, owned
    // by the window. Another program may hold the clipboard for a moment: when patient, opening
    // it is tried for about half a second, else once. The memory goes either way.
    ClipboardResult Put(HWND owner, const std::string& pngFile, bool patient = true);

  private:
    unique_hglobal dib_;
    bool failed_ = false;
};

}  // namespace quirtle
