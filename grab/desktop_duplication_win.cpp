/*
 * Opens a duplication of an output in float and takes one desktop frame from it. The duplication
 * that DuplicateInFloat opens goes, with the same device, to TakeDesktopFrameBy, which acquires
 * frames until one holds the desktop or the deadline passes. That frame is copied while it is
 * held, so the result outlives its release. The rotation travels with it, because the copy is not
 * turned here.
 */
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

HRESULT DuplicateInFloat(IDXGIOutput* output, ID3D11Device* device,
                         ComOwner<IDXGIOutputDuplication>& duplication) {
    ComOwner<IDXGIOutput5> output5;
    if (const HRESULT asked = output->QueryInterface(__uuidof(IDXGIOutput5), output5.put_void());
        FAILED(asked))
        return asked;
    // Float is the only format offered, so values above SDR white are not cut to 8 bits on the
    // way.
    const DXGI_FORMAT format = DXGI_FORMAT_R16G16B16A16_FLOAT;
    return output5->DuplicateOutput1(device, 0, 1, &format, duplication.put());
}

std::optional<DuplicatedFrame> TakeDesktopFrame(IDXGIOutputDuplication* duplication,
                                                ID3D11Device* device, ID3D11DeviceContext* context,
                                                DWORD waitMilliseconds) {
    return TakeDesktopFrameBy(duplication, device, context, GetTickCount64() + waitMilliseconds);
}

std::optional<DuplicatedFrame> TakeDesktopFrameBy(IDXGIOutputDuplication* duplication,
                                                  ID3D11Device* device,
                                                  ID3D11DeviceContext* context,
                                                  ULONGLONG deadline) {
    DXGI_OUTDUPL_DESC description = {};
    duplication->GetDesc(&description);
    // With the deadline at 4900 and the clock at 5000, the first pass asks once with no wait, and
    // the second gives up.
    for (bool first = true;; first = false) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline && !first)
            return std::nullopt;
        // The times are unsigned: past the deadline the subtraction would wrap to a huge wait,
        // hence the explicit 0.
        const UINT left = now >= deadline ? 0 : static_cast<UINT>(deadline - now);
        DXGI_OUTDUPL_FRAME_INFO info = {};
        ComOwner<IDXGIResource> resource;
        const HRESULT acquired = duplication->AcquireNextFrame(left, &info, resource.put());
        if (acquired == DXGI_ERROR_WAIT_TIMEOUT)
            continue;  // the time left decides
        if (FAILED(acquired))
            return std::nullopt;  // access lost, or the desktop switched
        // Made only after a successful acquire, as there is nothing to release otherwise. It goes
        // on every continue and return below; a frame still held would make the next
        // AcquireNextFrame fail.
        const AcquiredFrame frameHeld(duplication);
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
