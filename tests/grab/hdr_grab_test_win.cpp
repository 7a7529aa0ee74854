// The capture's grab with an HDR monitor beside an SDR one: the HDR monitor's pixels from its
// desktop frame (a real Direct3D 11 16-bit float texture of known values, handed out by a
// stand-in duplication, as Wine has no Desktop Duplication), converted at its SDR white level;
// the SDR monitor's, and an HDR monitor's whose frame cannot be had, from the screen. The layout
// of two monitors is a stand-in over Wine's one; the screen shows a window of known colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "grab/hdr_screens_win.h"
#include "grab/screen_capture_win.h"
#include "tests/grab/display_config_stand_in_win.h"
#include "tests/grab/fake_duplication_win.h"
#include "tests/grab/monitor_layout_stand_in_win.h"
#include "tests/grab/screen_pattern_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"
#include "tests/pixels/scrgb_reference.h"

namespace quirtle {
namespace {

using fixture::Colour;
using fixture::DuplicationRecord;
using fixture::FrameAnswer;
using fixture::HalfPixels;

// Light relative to SDR white, and the codes it shows as: up to white the sRGB curve (0.5 of
// white's light is code 187.5, 0.25 is 137.0, 0.125 is 99.1, 0.75 is 224.6); red at twice white
// rolls off towards white by t = 0.2126 (Rec. 709's luminance of red), green and blue at code
// 127.1; grey above white is white.
struct Light {
    double red, green, blue;
};
constexpr Light kLight[8] = {{1, 1, 1},        {0.5, 0.5, 0.5}, {0.25, 0, 1}, {1, 0.5, 0},
                             {0, 0.125, 0.75}, {2, 0, 0},       {0, 0, 0},    {4, 4, 4}};
constexpr Colour kLightShownAs[8] = {0xFFFFFF, 0xBCBCBC, 0x8900FF, 0xFFBC00,
                                     0x0063E1, 0xFF7F7F, 0x000000, 0xFFFFFF};
// SDR content as the system composes it into the desktop: each comes back as its own code.
constexpr Colour kSdrContent[8] = {0x0C80FA, 0x010203, 0x4D00FF, 0xFEFDFC,
                                   0x6496C8, 0x214263, 0xFFFE00, 0x05C83C};

uint16_t HalfOf(double light, uint32_t whiteLevel) {
    return reference::NearestHalf(light * whiteLevel / 1000.0);
}

uint16_t SdrHalf(Colour colour, int shift, uint32_t whiteLevel) {
    return reference::SdrCodeAsScRgb(int(colour >> shift & 0xFF), whiteLevel);
}

// The frame's rows y and y + 1 from column x on: the light, then the SDR content.
void PutKnownPixels(HalfPixels& frame, UINT x, UINT y, uint32_t whiteLevel) {
    for (UINT i = 0; i < 8; ++i) {
        frame.Set(x + i, y, HalfOf(kLight[i].red, whiteLevel), HalfOf(kLight[i].green, whiteLevel),
                  HalfOf(kLight[i].blue, whiteLevel));
        frame.Set(x + i, y + 1, SdrHalf(kSdrContent[i], 16, whiteLevel),
                  SdrHalf(kSdrContent[i], 8, whiteLevel), SdrHalf(kSdrContent[i], 0, whiteLevel));
    }
}

Colour KnownPixelShownAs(int32_t i, int32_t row) {
    return row == 0 ? kLightShownAs[i] : kSdrContent[i];
}

// What the stand-in duplication of the HDR monitor hands out, and what became of it.
struct StandInDesktop {
    const HalfPixels* frame = nullptr;
    HRESULT opening = S_OK;
    std::vector<FrameAnswer> script;
    DXGI_MODE_ROTATION rotation = DXGI_MODE_ROTATION_IDENTITY;
    int opened = 0;
    std::wstring outputName;
    DuplicationRecord record;
};
StandInDesktop desktop;

// In place of DuplicateInFloat: the frame as a texture on the grab's own device.
HRESULT OpenStandInDuplication(IDXGIOutput* output, ID3D11Device* device,
                               ComOwner<IDXGIOutputDuplication>& duplication) {
    ++desktop.opened;
    DXGI_OUTPUT_DESC description = {};
    output->GetDesc(&description);
    desktop.outputName = description.DeviceName;
    if (FAILED(desktop.opening))
        return desktop.opening;
    const ComOwner<ID3D11Texture2D> texture = fixture::FloatTexture(device, *desktop.frame);
    if (!texture)
        return E_OUTOFMEMORY;
    *duplication.put() = new fixture::FakeDuplication(texture.get(), desktop.script, desktop.record,
                                                      desktop.rotation);
    return S_OK;
}

std::wstring PrimaryMonitorName() {
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.szDevice;
}

constexpr LONGLONG kPresented = 987654;
constexpr Colour kMagenta = 0xFF00FF;
// The screen's colours where the SDR monitor shows the grabbed rows, two rows of eight pixels.
constexpr Colour kOnScreen[2][8] = {
    {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0F1E2D, 0x3C4B5A, 0x697887},
    {0x11AA22, 0x33BB44, 0x55CC66, 0x77DD88, 0x99EEAA, 0xBBFFCC, 0xDD0011, 0xFF1133}};
// The grabbed rectangle, eight pixels on each side of the monitors' edge at x = 640.
constexpr RECT kTarget{632, 98, 648, 100};

class HdrBesideSdr : public ::testing::Test {
  protected:
    void SetUp() override {
        desktop = StandInDesktop{};
        hdrName_ = PrimaryMonitorName();
        std::vector<fixture::ScreenPixel> shown;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                shown.push_back({{kTarget.left + x, kTarget.top + y}, kOnScreen[y][x]});
        // Magenta wherever else: over the HDR monitor's half of the rectangle too.
        pattern_.emplace(RECT{600, 90, 680, 110}, kMagenta, shown);
        ASSERT_TRUE(pattern_->Shown()) << "the screen does not show the pattern window";
        LayOut(hdrName_);
    }
    void LayOut(const std::wstring& hdrMonitorName) {
        layout_.reset();
        displayName_ = hdrMonitorName;
        layout_.emplace(std::vector<fixture::StandInMonitor>{
            {L"\\\\.\\DISPLAY2", {0, 0, 640, 800}}, {displayName_.c_str(), {640, 0, 1280, 800}}});
        ASSERT_TRUE(layout_->Watching());
    }
    void TearDown() override {
        layout_.reset();
        pattern_.reset();
    }

    TBitmap Grab(uint32_t whiteLevel) {
        whiteLevel_ = whiteLevel;
        HdrSource source;
        source.displays = [] { return std::vector<HdrDisplay>{{displayName_, whiteLevel_}}; };
        source.duplicate = OpenStandInDuplication;
        return GrabDesktopRect(kTarget, kBlackOffMonitors, source);
    }

    static inline std::wstring hdrName_;      // the name of Wine's DXGI output
    static inline std::wstring displayName_;  // the HDR monitor's in the layout
    static inline uint32_t whiteLevel_ = 0;
    std::optional<fixture::ScreenPattern> pattern_;
    std::optional<fixture::MonitorLayoutStandIn> layout_;
};

TEST_F(HdrBesideSdr, TheHdrMonitorsPixelsComeFromItsFrameAtItsWhiteLevel) {
    for (const uint32_t whiteLevel : {1000u, 2500u, 3000u}) {  // 80, 200, 240 nits
        SCOPED_TRACE(whiteLevel);
        desktop = StandInDesktop{};
        HalfPixels frame(640, 800);
        PutKnownPixels(frame, 0, 98, whiteLevel);  // the HDR monitor's own coordinates
        desktop.frame = &frame;
        desktop.script = {{S_OK, kPresented, 0}};

        const TBitmap picture = Grab(whiteLevel);
        const fixture::Pixels expected = fixture::Filled(16, 2, [](int32_t x, int32_t y) {
            return x < 8 ? kOnScreen[y][x] : KnownPixelShownAs(x - 8, y);
        });
        EXPECT_TRUE(fixture::SamePixels(fixture::ReadPixels(picture), expected));
        EXPECT_EQ(desktop.opened, 1) << "one duplication for the monitor's pieces";
        EXPECT_EQ(desktop.outputName, hdrName_) << "the HDR monitor's own output";
        EXPECT_EQ(desktop.record.acquired, 1);
        EXPECT_EQ(desktop.record.released, 1);
        EXPECT_TRUE(desktop.record.gone) << "the duplication outlived the grab";
    }
}

// The frame of a monitor turned a quarter (DXGI_MODE_ROTATION_ROTATE90) keeps the panel's
// orientation: 800 wide and 640 tall for the monitor's 640 by 800, its top row the monitor's
// right column. The picture is the desktop upright.
TEST_F(HdrBesideSdr, ATurnedMonitorsFrameComesUpright) {
    HalfPixels frame(800, 640);
    HalfPixels upright(640, 800);
    PutKnownPixels(upright, 0, 98, 3000);
    for (UINT y = 0; y < 800; ++y)
        for (UINT x = 0; x < 640; ++x)
            std::memcpy(&frame.values[(size_t(639 - x) * 800 + y) * 4],
                        &upright.values[(size_t(y) * 640 + x) * 4], 8);
    desktop.frame = &frame;
    desktop.script = {{S_OK, kPresented, 0}};
    desktop.rotation = DXGI_MODE_ROTATION_ROTATE90;

    const TBitmap picture = Grab(3000);
    const fixture::Pixels expected = fixture::Filled(16, 2, [](int32_t x, int32_t y) {
        return x < 8 ? kOnScreen[y][x] : KnownPixelShownAs(x - 8, y);
    });
    EXPECT_TRUE(fixture::SamePixels(fixture::ReadPixels(picture), expected));
    EXPECT_EQ(desktop.record.released, 1);
}

// Whatever keeps the HDR monitor's frame away, that monitor is copied from the screen as an SDR
// one is, and the capture goes on.
TEST_F(HdrBesideSdr, AnHdrMonitorWithoutItsFrameIsCopiedFromTheScreen) {
    HalfPixels monitorSized(640, 800), narrower(639, 800);
    PutKnownPixels(monitorSized, 0, 98, 2500);
    PutKnownPixels(narrower, 0, 98, 2500);
    const HRESULT lost = DXGI_ERROR_ACCESS_LOST;
    const DXGI_MODE_ROTATION upright = DXGI_MODE_ROTATION_IDENTITY;
    const struct {
        const char* what;
        const wchar_t* monitorName;  // none: the name of Wine's DXGI output
        HRESULT opening;
        const HalfPixels* frame;
        DXGI_MODE_ROTATION rotation;
        std::vector<FrameAnswer> script;
        int opened;
        int acquired;
    } cases[] = {
        {"no duplication on this system (as under Wine)",
         nullptr,
         E_NOTIMPL,
         &monitorSized,
         upright,
         {},
         1,
         0},
        {"access lost", nullptr, S_OK, &monitorSized, upright, {{lost, 0, 0}}, 1, 0},
        {"a frame of another size than the monitor (a mode change)",
         nullptr,
         S_OK,
         &narrower,
         upright,
         {{S_OK, kPresented, 0}},
         1,
         1},
        {"a turned monitor's frame not turned",
         nullptr,
         S_OK,
         &monitorSized,
         DXGI_MODE_ROTATION_ROTATE90,
         {{S_OK, kPresented, 0}},
         1,
         1},
        {"no graphics output of the monitor's name",
         L"\\\\.\\DISPLAY9",
         S_OK,
         &monitorSized,
         upright,
         {{S_OK, kPresented, 0}},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayOut(c.monitorName ? std::wstring(c.monitorName) : hdrName_);
        desktop = StandInDesktop{};
        desktop.opening = c.opening;
        desktop.frame = c.frame;
        desktop.rotation = c.rotation;
        desktop.script = c.script;

        const TBitmap picture = Grab(2500);
        const fixture::Pixels expected = fixture::Filled(
            16, 2, [](int32_t x, int32_t y) { return x < 8 ? kOnScreen[y][x] : kMagenta; });
        EXPECT_TRUE(fixture::SamePixels(fixture::ReadPixels(picture), expected));
        EXPECT_EQ(desktop.opened, c.opened) << "tried once for the capture";
        EXPECT_EQ(desktop.record.acquired, c.acquired);
        EXPECT_EQ(desktop.record.released, c.acquired);
        EXPECT_EQ(desktop.record.misuses, 0);
    }
}

// The primary screen's grab with the primary monitor in HDR, as the display configuration tells
// it: the whole picture from the frame, at the white level the configuration gives.
class HdrPrimary : public ::testing::Test {
  protected:
    void SetUp() override {
        desktop = StandInDesktop{};
        name_ = PrimaryMonitorName();
        pattern_.emplace(RECT{600, 90, 680, 110}, kMagenta, std::vector<fixture::ScreenPixel>{});
        ASSERT_TRUE(pattern_->Shown()) << "the screen does not show the pattern window";
        configuration_.emplace(
            std::vector<fixture::StandInPath>{{LUID{0x3333, 0}, 0, 0x3100, name_.c_str(),
                                               fixture::AdvancedColour{true, true, false}, 2500}});
        ASSERT_TRUE(configuration_->Watching());
    }

    static TBitmap Grab() {
        HdrSource source;  // the system's detection, through the configuration's stand-in
        source.duplicate = OpenStandInDuplication;
        return GrabScreen(source);
    }

    std::wstring name_;
    std::optional<fixture::ScreenPattern> pattern_;
    std::optional<fixture::DisplayConfigStandIn> configuration_;
};

TEST_F(HdrPrimary, TheWholeScreenComesFromTheFrame) {
    const int32_t width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Code 0x20, 0x40, 0x60 everywhere as the system composes it at 200 nits; the known pixels in
    // the bottom right corner.
    HalfPixels frame(UINT(width), UINT(height), reference::SdrCodeAsScRgb(0x20, 2500),
                     reference::SdrCodeAsScRgb(0x40, 2500), reference::SdrCodeAsScRgb(0x60, 2500));
    PutKnownPixels(frame, UINT(width - 8), UINT(height - 2), 2500);
    desktop.frame = &frame;
    desktop.script = {{S_OK, 0, 0}, {S_OK, kPresented, 0}};

    const TBitmap picture = Grab();
    const fixture::Pixels expected = fixture::Filled(width, height, [&](int32_t x, int32_t y) {
        if (x >= width - 8 && y >= height - 2)
            return KnownPixelShownAs(x - (width - 8), y - (height - 2));
        return Colour{0x204060};
    });
    EXPECT_TRUE(fixture::SamePixels(fixture::ReadPixels(picture), expected));
    EXPECT_EQ(desktop.record.acquired, 2);
    EXPECT_EQ(desktop.record.released, 2);
    EXPECT_TRUE(desktop.record.gone);
}

TEST_F(HdrPrimary, AFailedFrameLeavesTheScreensCopy) {
    HalfPixels frame(UINT(GetSystemMetrics(SM_CXSCREEN)), UINT(GetSystemMetrics(SM_CYSCREEN)));
    desktop.frame = &frame;
    desktop.script = {{DXGI_ERROR_ACCESS_LOST, 0, 0}};

    const TBitmap picture = Grab();
    ASSERT_EQ(picture.Width(), GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(picture.Height(), GetSystemMetrics(SM_CYSCREEN));
    // The pattern window where it is on the screen.
    const fixture::Pixels pixels = fixture::ReadPixels(picture);
    const fixture::Pixels atWindow =
        fixture::Filled(80, 20, [&](int32_t x, int32_t y) { return pixels.At(600 + x, 90 + y); });
    EXPECT_TRUE(fixture::SamePixels(
        atWindow, fixture::Filled(80, 20, [](int32_t, int32_t) { return kMagenta; })));
    EXPECT_EQ(desktop.opened, 1);
    EXPECT_EQ(desktop.record.acquired, 0);
}

}  // namespace
}  // namespace quirtle
