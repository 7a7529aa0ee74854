#pragma once
// The one step of an HDR grab that needs a real desktop compositor (Desktop Duplication, which
// Wine does not offer): a frame of the monitor's desktop as 16-bit float scRGB, copied where the
// CPU can read it.
#include <windows.h>

#include <d3d11.h>
#include <dxgi1_2.h>

#include <optional>

#include "pixels/scrgb_to_srgb.h"
#include "system/com_owner_win.h"

namespace quirtle {

struct DuplicatedFrame {
    ComOwner<ID3D11Texture2D> staged;  // the frame as the panel shows it, not yet upright
    FrameRotation rotation = FrameRotation::identity;
};

// Waits at most `waitMilliseconds` for a frame that holds the desktop (the first one of a new
// duplication may carry only a pointer update). Nothing when the system offers no duplication
// in 16-bit float (before Windows 10 1703), access is lost or denied (a secure desktop), or no
// such frame comes in time.
std::optional<DuplicatedFrame> DuplicateHdrFrame(IDXGIOutput* output, ID3D11Device* device,
                                                 ID3D11DeviceContext* context,
                                                 DWORD waitMilliseconds);

}  // namespace quirtle
