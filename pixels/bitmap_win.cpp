/*
 * Keeps each picture's pixels in an Image behind a shared pointer, so copying a TBitmap copies
 * only the pointer. Operations that draw into the picture or hand out its rows call Unshare first;
 * SetSize and ConvertTo24Bit put a new Image in place instead. Pixels are reached either through
 * GDI, with the bitmap selected into a short-lived memory DC, or directly through a section's
 * bits. GDI may queue drawing, so GdiFlush has to come before direct access.
 */
#include "pixels/bitmap_win.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "system/exception.h"
#include "pixels/pixel_convert.h"
#include "pixels/dib_section_win.h"
#include "system/win_check_win.h"

namespace quirtle {

namespace {

// A memory DC with the bitmap selected, for the length of one operation. Without it no pixel can
// be drawn, so a failure raises rather than leave the picture white.
BitmapDc DrawingDc(HBITMAP bitmap) {
    BitmapDc dc(bitmap);
    ThrowLastErrorIf(!dc.get(), "CreateCompatibleDC");
    ThrowLastErrorIf(!dc.Ready(), "SelectObject");
    return dc;
}

// The description of a bottom-up picture without a colour table.
BITMAPINFO BottomUpRgbInfo(int32_t width, int32_t height, WORD bitCount) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height means that the bottom row comes first in memory, which matches the
    // sections this picture's rows live in.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The failure a user reads when the system cannot hold a picture, with its size: a very large
// virtual screen, or the 32-bit exe's address space. "×" as the ANSI code page writes it, "x"
// where it has none.
[[noreturn]] void ThrowNoMemoryFor(int32_t width, int32_t height) {
    char times[8] = {};
    // The source length is given as 1, so no terminating null is converted, and the returned
    // length alone says how many bytes make up the sign.
    const int length =
        WideCharToMultiByte(CP_ACP, 0, L"\u00d7", 1, times, sizeof times - 1, "x", nullptr);
    throw Exception("not enough memory for a picture of " + std::to_string(width) +
                    (length > 0 ? std::string(times, static_cast<size_t>(length)) : "x") +
                    std::to_string(height));
}

// GDI counts a bitmap's bytes in 32 bits: a larger one must not be asked for, as its size would
// wrap around.
void ThrowUnlessSizeFits(int32_t width, int32_t height, int bitsPerPixel) {
    // At 32 bits a width of 32768 takes 131072 bytes a row: 16383 rows still fit, while 16384 make
    // 2147483648 bytes, one more than the limit.
    if (DibRowStride(width, bitsPerPixel) * height > 0x7fffffff)
        ThrowNoMemoryFor(width, height);
}

void FillWhite(HBITMAP bitmap, int32_t width, int32_t height) {
    const BitmapDc dc = DrawingDc(bitmap);
    ThrowLastErrorIfFalse(PatBlt(dc.get(), 0, 0, width, height, WHITENESS), "PatBlt");
}

}  // namespace

// Makes an image in the display's format. With a side of 0 it records the size but creates no
// bitmap, so callers have to check for one before drawing. A failure raises before the image is
// returned, which leaves the caller's picture as it was.
std::shared_ptr<TBitmap::Image> TBitmap::NewDeviceImage(int32_t width, int32_t height, bool white) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    if (width > 0 && height > 0) {
        ThrowUnlessSizeFits(width, height, 32);
        WindowDc screen(nullptr);
        ThrowLastErrorIf(!screen.get(), "GetDC");
        if (GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES) == 32) {
            // The display's own format as a section: its pixels can be read without asking the
            // system to convert them (which costs as much as the screen grab itself).
            DibSection section = MakeDibSection(width, height, 32, RowOrder::bottomUp);
            image->bitmap = std::move(section.bitmap);
            image->deviceBits = section.bits;
        } else {
            // The bitmap is made from the screen's DC because one made from a fresh memory DC
            // would be monochrome. deviceBits stays null here, which sends later readers through
            // GetDIBits.
            image->bitmap.reset(CreateCompatibleBitmap(screen.get(), width, height));
        }
        if (!image->bitmap)
            ThrowNoMemoryFor(width, height);
        if (white)
            FillWhite(image->bitmap.get(), width, height);
    }
    return image;
}

// The pixels are not filled here: both callers, Unshare and ConvertTo24Bit, overwrite all of them.
// Rows are padded to 4 bytes, so a width of 5 needs 15 bytes and gets a stride of 16. A non-null
// rows pointer is what marks a picture as 24-bit.
std::shared_ptr<TBitmap::Image> TBitmap::New24BitImage(int32_t width, int32_t height) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->stride = DibRowStride(width, 24);
    if (width > 0 && height > 0) {
        ThrowUnlessSizeFits(width, height, 24);
        DibSection section = MakeDibSection(width, height, 24, RowOrder::bottomUp);
        if (!section.bitmap)
            ThrowNoMemoryFor(width, height);
        image->bitmap = std::move(section.bitmap);
        image->rows = section.bits;
    }
    return image;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    // Only this picture's pointer changes, so copies that shared the former pixels keep them.
    // Negative sides count as 0.
    image_ = NewDeviceImage(std::max(width, 0), std::max(height, 0));
}

TBitmap TBitmap::Unfilled(int32_t width, int32_t height) {
    TBitmap picture;
    picture.image_ = NewDeviceImage(std::max(width, 0), std::max(height, 0), /*white=*/false);
    return picture;
}

int TBitmap::BitsPerPixel() const {
    if (!image_ || !image_->bitmap)
        return 0;
    BITMAP description = {};
    GetObjectW(image_->bitmap.get(), sizeof description, &description);
    return description.bmBitsPixel;
}

void TBitmap::Unshare() {
    if (!image_ || image_.use_count() == 1)
        return;
    // The copy keeps the kind of the original, so a 24-bit picture still has rows afterwards and
    // ScanLine can use them without converting again.
    auto copy = image_->rows ? New24BitImage(image_->width, image_->height)
                             : NewDeviceImage(image_->width, image_->height);
    if (copy->bitmap) {
        // Two DCs are needed, one for each bitmap, as GDI lets a bitmap be selected into only one
        // DC at a time.
        const BitmapDc from = DrawingDc(image_->bitmap.get());
        const BitmapDc to = DrawingDc(copy->bitmap.get());
        ThrowLastErrorIfFalse(
            BitBlt(to.get(), 0, 0, copy->width, copy->height, from.get(), 0, 0, SRCCOPY), "BitBlt");
    }
    // The pointer is replaced last: if the copy raises, the picture still shares its old pixels.
    // Handles and row pointers taken before this call may belong to the other copies, so callers
    // fetch them afterwards.
    image_ = std::move(copy);
}

void TBitmap::ConvertTo24Bit() {
    if (!image_ || Is24Bit())
        return;
    // No Unshare is needed, since the conversion writes to a new image and other copies keep the
    // old one.
    auto converted = New24BitImage(image_->width, image_->height);
    if (converted->bitmap && image_->deviceBits) {
        GdiFlush();  // drawing still queued for the section lands before its bits are read
        const int64_t deviceStride = int64_t{image_->width} * 4;
        // Both pictures are bottom-up, so row n goes to row n without flipping. The strides
        // differ: at a width of 5, 20 bytes in the source and 16 in the result.
        for (int32_t row = 0; row < image_->height; ++row) {
            PackBgrx32RowTo24(image_->deviceBits + row * deviceStride, image_->width,
                              converted->rows + row * converted->stride);
        }
    } else if (converted->bitmap) {
        GdiFlush();
        BITMAPINFO info = BottomUpRgbInfo(image_->width, image_->height, 24);
        unique_memory_dc dc(
            ThrowLastErrorIfNull(CreateCompatibleDC(nullptr), "CreateCompatibleDC"));
        // GetDIBits requires that the bitmap is not selected into a DC at the time. Drawing DCs
        // here last for one operation only, and this DC has nothing of the picture selected.
        const int lines =
            GetDIBits(dc.get(), image_->bitmap.get(), 0, static_cast<UINT>(image_->height),
                      converted->rows, &info, DIB_RGB_COLORS);
        ThrowLastErrorIf(lines != image_->height, "GetDIBits");
    }
    image_ = std::move(converted);
}

uint8_t* TBitmap::ScanLine(int32_t y) {
    if (!Is24Bit())
        ConvertTo24Bit();
    // A picture without pixels has no rows, even when one of its sides is not 0.
    if (!image_ || !image_->rows || y < 0 || y >= image_->height)
        throw Exception("Scan line index out of range");
    Unshare();
    GdiFlush();
    // Rows lie bottom-up: in a picture of height 100, y = 0 is row 99 in memory and y = 99 is row
    // 0. The address is computed after Unshare, which may have moved the picture to other memory.
    return image_->rows + (image_->height - 1 - y) * image_->stride;
}

PixelRows24 TBitmap::MutableRows() {
    if (!Is24Bit())
        ConvertTo24Bit();
    if (!image_ || !image_->rows)
        return {};
    Unshare();
    GdiFlush();  // drawing still queued for the section lands before the rows are changed
    // Bottom-up: the top row is the last in memory.
    return {image_->rows + (image_->height - 1) * image_->stride, -image_->stride, image_->width,
            image_->height};
}

PixelBuffer TBitmap::DeviceIndependentPixels(bool topDown) const {
    if (Empty())
        return PixelBuffer(0, 0, 24);
    const int bits = BitsPerPixel();
    PixelBuffer pixels(image_->width, image_->height, bits, !topDown);
    // Room for the largest colour table GetDIBits may write.
    std::vector<uint8_t> infoBytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = image_->width;
    // A negative height asks GetDIBits for the top row first. It has to agree with the row order
    // given to the PixelBuffer above, or the picture would be read upside down.
    info->bmiHeader.biHeight = topDown ? -image_->height : image_->height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bits);
    info->bmiHeader.biCompression = BI_RGB;
    GdiFlush();
    unique_memory_dc dc(ThrowLastErrorIfNull(CreateCompatibleDC(nullptr), "CreateCompatibleDC"));
    const int lines =
        GetDIBits(dc.get(), image_->bitmap.get(), 0, static_cast<UINT>(image_->height),
                  pixels.bytes.data(), info, DIB_RGB_COLORS);
    ThrowLastErrorIf(lines != image_->height, "GetDIBits");
    // Pixels of 8 bits or fewer are indices into a table of 1 << bits entries: 16 for 4 bits, 256
    // for 8. GetDIBits has written that table behind the header, and its order is kept so that the
    // indices still match.
    if (bits <= 8) {
        const int entries = 1 << bits;
        pixels.view.colourTable.resize(static_cast<size_t>(entries));
        for (int i = 0; i < entries; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            pixels.view.colourTable[static_cast<size_t>(i)] = {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
        }
    }
    return pixels;
}

PixelView TBitmap::InPlaceView(const Image& image) {
    PixelView view;
    // A 24-bit image has rows and a 32-bit section has deviceBits; with neither, the empty view
    // tells callers to copy through GDI.
    uint8_t* bits = image.rows ? image.rows : image.deviceBits;
    if (bits == nullptr || image.width <= 0 || image.height <= 0)
        return view;
    view.width = image.width;
    view.height = image.height;
    view.bitsPerPixel = image.rows ? 24 : 32;
    view.stride = DibRowStride(image.width, view.bitsPerPixel);
    view.bottomUp = true;
    view.pixels = bits;
    return view;
}

PixelView TBitmap::PixelsInPlace() const {
    if (!image_)
        return {};
    GdiFlush();  // drawing still queued for the section lands before its bits are read
    return InPlaceView(*image_);
}

PixelBuffer TBitmap::TakePixels(bool topDownCopy) {
    if (Empty()) {
        image_.reset();
        return PixelBuffer(0, 0, 24);
    }
    const PixelView layout = PixelsInPlace();
    // Lending needs bits that can be addressed and a sole owner: otherwise the buffer's holder
    // could change pixels that another copy still shows. The copy is made before the reset, so a
    // failure leaves the picture intact.
    if (layout.Empty() || image_.use_count() > 1) {
        PixelBuffer copy = DeviceIndependentPixels(topDownCopy);
        image_.reset();
        return copy;
    }
    uint8_t* const bits = const_cast<uint8_t*>(layout.pixels);
    const size_t size = static_cast<size_t>(layout.stride * layout.height);
    // Moving the pointer hands the Image to the buffer, which keeps the bitmap and thus the bits
    // alive, and leaves this picture empty. The layout was taken beforehand because it can't be
    // read from image_ after the move.
    return PixelBuffer::Lent(std::move(image_), bits, size, layout);
}

void TBitmap::CopyRect(int32_t destX, int32_t destY, const TBitmap& source,
                       const RECT& sourceRect) {
    if (Empty() || source.Empty())
        return;
    // Clip the source rectangle to the source picture, moving the destination point with it.
    const LONG left = std::max<LONG>(sourceRect.left, 0);
    const LONG top = std::max<LONG>(sourceRect.top, 0);
    const LONG right = std::min<LONG>(sourceRect.right, source.Width());
    const LONG bottom = std::min<LONG>(sourceRect.bottom, source.Height());
    if (right <= left || bottom <= top)
        return;
    // When source is another copy sharing these pixels, this gives the two DCs below different
    // bitmaps. It comes after the clipping, so a copy that touches nothing costs no new pixels.
    Unshare();
    const BitmapDc from = DrawingDc(source.image_->bitmap.get());
    const BitmapDc to = DrawingDc(image_->bitmap.get());
    // The destination moves by as much as was clipped: with a source left of -10 and destX 0,
    // copying starts at source column 0 and lands at column 10. Equal sizes on both sides keep the
    // copy 1:1.
    ThrowLastErrorIfFalse(StretchBlt(to.get(), destX + (left - sourceRect.left),
                                     destY + (top - sourceRect.top), right - left, bottom - top,
                                     from.get(), left, top, right - left, bottom - top, SRCCOPY),
                          "StretchBlt");
}

void TBitmap::CopyFromDc(HDC source, const RECT& sourceRect, POINT destination) {
    if (Empty())
        return;
    Unshare();
    const BitmapDc to = DrawingDc(image_->bitmap.get());
    const int width = sourceRect.right - sourceRect.left;
    const int height = sourceRect.bottom - sourceRect.top;
    ThrowLastErrorIfFalse(StretchBlt(to.get(), destination.x, destination.y, width, height, source,
                                     sourceRect.left, sourceRect.top, width, height, SRCCOPY),
                          "StretchBlt");
}

TBitmap TBitmap::FromDc(HDC source, const RECT& sourceRect) {
    TBitmap picture;
    picture.image_ = NewDeviceImage(std::max<LONG>(sourceRect.right - sourceRect.left, 0),
                                    std::max<LONG>(sourceRect.bottom - sourceRect.top, 0),
                                    /*white=*/false);
    // For an empty rectangle the new picture has no pixels and this call returns at once.
    picture.CopyFromDc(source, sourceRect);
    return picture;
}

void TBitmap::FillRect(const RECT& rect, COLORREF colour) {
    if (Empty())
        return;
    Unshare();
    const BitmapDc dc = DrawingDc(image_->bitmap.get());
    // The DC's own brush takes any colour: nothing to create or delete.
    ThrowLastErrorIf(SetDCBrushColor(dc.get(), colour) == CLR_INVALID, "SetDCBrushColor");
    ThrowLastErrorIfFalse(
        ::FillRect(dc.get(), &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH))), "FillRect");
}

// Works on a 32-bit, top-down copy of the piece, so change sees one layout whatever the picture's
// depth. For a rectangle from (-5, -5) to (10, 10) it gets 10 by 10 pixels, the first being the
// picture's (0, 0). If change raises, nothing is copied back and the picture looks as before.
void TBitmap::ChangePiece(const RECT& rect,
                          const std::function<void(const PixelRowsBgr&)>& change) {
    const LONG left = std::max<LONG>(rect.left, 0);
    const LONG top = std::max<LONG>(rect.top, 0);
    const LONG right = std::min<LONG>(rect.right, Width());
    const LONG bottom = std::min<LONG>(rect.bottom, Height());
    if (right <= left || bottom <= top)
        return;
    Unshare();
    const int32_t width = right - left;
    const int32_t height = bottom - top;
    SelectedDibSection piece = MakeSelectedDibSection(width, height, 32, RowOrder::topDown);
    if (!piece)
        ThrowNoMemoryFor(width, height);
    const BitmapDc dc = DrawingDc(image_->bitmap.get());
    ThrowLastErrorIfFalse(BitBlt(piece.dc.get(), 0, 0, width, height, dc.get(), left, top, SRCCOPY),
                          "BitBlt");
    GdiFlush();  // the copy lands in the bits before they are changed
    change(PixelRowsBgr{piece.section.bits, piece.section.stride, width, height, 4});
    ThrowLastErrorIfFalse(BitBlt(dc.get(), left, top, width, height, piece.dc.get(), 0, 0, SRCCOPY),
                          "BitBlt");
}

void TBitmap::InvertLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (Empty())
        return;
    Unshare();
    const BitmapDc dc = DrawingDc(image_->bitmap.get());
    unique_hpen pen(ThrowLastErrorIfNull(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), "CreatePen"));
    // Declared after the pen, the guard is destroyed before it; GDI does not delete a pen that is
    // still selected into a DC.
    SelectionGuard penSelection(dc.get(), pen.get());
    ThrowLastErrorIf(!penSelection.Selected(), "SelectObject");
    // R2_NOT inverts what is there and ignores the pen's colour, so drawing the same line twice
    // restores the picture: 255 becomes 0, then 255 again.
    const int previousMode = SetROP2(dc.get(), R2_NOT);
    MoveToEx(dc.get(), x1, y1, nullptr);
    const BOOL drawn = LineTo(dc.get(), x2, y2);
    SetROP2(dc.get(), previousMode);
    ThrowLastErrorIfFalse(drawn, "LineTo");
}

}  // namespace quirtle
