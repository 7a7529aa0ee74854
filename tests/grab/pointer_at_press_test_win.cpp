// The pointer read at a capture's press and drawn into its picture, with cursors this test makes
// and sets for its own window in front, whose shapes the system therefore gives to this process
// (another program's cursor it does not share under Wine). The expected pixels are worked out
// here from the bitmaps each cursor was made of: AND then XOR for masks, the alpha mix for
// colour, pixel by pixel of the picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grab/pointer_at_press_win.h"
#include "grab/pointer_over_picture_win.h"
#include "tests/case_name.h"
#include "tests/pixels/bitmap_fixtures_win.h"
#include "tests/system/import_hook_win.h"

namespace quirtle {
namespace {

using namespace fixture;
using Bgra = std::array<uint8_t, 4>;

// A cursor as a program makes one with CreateIconIndirect.
struct CursorRecipe {
    std::string name;
    bool monochrome;  // an AND mask above an XOR mask; else a 32-bit colour bitmap with alpha
    int32_t width, height, hotspotX, hotspotY;
    std::function<Bgra(int32_t x, int32_t y)> colour;
    std::function<bool(int32_t x, int32_t y)> andBit;
    std::function<bool(int32_t x, int32_t y)> xorBit;

    // Channel c (0 blue, 1 green, 2 red) of the pixel `under` once pixel (x, y) is drawn on it.
    uint8_t Drawn(int32_t x, int32_t y, int c, uint8_t under) const {
        if (monochrome)
            return static_cast<uint8_t>((andBit(x, y) ? under : 0) ^ (xorBit(x, y) ? 0xFF : 0));
        const Bgra s = colour(x, y);
        return static_cast<uint8_t>(std::lround((s[c] * s[3] + under * (255.0 - s[3])) / 255.0));
    }
};

// A monochrome bitmap of the rows given by bit(x, y), each row padded to 16 bits as
// CreateBitmap wants; a set bit is white.
HBITMAP MonochromeBitmap(int32_t width, int32_t height,
                         const std::function<bool(int32_t, int32_t)>& bit) {
    const int32_t stride = (width + 15) / 16 * 2;
    std::vector<uint8_t> bits(size_t(stride) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (bit(x, y))
                bits[size_t(y) * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
    return CreateBitmap(width, height, 1, 1, bits.data());
}

unique_hicon MakeCursor(const CursorRecipe& r) {
    ICONINFO info = {};
    info.fIcon = FALSE;
    info.xHotspot = DWORD(r.hotspotX);
    info.yHotspot = DWORD(r.hotspotY);
    unique_hbitmap mask, colour;
    if (r.monochrome) {
        mask.reset(MonochromeBitmap(r.width, 2 * r.height, [&](int32_t x, int32_t y) {
            return y < r.height ? r.andBit(x, y) : r.xorBit(x, y - r.height);
        }));
    } else {
        mask.reset(MonochromeBitmap(r.width, r.height, r.andBit));
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = r.width;
        bi.bmiHeader.biHeight = -r.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        colour.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!colour)
            return {};
        auto* pixels = static_cast<uint8_t*>(bits);
        for (int32_t y = 0; y < r.height; ++y)
            for (int32_t x = 0; x < r.width; ++x) {
                const Bgra c = r.colour(x, y);
                std::copy(c.begin(), c.end(), pixels + 4 * (size_t(y) * r.width + x));
            }
    }
    info.hbmMask = mask.get();
    info.hbmColor = colour.get();
    return unique_hicon(CreateIconIndirect(&info));  // keeps copies of the bitmaps
}

Bgra Varied(int32_t x, int32_t y) {
    return {uint8_t(x * 29 + y * 3), uint8_t(200 - x * 7), uint8_t(y * 41 + 9),
            uint8_t((x * 37 + y * 101) % 256)};
}

bool OnIBeam(int32_t x, int32_t y) {
    const bool stem = (x == 15 || x == 16) && y >= 8 && y <= 24;
    const bool serifs = (y == 7 || y == 25) && x >= 12 && x <= 19 && x != 15 && x != 16;
    return stem || serifs;
}

const CursorRecipe kRecipes[] = {
    {"colour with alpha", false, 32, 32, 0, 0, Varied, [](int32_t, int32_t) { return false; }, {}},
    {"inverting I-beam", true, 32, 32, 15, 16, {}, [](int32_t, int32_t) { return true; }, OnIBeam},
    {"hotspot away from the corner",
     false,
     32,
     32,
     21,
     9,
     [](int32_t x, int32_t y) {
         Bgra c = Varied(x, y);
         c[3] = (x + y) % 4 == 0 ? 0 : 255;  // opaque with see-through dots
         return c;
     },
     [](int32_t, int32_t) { return false; },
     {}},
    {"64 pixels", false, 64, 64, 30, 40, Varied, [](int32_t, int32_t) { return false; }, {}},
};

// A window of this test in front, with the pointer over it and a cursor of the test's own.
class OwnWindow {
  public:
    OwnWindow() {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"QuirtlePointerTest";  // no class cursor: ours stays set
        RegisterClassW(&windowClass);
        window_.reset(CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP, 100,
                                      100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr),
                                      nullptr));
        ShowWindow(window_.get(), SW_SHOW);
        SetForegroundWindow(window_.get());
        Pump();
    }
    HWND get() const { return window_.get(); }
    // The pointer at the point, showing the cursor. Under a loaded X server a motion event of
    // before can arrive after the move and put the pointer back: it is moved until the system
    // says it is there (for at most two seconds).
    void Hold(POINT point, HCURSOR cursor) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            SetCursorPos(point.x, point.y);
            Pump();
            POINT at = {};
            if (GetCursorPos(&at) && at.x == point.x && at.y == point.y)
                break;
            Sleep(10);
        }
        SetCursor(cursor);
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

  private:
    unique_hwnd window_;
};

// The picture of the pattern with the recipe drawn where the pointer stands: worked out from each
// picture pixel's place on the desktop.
Pixels Expected(int32_t width, int32_t height, POINT origin, POINT pointer, const CursorRecipe& r) {
    return Filled(width, height, [&](int32_t px, int32_t py) {
        const Colour under = Gradient(px, py);
        const int32_t cx = origin.x + px - pointer.x + r.hotspotX;
        const int32_t cy = origin.y + py - pointer.y + r.hotspotY;
        if (cx < 0 || cy < 0 || cx >= r.width || cy >= r.height)
            return under;
        Colour drawn = 0;
        for (int c = 0; c < 3; ++c)
            drawn |= Colour(r.Drawn(cx, cy, c, uint8_t(under >> (8 * c)))) << (8 * c);
        return drawn;
    });
}

class PointerAtPressTest : public testing::TestWithParam<CursorRecipe> {};

TEST_P(PointerAtPressTest, IsReadWithItsOwnShapeAndDrawnExactly) {
    const CursorRecipe& recipe = GetParam();
    OwnWindow window;
    ASSERT_EQ(GetForegroundWindow(), window.get()) << "the test's window must be in front";
    const unique_hicon cursor = MakeCursor(recipe);
    ASSERT_TRUE(cursor);
    const POINT point{230, 170};
    window.Hold(point, cursor.get());

    const std::optional<PointerAtPress> pointer = PointerReader().Read();
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->position.x, point.x);
    EXPECT_EQ(pointer->position.y, point.y);
    EXPECT_EQ(pointer->shape.width, recipe.width) << "the cursor's own size";
    EXPECT_EQ(pointer->shape.height, recipe.height);
    EXPECT_EQ(pointer->shape.hotspotX, recipe.hotspotX);
    EXPECT_EQ(pointer->shape.hotspotY, recipe.hotspotY);

    // A picture of part of the desktop around the pointer; the 64-pixel cursor reaches past its
    // top edge.
    const int32_t width = 120, height = 90;
    const POINT origin{point.x - 50, point.y - 30};
    TBitmap picture = PatternPicture(width, height, Gradient);
    DrawPointerOver(picture, {origin.x, origin.y}, *pointer);
    EXPECT_TRUE(SamePixels(ReadPixels(picture), Expected(width, height, origin, point, recipe)));
}

INSTANTIATE_TEST_SUITE_P(Cursors, PointerAtPressTest, testing::ValuesIn(kRecipes), CaseName());

// The standard arrow as this process's reading of the system's bitmaps gives it: the recipe
// that a pointer whose shape is gone is drawn with.
std::optional<CursorRecipe> StandardArrowRecipe() {
    ICONINFO info = {};
    if (!GetIconInfo(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)), &info))
        return std::nullopt;
    const unique_hbitmap mask(info.hbmMask), colour(info.hbmColor);
    const auto read = [](HBITMAP bitmap) {
        BITMAP b = {};
        GetObjectW(bitmap, sizeof b, &b);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = b.bmWidth;
        bi.bmiHeader.biHeight = -b.bmHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        std::vector<Bgra> pixels(size_t(b.bmWidth) * b.bmHeight);
        const unique_memory_dc dc(CreateCompatibleDC(nullptr));
        GetDIBits(dc.get(), bitmap, 0, UINT(b.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
        return std::make_pair(b.bmWidth, pixels);
    };
    const auto [width, maskPixels] = read(mask.get());
    CursorRecipe arrow{"standard arrow",       !colour, width, 0, int32_t(info.xHotspot),
                       int32_t(info.yHotspot), {},      {},    {}};
    const auto set = [](const Bgra& p) { return (p[0] | p[1] | p[2]) != 0; };
    if (!colour) {
        arrow.height = int32_t(maskPixels.size() / size_t(width) / 2);
        const int32_t h = arrow.height;
        arrow.andBit = [=](int32_t x, int32_t y) { return set(maskPixels[size_t(y) * width + x]); };
        arrow.xorBit = [=](int32_t x, int32_t y) {
            return set(maskPixels[size_t(y + h) * width + x]);
        };
        return arrow;
    }
    const auto colourPixels = read(colour.get()).second;
    arrow.height = int32_t(colourPixels.size() / size_t(width));
    bool anyAlpha = false;
    for (const Bgra& p : colourPixels)
        anyAlpha = anyAlpha || p[3] != 0;
    if (!anyAlpha)
        return std::nullopt;  // the system's arrow on this platform has alpha
    arrow.colour = [=](int32_t x, int32_t y) { return colourPixels[size_t(y) * width + x]; };
    return arrow;
}

// A cursor handle that is gone by the press (destroyed while it was set): the standard arrow at
// the pointer's place, not a failed capture or a box.
TEST(PointerAtPress, AShapeThatCannotBeReadIsTheStandardArrow) {
    const std::optional<CursorRecipe> arrow = StandardArrowRecipe();
    ASSERT_TRUE(arrow) << "the system's arrow is readable in this process";
    OwnWindow window;
    ASSERT_EQ(GetForegroundWindow(), window.get());
    HICON gone = MakeCursor(kRecipes[0]).release();
    const POINT point{180, 150};
    window.Hold(point, gone);
    DestroyCursor(gone);
    ASSERT_FALSE(CursorShape(gone).width) << "the handle really is gone";

    const std::optional<PointerAtPress> pointer = PointerReader().Read();
    ASSERT_TRUE(pointer);
    EXPECT_EQ(pointer->position.x, point.x);
    EXPECT_EQ(pointer->position.y, point.y);
    EXPECT_EQ(pointer->shape.width, arrow->width);
    EXPECT_EQ(pointer->shape.height, arrow->height);
    const POINT origin{point.x - 10, point.y - 12};
    TBitmap picture = PatternPicture(80, 70, Gradient);
    DrawPointerOver(picture, {origin.x, origin.y}, *pointer);
    EXPECT_TRUE(SamePixels(ReadPixels(picture), Expected(80, 70, origin, point, *arrow)));
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

// Hidden (ShowCursor's count below zero) or no cursor at all: no pointer, so none is drawn.
TEST(PointerAtPress, AHiddenPointerOrNoCursorIsNotThere) {
    OwnWindow window;
    ASSERT_EQ(GetForegroundWindow(), window.get());
    const unique_hicon cursor = MakeCursor(kRecipes[0]);
    window.Hold(POINT{150, 150}, cursor.get());
    ASSERT_TRUE(PointerReader().Read()) << "shown at first";

    ShowCursor(FALSE);
    EXPECT_FALSE(PointerReader().Read()) << "hidden";
    ShowCursor(TRUE);
    ASSERT_TRUE(PointerReader().Read()) << "shown again";

    SetCursor(nullptr);
    EXPECT_FALSE(PointerReader().Read()) << "no cursor";
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

// Counts the program's GetIconInfo calls while it lives: each is a reading of a cursor's bitmaps.
class IconInfoCount {
  public:
    IconInfoCount() : hook_("user32.dll", "GetIconInfo", reinterpret_cast<void*>(&Counted)) {
        calls_ = 0;
        original_ = reinterpret_cast<decltype(original_)>(hook_.Original());
    }
    bool Watching() const { return hook_.Watching(); }
    static int Calls() { return calls_; }

  private:
    static BOOL WINAPI Counted(HICON icon, PICONINFO info) {
        ++calls_;
        return original_(icon, info);
    }
    static inline int calls_ = 0;
    static inline BOOL(WINAPI* original_)(HICON, PICONINFO) = nullptr;
    fixture::ImportHook hook_;
};

// The shape of the cursor last read is kept while the same cursor is shown, and read anew for
// another cursor or once the reader is told the system's cursors may have changed.
TEST(PointerReader, ReadsACursorsBitmapsOnceUntilAnotherCursorOrForget) {
    const IconInfoCount count;
    ASSERT_TRUE(count.Watching()) << "the test program does not import GetIconInfo";
    OwnWindow window;
    ASSERT_EQ(GetForegroundWindow(), window.get());
    const unique_hicon first = MakeCursor(kRecipes[0]);
    const unique_hicon second = MakeCursor(kRecipes[3]);
    PointerReader reader;
    window.Hold(POINT{150, 120}, first.get());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(IconInfoCount::Calls(), 1);

    window.Hold(POINT{160, 130}, first.get());
    const std::optional<PointerAtPress> again = reader.Read();
    ASSERT_TRUE(again);
    EXPECT_EQ(IconInfoCount::Calls(), 1) << "the same cursor: its shape is kept";
    EXPECT_EQ(again->position.x, 160) << "the place is read at every press";
    EXPECT_EQ(again->shape.width, kRecipes[0].width);

    window.Hold(POINT{160, 130}, second.get());
    const std::optional<PointerAtPress> other = reader.Read();
    ASSERT_TRUE(other);
    EXPECT_EQ(IconInfoCount::Calls(), 2) << "another cursor is read";
    EXPECT_EQ(other->shape.width, kRecipes[3].width);

    reader.Forget();
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(IconInfoCount::Calls(), 3) << "read again once forgotten";
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
}

}  // namespace
}  // namespace quirtle
