// The wait for a desktop frame, against a stand-in duplication that hands out a real Direct3D 11
// texture (Wine has no Desktop Duplication) and a clock of the test's own: which answers end in
// a frame, how long each wait asks for, and that every frame acquired is given back once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "grab/desktop_duplication_win.h"
#include "grab/hdr_readback_win.h"
#include "tests/grab/fake_duplication_win.h"
#include "tests/grab/test_clock_win.h"

namespace quirtle {
namespace {

using fixture::DuplicationRecord;
using fixture::FakeDuplication;
using fixture::FrameAnswer;
using fixture::kWholeWait;
using fixture::TestClock;

constexpr DWORD kWait = 200;
constexpr LONGLONG kPresented = 123456;  // any time a frame was shown at

class DesktopDuplication : public ::testing::Test {
  protected:
    void SetUp() override {
        libraries_ = GraphicsLibraries::Load();
        ASSERT_TRUE(libraries_) << "dxgi.dll or d3d11.dll missing from the system folder";
        const HRESULT made = libraries_->CreateDevice(nullptr, device_, context_);
        ASSERT_TRUE(SUCCEEDED(made)) << "no Direct3D 11 device: 0x" << std::hex << made;
        ASSERT_TRUE(clock_.Watching()) << "the executable does not import GetTickCount64";
        fixture::HalfPixels pixels(3, 2);
        pixels.Set(0, 0, 0x3C00, 0x3800, 0x0000);  // 1, 0.5, 0
        pixels.Set(2, 1, 0x4100, 0x0001, 0x7BFF);  // 2.5, the smallest half, the largest
        desktopPixels_ = pixels.values;
        desktop_ = fixture::FloatTexture(device_.get(), pixels);
        ASSERT_TRUE(desktop_);
    }
    void TearDown() override {
        desktop_.reset();
        context_.reset();
        device_.reset();
        libraries_.reset();
    }

    // The wait run against a duplication answering from the script; the record says how it was
    // used, and that the caller kept no reference to it.
    std::optional<DuplicatedFrame> Take(const std::vector<FrameAnswer>& script,
                                        DuplicationRecord& record, ID3D11Texture2D* desktop) {
        auto* duplication = new FakeDuplication(desktop, script, record,
                                                DXGI_MODE_ROTATION_ROTATE270, TestClock::Pass);
        std::optional<DuplicatedFrame> frame =
            TakeDesktopFrame(duplication, device_.get(), context_.get(), kWait);
        duplication->Release();
        return frame;
    }

    // The staged frame's pixels as 16-bit floats, rows from the top.
    std::vector<uint16_t> StagedPixels(ID3D11Texture2D* staged) {
        D3D11_TEXTURE2D_DESC description = {};
        staged->GetDesc(&description);
        std::vector<uint16_t> pixels(size_t(description.Width) * description.Height * 4);
        D3D11_MAPPED_SUBRESOURCE mapped = {};
        if (FAILED(context_->Map(staged, 0, D3D11_MAP_READ, 0, &mapped)))
            return {};
        for (UINT y = 0; y < description.Height; ++y) {
            std::memcpy(&pixels[size_t(y) * description.Width * 4],
                        static_cast<const uint8_t*>(mapped.pData) + size_t(y) * mapped.RowPitch,
                        description.Width * 8);
        }
        context_->Unmap(staged, 0);
        return pixels;
    }

    TestClock clock_;
    std::optional<GraphicsLibraries> libraries_;
    ComOwner<ID3D11Device> device_;
    ComOwner<ID3D11DeviceContext> context_;
    ComOwner<ID3D11Texture2D> desktop_;
    std::vector<uint16_t> desktopPixels_;
};

TEST_F(DesktopDuplication, EachAnswerEndsAsTheWaitIntends) {
    const HRESULT timedOut = DXGI_ERROR_WAIT_TIMEOUT, lost = DXGI_ERROR_ACCESS_LOST;
    const struct {
        const char* what;
        std::vector<FrameAnswer> script;
        bool frame;                    // the desktop's frame comes out
        std::vector<UINT> waitsAsked;  // milliseconds, each AcquireNextFrame in order
        int acquired;
    } cases[] = {
        {"the desktop at once", {{S_OK, kPresented, 0}}, true, {200}, 1},
        {"a pointer update first, then the desktop",
         {{S_OK, 0, 30}, {S_OK, kPresented, 5}},
         true,
         {200, 170},
         2},
        {"a wait that ended early is waited again for the time left",
         {{timedOut, 0, 50}, {S_OK, kPresented, 0}},
         true,
         {200, 150},
         1},
        {"two early ends, then the desktop",
         {{timedOut, 0, 0}, {timedOut, 0, 199}, {S_OK, kPresented, 1}},
         true,
         {200, 200, 1},
         1},
        {"no frame in the whole wait", {{timedOut, 0, kWholeWait}}, false, {200}, 0},
        {"pointer updates until the time is up",
         {{S_OK, 0, 120}, {S_OK, 0, 80}},
         false,
         {200, 80},
         2},
        {"access lost", {{lost, 0, 0}}, false, {200}, 0},
        {"access lost after a pointer update", {{S_OK, 0, 10}, {lost, 0, 0}}, false, {200, 190}, 1},
        {"the graphics driver went away", {{DXGI_ERROR_DEVICE_REMOVED, 0, 0}}, false, {200}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DuplicationRecord record;
        const std::optional<DuplicatedFrame> frame = Take(c.script, record, desktop_.get());
        EXPECT_EQ(record.waitsAsked, c.waitsAsked);
        EXPECT_EQ(record.acquired, c.acquired);
        EXPECT_EQ(record.released, c.acquired) << "every frame acquired is given back once";
        EXPECT_EQ(record.misuses, 0) << "a frame asked for while one was held, or given back twice";
        EXPECT_TRUE(record.gone) << "a reference to the duplication kept";
        ASSERT_EQ(frame.has_value(), c.frame);
        if (!frame)
            continue;
        ASSERT_TRUE(frame->staged);
        EXPECT_NE(frame->staged.get(), desktop_.get())
            << "a copy the CPU can read, not the desktop";
        EXPECT_EQ(frame->rotation, FrameRotation::rotate270) << "the duplication's rotation";
        EXPECT_EQ(StagedPixels(frame->staged.get()), desktopPixels_);
    }
}

// A desktop in another format than asked for is no frame to read, and is still given back.
TEST_F(DesktopDuplication, ADesktopOfAnotherFormatIsGivenBackUnread) {
    const uint32_t pixels[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
    D3D11_TEXTURE2D_DESC description = {};
    description.Width = 2;
    description.Height = 2;
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    description.SampleDesc.Count = 1;
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    const D3D11_SUBRESOURCE_DATA data{pixels, 8, 0};
    ComOwner<ID3D11Texture2D> eightBit;
    ASSERT_TRUE(SUCCEEDED(device_->CreateTexture2D(&description, &data, eightBit.put())));
    DuplicationRecord record;
    EXPECT_FALSE(Take({{S_OK, kPresented, 0}}, record, eightBit.get()));
    EXPECT_EQ(record.acquired, 1);
    EXPECT_EQ(record.released, 1);
    EXPECT_EQ(record.misuses, 0);
}

}  // namespace
}  // namespace quirtle
