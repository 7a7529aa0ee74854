#include "gui/number_icon_win.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quirtle {

namespace {

constexpr COLORREF kGround = RGB(0, 84, 166);  // a blue that white figures stand out on
constexpr COLORREF kFigures = RGB(255, 255, 255);

// The figures in the system's message font, bold, as tall as two of them fit the square.
unique_hfont FiguresFont(int size) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face = {};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        face = metrics.lfMessageFont;
    face.lfHeight = -std::max(size * 13 / 16, 1);
    face.lfWidth = 0;
    face.lfWeight = FW_BOLD;
    face.lfQuality = NONANTIALIASED_QUALITY;  // crisp figures in a few pixels
    return unique_hfont(CreateFontIndirectW(&face));
}

}  // namespace

unique_hicon NumberIcon(int number, int size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const unique_hbitmap picture(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const unique_memory_dc dc(CreateCompatibleDC(nullptr));
    const unique_hfont font = FiguresFont(size);
    if (!picture || !dc || !font)
        return {};
    {
        SelectionGuard selected(dc.get(), picture.get());
        SelectionGuard fontSelected(dc.get(), font.get());
        if (!selected.Selected())
            return {};
        RECT square{0, 0, size, size};
        SetBkColor(dc.get(), kGround);
        ExtTextOutW(dc.get(), 0, 0, ETO_OPAQUE, &square, nullptr, 0, nullptr);  // a solid fill
        const std::wstring text = std::to_wstring(std::clamp(number, 0, 99));
        SetTextColor(dc.get(), kFigures);
        SetBkMode(dc.get(), TRANSPARENT);
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &square,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        GdiFlush();
    }  // the icon copies the picture, which no DC may hold for that
    // Drawing leaves the fourth byte as it was: every pixel is made opaque.
    auto* pixels = static_cast<uint8_t*>(bits);
    for (size_t i = 3; i < 4 * static_cast<size_t>(size) * static_cast<size_t>(size); i += 4)
        pixels[i] = 0xFF;
    // A clear mask: nothing of what lies under the icon shows through.
    const std::vector<uint8_t> clear(static_cast<size_t>((size + 15) / 16 * 2) * size, 0);
    const unique_hbitmap mask(CreateBitmap(size, size, 1, 1, clear.data()));
    if (!mask)
        return {};
    ICONINFO icon = {};
    icon.fIcon = TRUE;
    icon.hbmMask = mask.get();
    icon.hbmColor = picture.get();
    return unique_hicon(CreateIconIndirect(&icon));
}

}  // namespace quirtle
