#include "save/clipboard_copy_win.h"

#include <exception>
#include <utility>

#include "save/clipboard_dib.h"
#include "system/clipboard_owners_win.h"
#include "system/file_open_win.h"

namespace quirtle {

namespace {

constexpr ULONGLONG kOpenTimeoutMs = 500;
constexpr wchar_t kPngFormatName[] = L"PNG";

// The whole file in movable memory; none when it cannot be read.
unique_hglobal FileBytes(const std::string& path) {
    const unique_file file = OpenFileToRead(path);
    if (!file)
        return {};
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > MAXDWORD)
        return {};
    const auto length = static_cast<DWORD>(size.QuadPart);
    unique_hglobal memory(GlobalAlloc(GMEM_MOVEABLE, length));
    if (!memory)
        return {};
    const GlobalLock lock(memory.get());
    DWORD read = 0;
    if (!lock.bytes() || !ReadFile(file.get(), lock.bytes(), length, &read, nullptr) ||
        read != length)
        return {};
    return memory;
}

// Hands the memory to the clipboard; it stays ours (and goes) when the clipboard refuses it.
bool SetData(UINT format, unique_hglobal memory) {
    if (!format || !memory || !SetClipboardData(format, memory.get()))
        return false;
    memory.release();  // the system's now
    return true;
}

}  // namespace

ClipboardCopy::ClipboardCopy(const TBitmap& picture) {
    if (picture.Empty())
        return;
    // Memory that cannot be had means no copy; it never stands in the way of the save.
    failed_ = true;
    const size_t size = ClipboardDibSize(picture.Width(), picture.Height());
    unique_hglobal dib(size ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr);
    if (!dib)
        return;
    try {
        const GlobalLock lock(dib.get());
        if (!lock.bytes())
            return;
        // Read in place where the picture allows it; else a copy at the picture's own depth.
        const PixelView inPlace = picture.PixelsInPlace();
        if (!inPlace.Empty()) {
            WriteClipboardDib(inPlace, lock.bytes());
        } else {
            const PixelBuffer pixels = picture.DeviceIndependentPixels();
            WriteClipboardDib(pixels.view, lock.bytes());
        }
    } catch (const std::exception&) {
        return;
    }
    dib_ = std::move(dib);
    failed_ = false;
}

ClipboardResult ClipboardCopy::Put(HWND owner, const std::string& pngFile, bool patient) {
    if (failed_)
        return ClipboardResult::noMemory;
    if (!dib_)
        return ClipboardResult::copied;
    unique_hglobal dib = std::move(dib_);
    unique_hglobal png = pngFile.empty() ? unique_hglobal() : FileBytes(pngFile);
    const OpenedClipboard clipboard(owner, patient ? kOpenTimeoutMs : 0);
    if (!clipboard.Open() || !EmptyClipboard())
        return ClipboardResult::busy;
    // The clipboard is open and ours: a refusal of the data is the system short of memory.
    if (!SetData(CF_DIB, std::move(dib)))
        return ClipboardResult::noMemory;
    if (png)
        SetData(RegisterClipboardFormatW(kPngFormatName), std::move(png));
    return ClipboardResult::copied;
}

}  // namespace quirtle
