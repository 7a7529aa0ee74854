#include "grab/desktop_duplication_win.h"

#include <dxgi1_5.h>

#include "grab/hdr_readback_win.h"

namespace quirtle {

namespace {

// Gives the acquired frame back to the duplication when it goes.
class AcquiredFrame {
  public:
    explicit AcquiredFrame(IDXGIOutputDuplication* duplication) : duplication_(duplication) {}
    ~AcquiredFrame() { duplication_->ReleaseFrame(); }
    AcquiredFrame(const AcquiredFrame&) = delete;
    AcquiredFrame& operator=(const AcquiredFrame&) = delete;

  private:
    IDXGIOutputDuplication* duplication_;
};

}  // namespace

std::optional<DuplicatedFrame> DuplicateHdrFrame(IDXGIOutput* output, ID3D11Device* device,
                                                 ID3D11DeviceContext* context,
                                                 DWORD waitMilliseconds) {
    ComOwner<IDXGIOutput5> output5;
    if (FAILED(output->QueryInterface(__uuidof(IDXGIOutput5), output5.put_void())))
        return std::nullopt;
    const DXGI_FORMAT format = DXGI_FORMAT_R16G16B16A16_FLOAT;
    ComOwner<IDXGIOutputDuplication> duplication;
    if (FAILED(output5->DuplicateOutput1(device, 0, 1, &format, duplication.put())))
        return std::nullopt;
    DXGI_OUTDUPL_DESC description = {};
    duplication->GetDesc(&description);
    const ULONGLONG deadline = GetTickCount64() + waitMilliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return std::nullopt;
        DXGI_OUTDUPL_FRAME_INFO info = {};
        ComOwner<IDXGIResource> resource;
        if (FAILED(duplication->AcquireNextFrame(static_cast<UINT>(deadline - now), &info,
                                                 resource.put())))
            return std::nullopt;  // timed out, access lost, or the desktop switched
        const AcquiredFrame acquired(duplication.get());
        if (info.LastPresentTime.QuadPart == 0)
            continue;  // a pointer update only
        const auto texture = resource.As<ID3D11Texture2D>();
        if (!texture)
            return std::nullopt;
        DuplicatedFrame frame{StagedCopy(device, context, texture.get()),
                              RotationOf(description.Rotation)};
        if (!frame.staged)
            return std::nullopt;
        return frame;
    }
}

}  // namespace quirtle
