#include "overlay/bitmap_brightness_win.h"

#include "overlay/brightness.h"

namespace quirtle {

bool ChangeBitmapBrightness(TBitmap& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t delta) noexcept {
    try {
        bitmap.ConvertTo24Bit();
        if (x1 == x2 || y1 == y2)
            return true;  // nothing to change: the pixels need not become the picture's own
        return ChangeBrightness(bitmap.MutableRows(), x1, y1, x2, y2, delta);
    } catch (...) {
        return false;
    }
}

}  // namespace quirtle
