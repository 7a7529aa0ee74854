#pragma once
// A stand-in for the system's desktop duplication over a real Direct3D 11 texture: it answers
// AcquireNextFrame from a script, hands out the texture as the desktop's frame, and keeps a
// record of how its caller used it.
#include <windows.h>

#include <d3d11.h>
#include <dxgi1_2.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "system/com_owner_win.h"

namespace quirtle::fixture {

// How long an answer of AcquireNextFrame took: this many milliseconds, or the whole wait asked.
constexpr UINT kWholeWait = 0xFFFFFFFF;

// One answer of AcquireNextFrame: a frame (its LastPresentTime 0 for a pointer update only), or
// a failure.
struct FrameAnswer {
    HRESULT result = S_OK;
    LONGLONG lastPresentTime = 1;
    UINT took = 0;
};

struct DuplicationRecord {
    std::vector<UINT> waitsAsked;  // the timeout of each AcquireNextFrame, in order
    int acquired = 0;              // frames handed out
    int released = 0;              // frames given back
    int misuses = 0;  // a frame asked for while one was held, or given back with none held
    bool heldAtEnd = false;
    bool gone = false;                // its last reference released
    std::function<void()> acquiring;  // when set, told as each AcquireNextFrame begins
};

class FakeDuplication final : public IDXGIOutputDuplication {
  public:
    // Answers from the script, then "no frame in the whole wait". Time passes through `wait`
    // (Sleep unless a test keeps its own clock).
    FakeDuplication(ID3D11Texture2D* desktop, std::vector<FrameAnswer> script,
                    DuplicationRecord& record,
                    DXGI_MODE_ROTATION rotation = DXGI_MODE_ROTATION_IDENTITY,
                    std::function<void(UINT)> wait = nullptr);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, UINT, const void*) override;
    HRESULT STDMETHODCALLTYPE SetPrivateDataInterface(REFGUID, const IUnknown*) override;
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, UINT*, void*) override;
    HRESULT STDMETHODCALLTYPE GetParent(REFIID, void** parent) override;

    void STDMETHODCALLTYPE GetDesc(DXGI_OUTDUPL_DESC* description) override;
    HRESULT STDMETHODCALLTYPE AcquireNextFrame(UINT timeoutMilliseconds,
                                               DXGI_OUTDUPL_FRAME_INFO* info,
                                               IDXGIResource** resource) override;
    HRESULT STDMETHODCALLTYPE GetFrameDirtyRects(UINT, RECT*, UINT*) override;
    HRESULT STDMETHODCALLTYPE GetFrameMoveRects(UINT, DXGI_OUTDUPL_MOVE_RECT*, UINT*) override;
    HRESULT STDMETHODCALLTYPE GetFramePointerShape(UINT, void*, UINT*,
                                                   DXGI_OUTDUPL_POINTER_SHAPE_INFO*) override;
    HRESULT STDMETHODCALLTYPE MapDesktopSurface(DXGI_MAPPED_RECT*) override;
    HRESULT STDMETHODCALLTYPE UnMapDesktopSurface() override;
    HRESULT STDMETHODCALLTYPE ReleaseFrame() override;

  private:
    ~FakeDuplication();

    ULONG references_ = 1;
    ComOwner<ID3D11Texture2D> desktop_;
    std::vector<FrameAnswer> script_;
    size_t next_ = 0;
    DuplicationRecord& record_;
    DXGI_MODE_ROTATION rotation_;
    std::function<void(UINT)> wait_;
    bool holding_ = false;
};

// 16-bit float red, green, blue, alpha pixels of a frame, rows from the top; alpha is 1.
struct HalfPixels {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint16_t> values;  // four a pixel

    HalfPixels(UINT w, UINT h, uint16_t red = 0, uint16_t green = 0, uint16_t blue = 0);
    void Set(UINT x, UINT y, uint16_t red, uint16_t green, uint16_t blue);
};

// A texture of these pixels on the device, as the compositor keeps the desktop: 16-bit float,
// default usage. Empty when the device refuses it.
ComOwner<ID3D11Texture2D> FloatTexture(ID3D11Device* device, const HalfPixels& pixels);

}  // namespace quirtle::fixture
