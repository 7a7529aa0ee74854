// The parts of an HDR capture that run without a real compositor: the display configuration's
// answer, the graphics DLLs loaded and given back, and a 16-bit float texture of known scRGB
// values read back as the expected sRGB bytes, turned upright.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "grab/display_colour_win.h"
#include "grab/hdr_readback_win.h"
#include "grab/hdr_screens_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"
#include "tests/pixels/scrgb_reference.h"

namespace quirtle {
namespace {

bool Loaded(const wchar_t* dll) {
    return GetModuleHandleW(dll) != nullptr;
}

TEST(DisplayColour, HdrOnlyWithAdvancedColourForAnHdrSignal) {
    const struct {
        bool supported, enabled, wideColourEnforced, hdr;
    } cases[] = {{false, false, false, false},
                 {true, false, false, false},  // HDR possible, switched off
                 {true, true, false, true},
                 {false, true, true, false},  // automatic colour management of an SDR monitor
                 {true, true, true, false}};
    for (const auto& c : cases) {
        DISPLAYCONFIG_GET_ADVANCED_COLOR_INFO info = {};
        info.advancedColorSupported = c.supported;
        info.advancedColorEnabled = c.enabled;
        info.wideColorEnforced = c.wideColourEnforced;
        EXPECT_EQ(ShowsHdr(info), c.hdr) << c.supported << c.enabled << c.wideColourEnforced;
    }
}

// Wine composes no HDR desktop: every monitor is SDR, found without loading any of DirectX.
TEST(DisplayColour, EveryMonitorIsSdrHere) {
    ASSERT_FALSE(Loaded(L"dxgi.dll"));
    EXPECT_TRUE(HdrDisplaysNow().empty());
    EXPECT_FALSE(HdrScreens::Now().Any());
    EXPECT_FALSE(Loaded(L"dxgi.dll"));
    EXPECT_FALSE(Loaded(L"d3d11.dll"));
}

std::wstring ModulePath(const wchar_t* dll) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(GetModuleHandleW(dll), path, MAX_PATH);
    return path;
}

std::wstring SystemFolderPath(const wchar_t* dll) {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + dll;
}

// Runs before any test here makes a device: Wine keeps the DLLs loaded for the process's life
// once a device existed, whatever was released.
TEST(GraphicsLibraries, AreLoadedFromTheSystemFolderAndGivenBack) {
    ASSERT_FALSE(Loaded(L"dxgi.dll"));
    {
        const std::optional<GraphicsLibraries> libraries = GraphicsLibraries::Load();
        ASSERT_TRUE(libraries);
        EXPECT_EQ(_wcsicmp(ModulePath(L"dxgi.dll").c_str(), SystemFolderPath(L"dxgi.dll").c_str()),
                  0)
            << ModulePath(L"dxgi.dll").c_str();
        EXPECT_EQ(
            _wcsicmp(ModulePath(L"d3d11.dll").c_str(), SystemFolderPath(L"d3d11.dll").c_str()), 0)
            << ModulePath(L"d3d11.dll").c_str();
        ComOwner<IDXGIFactory1> factory;
        EXPECT_TRUE(SUCCEEDED(libraries->CreateFactory(factory)));
    }
    EXPECT_FALSE(Loaded(L"dxgi.dll"));
    EXPECT_FALSE(Loaded(L"d3d11.dll"));
}

std::wstring PrimaryMonitorName() {
    MONITORINFOEXW info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.szDevice;
}

// A monitor taken as HDR whose frame cannot be had (Wine offers no Desktop Duplication) gives no
// piece, so the caller copies it from the screen; nothing is loaded for a name no monitor has.
TEST(HdrScreens, AMonitorWithoutDuplicationFallsBack) {
    ASSERT_FALSE(Loaded(L"d3d11.dll"));
    const ScreenPiece piece{{0, 0, 8, 8}, {0, 0}};
    {
        HdrScreens unknown({{L"\\\\.\\NO_SUCH_DISPLAY", 2000}});
        EXPECT_FALSE(unknown.Any());
        TBitmap picture = TBitmap::Unfilled(8, 8);
        EXPECT_FALSE(unknown.CopyPiece(picture, piece));
        EXPECT_FALSE(Loaded(L"d3d11.dll"));  // no HDR monitor asked for: nothing loaded
    }
    {
        HdrScreens screens({{PrimaryMonitorName(), 2000}});
        ASSERT_TRUE(screens.Any());
        TBitmap picture = TBitmap::Unfilled(8, 8);
        EXPECT_FALSE(screens.CopyPiece(picture, piece));
        EXPECT_FALSE(screens.CopyPiece(picture, piece));  // tried once, then known to fail
    }
}

fixture::Colour MonitorPattern(int32_t x, int32_t y) {
    return fixture::Gradient(x, y);
}

// A monitor's HDR picture of a known pattern, as the grab of a real HDR monitor would give it.
SelectedDibSection PatternMonitorPicture(const ScreenRect& monitor) {
    SelectedDibSection picture =
        MakeSelectedDibSection(monitor.Width(), monitor.Height(), 32, RowOrder::topDown);
    for (int32_t y = 0; y < monitor.Height(); ++y) {
        for (int32_t x = 0; x < monitor.Width(); ++x) {
            const uint32_t colour = MonitorPattern(x, y);
            std::memcpy(picture.section.bits + y * picture.section.stride + x * 4, &colour, 4);
        }
    }
    return picture;
}

// Pieces of an HDR monitor come from its picture, grabbed once for every piece of the capture,
// each at its place in the capture's picture; the rest of that picture is left to the caller.
int grabs = 0;
ScreenRect grabbedRect;
uint32_t grabbedWhiteLevel = 0;

std::vector<SelectedDibSection> CountedPatternGrab(const GraphicsLibraries&,
                                                   const std::vector<HdrMonitor>& monitors) {
    ++grabs;
    std::vector<SelectedDibSection> pictures;
    for (const HdrMonitor& monitor : monitors) {
        grabbedRect = monitor.rect;
        grabbedWhiteLevel = monitor.display.sdrWhiteLevel;
        pictures.push_back(PatternMonitorPicture(monitor.rect));
    }
    return pictures;
}

TEST(HdrScreens, PiecesComeFromTheMonitorsPictureGrabbedOnce) {
    grabs = 0;
    HdrScreens screens({{PrimaryMonitorName(), 3000}}, CountedPatternGrab);
    TBitmap picture;
    picture.SetSize(40, 30);  // white
    ASSERT_TRUE(screens.CopyPiece(picture, {{10, 20, 30, 35}, {3, 4}}));
    ASSERT_TRUE(screens.CopyPiece(picture, {{100, 0, 105, 2}, {35, 28}}));
    EXPECT_EQ(grabs, 1);
    EXPECT_EQ(grabbedWhiteLevel, 3000u);
    EXPECT_EQ(grabbedRect.left, 0);
    EXPECT_EQ(grabbedRect.top, 0);
    EXPECT_EQ(grabbedRect.Width(), GetSystemMetrics(SM_CXSCREEN));
    const fixture::Pixels expected = fixture::Filled(40, 30, [](int32_t x, int32_t y) {
        if (x >= 3 && x < 23 && y >= 4 && y < 19)
            return MonitorPattern(x - 3 + 10, y - 4 + 20);
        if (x >= 35 && y >= 28)
            return MonitorPattern(x - 35 + 100, y - 28);
        return fixture::kWhite;
    });
    EXPECT_TRUE(fixture::SamePixels(fixture::ReadPixels(picture), expected));
    // A piece beyond the monitor is not its to give.
    EXPECT_FALSE(screens.CopyPiece(picture, {{-5, 0, 5, 5}, {0, 0}}));
}

class HdrReadback : public ::testing::Test {
  protected:
    void SetUp() override {
        libraries_ = GraphicsLibraries::Load();
        ASSERT_TRUE(libraries_) << "dxgi.dll or d3d11.dll missing from the system folder";
        const HRESULT made = libraries_->CreateDevice(nullptr, device_, context_);
        ASSERT_TRUE(SUCCEEDED(made)) << "no Direct3D 11 device: 0x" << std::hex << made;
    }
    void TearDown() override {
        context_.reset();
        device_.reset();
        libraries_.reset();
    }

    ComOwner<ID3D11Texture2D> Texture(DXGI_FORMAT format, UINT width, UINT height,
                                      const void* pixels, UINT rowBytes) {
        D3D11_TEXTURE2D_DESC description = {};
        description.Width = width;
        description.Height = height;
        description.MipLevels = 1;
        description.ArraySize = 1;
        description.Format = format;
        description.SampleDesc.Count = 1;
        description.Usage = D3D11_USAGE_DEFAULT;
        description.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        const D3D11_SUBRESOURCE_DATA data{pixels, rowBytes, 0};
        ComOwner<ID3D11Texture2D> texture;
        EXPECT_TRUE(SUCCEEDED(device_->CreateTexture2D(&description, &data, texture.put())));
        return texture;
    }

    std::optional<GraphicsLibraries> libraries_;
    ComOwner<ID3D11Device> device_;
    ComOwner<ID3D11DeviceContext> context_;
};

constexpr uint32_t kWhiteLevel = 2400;  // 192 nits

uint16_t Sdr(int code) {
    return reference::SdrCodeAsScRgb(code, kWhiteLevel);
}

// A frame of 3 x 2 pixels as the compositor would hand it over, turned 90 degrees: SDR colours
// come back as their exact bytes, NaN and negatives as black, a highlight as the roll-off gives.
TEST_F(HdrReadback, AFloatTextureComesBackAsItsSrgbBytesUpright) {
    const uint16_t minusOne = 0xBC00, nan = 0x7E00, one = 0x3C00;
    const uint16_t bright = reference::NearestHalf(3.0 * kWhiteLevel / 1000);
    const uint16_t frame[2][3][4] = {{{Sdr(255), Sdr(0), Sdr(0), one},
                                      {Sdr(12), Sdr(128), Sdr(250), one},
                                      {Sdr(255), Sdr(255), Sdr(255), one}},
                                     {{nan, minusOne, Sdr(77), one},
                                      {bright, Sdr(0), Sdr(0), one},
                                      {Sdr(1), Sdr(2), Sdr(3), 0}}};
    const ComOwner<ID3D11Texture2D> texture =
        Texture(DXGI_FORMAT_R16G16B16A16_FLOAT, 3, 2, frame, sizeof frame[0]);
    ASSERT_TRUE(texture);
    const ComOwner<ID3D11Texture2D> staged =
        StagedCopy(device_.get(), context_.get(), texture.get());
    ASSERT_TRUE(staged);
    const SelectedDibSection picture =
        ReadStagedFrame(context_.get(), staged.get(), FrameRotation::rotate90, kWhiteLevel);
    ASSERT_TRUE(picture);

    // The highlight: red at three times SDR white keeps its hue, lighter (the conversion's own
    // tests fix the curve; here it only has to arrive).
    const uint32_t highlight = ScRgbToSrgb(kWhiteLevel).Pixel(bright, Sdr(0), Sdr(0));
    ASSERT_EQ(highlight >> 16, 255u);
    ASSERT_GT(highlight & 0xFF, 0u);
    // Upright: 2 wide, 3 tall; the frame's top row becomes the right column.
    const uint32_t expected[3][2] = {
        {0x00004D, 0xFF0000}, {highlight, 0x0C80FA}, {0x010203, 0xFFFFFF}};
    ASSERT_EQ(picture.section.stride, 2 * 4);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) {
            const uint8_t* p = picture.section.bits + y * picture.section.stride + x * 4;
            EXPECT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], expected[y][x])
                << "pixel " << x << "," << y;
        }
    }
    // The picture is ready for GDI: a copy out of its DC gives the same pixels.
    EXPECT_EQ(GetPixel(picture.dc.get(), 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(picture.dc.get(), 0, 2), RGB(1, 2, 3));
}

TEST_F(HdrReadback, ATextureOfAnotherFormatIsNotRead) {
    const uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    const ComOwner<ID3D11Texture2D> texture = Texture(DXGI_FORMAT_B8G8R8A8_UNORM, 2, 2, pixels, 8);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(StagedCopy(device_.get(), context_.get(), texture.get()));
}

}  // namespace
}  // namespace quirtle
