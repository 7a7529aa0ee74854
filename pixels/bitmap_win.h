#pragma once
// TBitmap: a picture held by the system. A sized bitmap is compatible with the screen (the
// display's own depth) and white; after ConvertTo24Bit it is a 24-bit device-independent
// section whose rows can be changed in place. Copies share their pixels until one of them is
// changed; changing a copy never changes the picture it came from.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "system/owners_win.h"
#include "pixels/pixel_rows.h"
#include "pixels/pixel_view.h"

namespace quirtle {

class TBitmap {
  public:
    TBitmap() = default;
    TBitmap(const TBitmap&) = default;  // shares the pixels
    TBitmap& operator=(const TBitmap&) = default;
    TBitmap(TBitmap&&) noexcept = default;
    TBitmap& operator=(TBitmap&&) noexcept = default;

    // A new white picture of this size in the display's format; 0 in either side gives a
    // picture without pixels. A picture the system has no memory for raises "not enough memory
    // for a picture of <width>×<height>" (here and wherever a picture gets new pixels).
    void SetSize(int32_t width, int32_t height);
    // A new picture of this size in the display's format whose pixels are all left to the
    // caller to set (by copies and fills): none is made white first.
    static TBitmap Unfilled(int32_t width, int32_t height);
    int32_t Width() const { return image_ ? image_->width : 0; }
    int32_t Height() const { return image_ ? image_->height : 0; }
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    bool SharesPixelsWith(const TBitmap& other) const { return image_ && image_ == other.image_; }
    // Bits per pixel as stored: the display's depth, or 24 after ConvertTo24Bit.
    int BitsPerPixel() const;

    // Replaces the pixels with a 24-bit blue-green-red copy (no change when already so).
    void ConvertTo24Bit();
    bool Is24Bit() const { return image_ && image_->rows != nullptr; }
    // Row y from the top of a 24-bit picture, for changing in place (gets pixels of its own first).
    uint8_t* ScanLine(int32_t y);
    // Every row of the picture, converted to 24 bits and given pixels of its own first, for
    // changing in place until the next operation on the picture. No rows without pixels.
    PixelRows24 MutableRows();

    // The pixels at the picture's own depth, bottom-up (or top-down when asked), rows padded to
    // 4 bytes, with the colour table for 8 bits per pixel and fewer.
    PixelBuffer DeviceIndependentPixels(bool topDown = false) const;
    // The picture's own pixels for reading in place, bottom-up, without a copy: those of a 24-bit
    // picture or of a device picture on a 32-bit display. An empty view for a picture the system
    // keeps in a format of its own (other displays: ConvertTo24Bit first). Valid while the
    // picture holds them unchanged.
    PixelView PixelsInPlace() const;
    // The pixels, taken out of the picture, which is left without pixels. A picture that holds
    // its pixels alone (no copy shares them) lends its own bits as they are, bottom-up, for the
    // buffer's holder to read or change in place: no copy. A shared picture gives a copy, as
    // DeviceIndependentPixels(topDownCopy) does.
    PixelBuffer TakePixels(bool topDownCopy);

    // Copies the source rectangle (right and bottom exclusive) 1:1 to the destination point.
    // Only the part that lies inside the source picture is copied; the rest of the destination
    // keeps what it had (white for a new picture).
    void CopyRect(int32_t destX, int32_t destY, const TBitmap& source, const RECT& sourceRect);
    // Copies a rectangle of any device context (the screen) 1:1 into the picture, its top-left
    // corner at the destination point.
    void CopyFromDc(HDC source, const RECT& sourceRect, POINT destination = {0, 0});
    // A new picture of the rectangle's size in the display's format, holding a 1:1 copy of it.
    // Every pixel comes from the copy, so none is made white first.
    static TBitmap FromDc(HDC source, const RECT& sourceRect);
    // Sets every pixel of the rectangle (clipped to the picture) to the colour.
    void FillRect(const RECT& rect, COLORREF colour);
    // A line from (x1, y1) to (x2, y2), end point excluded, that inverts every pixel it covers.
    void InvertLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Lets change alter the rectangle (clipped to the picture; nothing when none of it is in
    // it) as 32-bit rows whose top-left pixel is the clipped rectangle's, then puts them back at
    // the picture's own depth. Costs two copies of the rectangle, whatever the picture's size.
    void ChangePiece(const RECT& rect, const std::function<void(const PixelRowsBgr&)>& change);

    HBITMAP Handle() const { return image_ ? image_->bitmap.get() : nullptr; }

  private:
    struct Image {
        unique_hbitmap bitmap;
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* rows =
            nullptr;  // the section's bits for a 24-bit picture; null for a device bitmap
        int64_t stride = 0;
        // A device picture on a 32-bit display is a 32-bit section (bottom-up, rows of 4 x width
        // bytes) whose bits can be read directly; null for other displays.
        uint8_t* deviceBits = nullptr;
    };
    // Gives this picture pixels of its own before a change.
    void Unshare();
    static std::shared_ptr<Image> NewDeviceImage(int32_t width, int32_t height, bool white = true);
    static std::shared_ptr<Image> New24BitImage(int32_t width, int32_t height);
    // The image's own bits as a view; empty for a bitmap the system keeps to itself.
    static PixelView InPlaceView(const Image& image);

    std::shared_ptr<Image> image_;
};

}  // namespace quirtle
