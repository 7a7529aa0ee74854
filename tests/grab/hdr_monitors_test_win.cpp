// Two and three HDR monitors in one capture, on one graphics adapter or two: every monitor's
// desktop is duplicated before any frame is waited for, the libraries' factory is made once and a
// device once per adapter, the frames are waited for against one shared deadline (a clock of the
// test's own), each monitor's pixels come from its own frame, and a monitor whose duplication or
// frame fails is copied from the screen while the others keep theirs. Wine has one adapter with
// one output and no Desktop Duplication: the listing hands out Wine's real adapter and output
// objects under the monitors' names, the duplications are stand-ins over real textures.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "grab/hdr_screens_win.h"
#include "grab/screen_capture_win.h"
#include "tests/grab/fake_duplication_win.h"
#include "tests/grab/monitor_layout_stand_in_win.h"
#include "tests/grab/screen_pattern_win.h"
#include "tests/grab/test_clock_win.h"
#include "tests/pixels/bitmap_fixtures_win.h"
#include "tests/pixels/scrgb_reference.h"

namespace quirtle {
namespace {

using fixture::Colour;
using fixture::DuplicationRecord;
using fixture::FrameAnswer;
using fixture::HalfPixels;
using fixture::kWholeWait;
using fixture::TestClock;

constexpr int kMonitors = 3;
constexpr int kSide = 20;  // each monitor 20 by 20 pixels, side by side from x = 600
constexpr int32_t kLeft = 600, kTop = 90;
const wchar_t* const kNames[kMonitors] = {L"\\\\.\\DISPLAY1", L"\\\\.\\DISPLAY2",
                                          L"\\\\.\\DISPLAY3"};
constexpr uint32_t kWhiteLevel = 2500;
constexpr LONGLONG kPresented = 31337;
constexpr Colour kMagenta = 0xFF00FF;  // the screen where the monitors are
// The grabbed rectangle: across all three monitors, a few pixels in from the outer edges.
constexpr RECT kTarget{kLeft + 5, kTop + 3, kLeft + 3 * kSide - 5, kTop + kSide};

// Monitor m's own desktop, SDR content that comes back as its own codes.
Colour MonitorColour(int m, int32_t x, int32_t y) {
    return Colour(uint32_t(40 + 80 * m) << 16 | uint32_t(10 + 12 * x) << 8 | uint32_t(7 + 12 * y));
}

HalfPixels MonitorFrame(int m) {
    HalfPixels frame(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const Colour c = MonitorColour(m, x, y);
            frame.Set(UINT(x), UINT(y), reference::SdrCodeAsScRgb(int(c >> 16 & 0xFF), kWhiteLevel),
                      reference::SdrCodeAsScRgb(int(c >> 8 & 0xFF), kWhiteLevel),
                      reference::SdrCodeAsScRgb(int(c & 0xFF), kWhiteLevel));
        }
    }
    return frame;
}

// The capture as the stand-ins see it: which adapter drives which HDR monitor, what each
// duplication answers, and what the grab did with them.
struct Scene {
    std::vector<std::vector<int>> adapters;  // the HDR monitors of each adapter
    HRESULT opening[kMonitors] = {S_OK, S_OK, S_OK};
    std::vector<FrameAnswer> scripts[kMonitors];

    const GraphicsLibraries* libraries = nullptr;
    int listings = 0;
    std::vector<std::pair<IDXGIAdapter*, size_t>> adapterObjects;  // each listed, its place
    IDXGIOutput* outputObjects[kMonitors] = {};
    std::vector<int> devicesMade;  // per adapter of the scene, over every listing
    ID3D11Device* adapterDevice[kMonitors] = {};
    ID3D11Device* deviceUsed[kMonitors] = {};
    int opened[kMonitors] = {};
    DuplicationRecord records[kMonitors];
    std::vector<std::string> calls;  // "duplicate" and "acquire", in order
};
Scene scene;

std::vector<HdrDisplay> SceneDisplays() {
    std::vector<HdrDisplay> displays;
    for (const std::vector<int>& monitors : scene.adapters)
        for (const int m : monitors)
            displays.push_back({kNames[m], kWhiteLevel});
    return displays;
}

// Wine's one adapter and output, fresh objects for each adapter and monitor of the scene.
std::vector<GraphicsAdapter> ListSceneAdapters(const GraphicsLibraries& libraries) {
    ++scene.listings;
    scene.libraries = &libraries;
    std::vector<GraphicsAdapter> listed;
    ComOwner<IDXGIFactory1> factory;
    if (FAILED(libraries.CreateFactory(factory)))
        return listed;
    for (size_t a = 0; a < scene.adapters.size(); ++a) {
        const std::vector<int>& monitors = scene.adapters[a];
        GraphicsAdapter adapter;  // Wine gives a new object for every call
        if (factory->EnumAdapters1(0, adapter.adapter.put()) != S_OK)
            return {};
        for (const int m : monitors) {
            ComOwner<IDXGIOutput> output;
            if (adapter.adapter->EnumOutputs(0, output.put()) != S_OK)
                return {};
            scene.outputObjects[m] = output.get();
            adapter.outputs.push_back({kNames[m], std::move(output)});
        }
        scene.adapterObjects.push_back({adapter.adapter.get(), a});
        listed.push_back(std::move(adapter));
    }
    return listed;
}

HRESULT MakeSceneDevice(const GraphicsLibraries& libraries, IDXGIAdapter* adapter,
                        ComOwner<ID3D11Device>& device, ComOwner<ID3D11DeviceContext>& context) {
    // The latest listing's: an object of an earlier one may have left its address to another.
    const auto found =
        std::find_if(scene.adapterObjects.rbegin(), scene.adapterObjects.rend(),
                     [adapter](const auto& listed) { return listed.first == adapter; });
    if (found == scene.adapterObjects.rend())
        return E_INVALIDARG;  // not an adapter of a listing
    const size_t a = found->second;
    ++scene.devicesMade[a];
    const HRESULT made = libraries.CreateDevice(adapter, device, context);
    if (SUCCEEDED(made))
        for (const int m : scene.adapters[a])
            scene.adapterDevice[m] = device.get();
    return made;
}

HRESULT OpenSceneDuplication(IDXGIOutput* output, ID3D11Device* device,
                             ComOwner<IDXGIOutputDuplication>& duplication) {
    const auto found =
        std::find(std::begin(scene.outputObjects), std::end(scene.outputObjects), output);
    if (found == std::end(scene.outputObjects))
        return E_INVALIDARG;
    const int m = int(found - std::begin(scene.outputObjects));
    ++scene.opened[m];
    scene.deviceUsed[m] = device;
    scene.calls.push_back("duplicate");
    if (FAILED(scene.opening[m]))
        return scene.opening[m];
    const ComOwner<ID3D11Texture2D> texture = fixture::FloatTexture(device, MonitorFrame(m));
    if (!texture)
        return E_OUTOFMEMORY;
    scene.records[m].acquiring = [] { scene.calls.push_back("acquire"); };
    *duplication.put() =
        new fixture::FakeDuplication(texture.get(), scene.scripts[m], scene.records[m],
                                     DXGI_MODE_ROTATION_IDENTITY, TestClock::Pass);
    return S_OK;
}

class HdrMonitors : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = Scene{};
        pattern_.emplace(RECT{kLeft - 10, kTop - 10, kLeft + 3 * kSide + 10, kTop + kSide + 10},
                         kMagenta, std::vector<fixture::ScreenPixel>{});
        ASSERT_TRUE(pattern_->Shown()) << "the screen does not show the pattern window";
        std::vector<fixture::StandInMonitor> monitors;
        for (int m = 0; m < kMonitors; ++m)
            monitors.push_back(
                {kNames[m], {kLeft + m * kSide, kTop, kLeft + (m + 1) * kSide, kTop + kSide}});
        layout_.emplace(monitors);
        ASSERT_TRUE(layout_->Watching());
        ASSERT_TRUE(clock_.Watching()) << "the executable does not import GetTickCount64";
    }
    void TearDown() override {
        scene = Scene{};
        layout_.reset();
        pattern_.reset();
    }

    static TBitmap Grab() {
        HdrSource source;
        source.displays = SceneDisplays;
        source.adapters = ListSceneAdapters;
        source.device = MakeSceneDevice;
        source.duplicate = OpenSceneDuplication;
        return GrabDesktopRect(kTarget, kBlackOffMonitors, source);
    }

    std::optional<fixture::ScreenPattern> pattern_;
    std::optional<fixture::MonitorLayoutStandIn> layout_;
    TestClock clock_;
};

TEST_F(HdrMonitors, AreDuplicatedTogetherAndWaitedForOnce) {
    const HRESULT timedOut = DXGI_ERROR_WAIT_TIMEOUT, lost = DXGI_ERROR_ACCESS_LOST;
    const FrameAnswer atOnce{S_OK, kPresented, 0}, never{timedOut, 0, kWholeWait};
    const struct {
        const char* what;
        std::vector<std::vector<int>> adapters;
        HRESULT opening[kMonitors];
        std::vector<FrameAnswer> scripts[kMonitors];
        std::vector<UINT> waitsAsked[kMonitors];  // milliseconds, each AcquireNextFrame in order
        bool fromFrame[kMonitors];                // else from the screen
    } cases[] = {
        {"two on one adapter, both frames at once",
         {{0, 1}},
         {S_OK, S_OK, S_OK},
         {{atOnce}, {atOnce}, {}},
         {{200}, {200}, {}},
         {true, true, false}},
        {"three on one adapter, every frame at once",
         {{0, 1, 2}},
         {S_OK, S_OK, S_OK},
         {{atOnce}, {atOnce}, {atOnce}},
         {{200}, {200}, {200}},
         {true, true, true}},
        {"three on one adapter, frames late: each waits only what is left of the one wait",
         {{0, 1, 2}},
         {S_OK, S_OK, S_OK},
         {{{S_OK, kPresented, 120}}, {{S_OK, kPresented, 50}}, {never}},
         {{200}, {80}, {30}},
         {true, true, false}},
        {"no frame anywhere: one wait for all, not one each",
         {{0, 1, 2}},
         {S_OK, S_OK, S_OK},
         {{never}, {never}, {never}},
         {{200}, {0}, {0}},
         {false, false, false}},
        {"the first frame never comes: the others, already there, are still taken",
         {{0, 1, 2}},
         {S_OK, S_OK, S_OK},
         {{never}, {atOnce}, {atOnce}},
         {{200}, {0}, {0}},
         {false, true, true}},
        {"a pointer update first: the next monitor waits only what is left",
         {{0, 1, 2}},
         {S_OK, S_OK, S_OK},
         {{{S_OK, 0, 10}, atOnce}, {{S_OK, kPresented, 15}}, {atOnce}},
         {{200, 190}, {190}, {175}},
         {true, true, true}},
        {"two adapters: one monitor on the first, two on the second",
         {{0}, {1, 2}},
         {S_OK, S_OK, S_OK},
         {{atOnce}, {atOnce}, {atOnce}},
         {{200}, {200}, {200}},
         {true, true, true}},
        {"two adapters, one monitor each",
         {{2}, {0}},
         {S_OK, S_OK, S_OK},
         {{atOnce}, {}, {{S_OK, kPresented, 40}}},
         {{160}, {}, {200}},
         {true, false, true}},
        {"the middle monitor's duplication fails",
         {{0, 1, 2}},
         {S_OK, DXGI_ERROR_UNSUPPORTED, S_OK},
         {{atOnce}, {}, {atOnce}},
         {{200}, {}, {200}},
         {true, false, true}},
        {"the middle monitor's access is lost",
         {{0, 1, 2}},
         {S_OK, S_OK, S_OK},
         {{atOnce}, {{lost, 0, 0}}, {atOnce}},
         {{200}, {200}, {200}},
         {true, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene = Scene{};
        scene.adapters = c.adapters;
        scene.devicesMade.assign(c.adapters.size(), 0);
        for (int m = 0; m < kMonitors; ++m) {
            scene.opening[m] = c.opening[m];
            scene.scripts[m] = c.scripts[m];
        }
        const ULONGLONG before = TestClock::Passed();

        const TBitmap picture = Grab();

        const fixture::Pixels expected = fixture::Filled(
            kTarget.right - kTarget.left, kTarget.bottom - kTarget.top, [&](int32_t x, int32_t y) {
                const int32_t onDesktop = kTarget.left + x - kLeft;
                const int m = onDesktop / kSide;
                return c.fromFrame[m] ? MonitorColour(m, onDesktop % kSide, kTarget.top + y - kTop)
                                      : kMagenta;
            });
        EXPECT_TRUE(fixture::SamePixels(fixture::ReadPixels(picture), expected));
        EXPECT_LE(TestClock::Passed() - before, 200u) << "waited longer than the one wait";
        EXPECT_EQ(scene.listings, 1) << "the factory made once for the capture";
        EXPECT_EQ(scene.devicesMade, std::vector<int>(c.adapters.size(), 1))
            << "a device once for each adapter";
        const auto firstAcquire = std::find(scene.calls.begin(), scene.calls.end(), "acquire");
        EXPECT_EQ(std::count(firstAcquire, scene.calls.end(), "duplicate"), 0)
            << "a desktop duplicated after a frame was waited for";
        for (const std::vector<int>& monitors : c.adapters) {
            for (const int m : monitors) {
                SCOPED_TRACE(m);
                EXPECT_EQ(scene.opened[m], 1);
                EXPECT_EQ(scene.deviceUsed[m], scene.adapterDevice[m])
                    << "duplicated for the device of its own adapter";
            }
        }
        for (int m = 0; m < kMonitors; ++m) {
            SCOPED_TRACE(m);
            const DuplicationRecord& record = scene.records[m];
            EXPECT_EQ(record.waitsAsked, c.waitsAsked[m]);
            EXPECT_EQ(record.released, record.acquired) << "every frame acquired given back once";
            EXPECT_EQ(record.misuses, 0);
            EXPECT_FALSE(record.heldAtEnd);
            if (scene.opened[m] == 1 && SUCCEEDED(c.opening[m])) {
                EXPECT_TRUE(record.gone) << "the duplication outlived the grab";
            }
        }
    }
}

}  // namespace
}  // namespace quirtle
