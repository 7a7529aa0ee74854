#pragma once
// Device-independent bitmaps whose bits the program reads and writes itself, and memory DCs that
// hold a bitmap selected for drawing into it or copying from it.
#include <windows.h>

#include <cstdint>
#include <utility>

#include "system/owners_win.h"

namespace quirtle {

enum class RowOrder { bottomUp, topDown };

// A DIB section and its bits, rows padded to 4 bytes.
struct DibSection {
    unique_hbitmap bitmap;  // none when the system had no memory for it
    uint8_t* bits = nullptr;
    int64_t stride = 0;
};

// A new section without a colour table (16, 24 or 32 bits a pixel).
DibSection MakeDibSection(int32_t width, int32_t height, int bitsPerPixel, RowOrder order);

// A memory DC compatible with the screen with a bitmap selected. The DC's own bitmap goes back in
// before the DC goes, so the selected one is free again from then on.
class BitmapDc {
  public:
    BitmapDc() = default;
    explicit BitmapDc(HBITMAP bitmap);
    ~BitmapDc();
    BitmapDc(BitmapDc&& other) noexcept;
    BitmapDc& operator=(BitmapDc&& other) noexcept;

    HDC get() const { return dc_.get(); }
    // The DC was made and holds the bitmap. When not, the last error is the failed call's.
    bool Ready() const { return previous_ != nullptr; }

  private:
    void Restore();
    unique_memory_dc dc_;
    HGDIOBJ previous_ = nullptr;
};

// A DIB section kept selected in a DC of its own, for GDI drawing and direct writes alike. The DC
// always goes first, giving the section back: the system does not delete a selected bitmap.
struct SelectedDibSection {
    SelectedDibSection() = default;
    SelectedDibSection(SelectedDibSection&&) noexcept = default;
    SelectedDibSection& operator=(SelectedDibSection&& other) noexcept {
        dc = std::move(other.dc);
        section = std::move(other.section);
        return *this;
    }
    explicit operator bool() const { return section.bitmap && dc.Ready(); }

    DibSection section;
    BitmapDc dc;  // declared last: destroyed first
};

// Both, or none when the memory for either cannot be had.
SelectedDibSection MakeSelectedDibSection(int32_t width, int32_t height, int bitsPerPixel,
                                          RowOrder order);

}  // namespace quirtle
