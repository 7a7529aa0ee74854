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

// Opens the duplication of the output's desktop in 16-bit float for the device. Fails before
// Windows 10 1703 (no IDXGIOutput5), on a secure desktop, and where the system offers no
// duplication at all.
HRESULT DuplicateInFloat(IDXGIOutput* output, ID3D11Device* device,
                         ComOwner<IDXGIOutputDuplication>& duplication);
// How a grab opens an output's duplication: DuplicateInFloat in every capture.
using DuplicationOpener = HRESULT (*)(IDXGIOutput*, ID3D11Device*,
                                      ComOwner<IDXGIOutputDuplication>&);

// Waits until `deadline` (GetTickCount64's time) for a frame that holds the desktop (the first
// one of a new duplication may carry only a pointer update; a wait that ends early is waited again
// for the time left). It asks at least once, without waiting when the deadline has passed: a
// frame already there is still taken, so duplications sharing one deadline all get theirs. Each
// frame acquired is released before the next is asked for and before this returns. Nothing when
// access is lost or denied (a mode change, a secure desktop), or no such frame comes in time.
std::optional<DuplicatedFrame> TakeDesktopFrameBy(IDXGIOutputDuplication* duplication,
                                                  ID3D11Device* device,
                                                  ID3D11DeviceContext* context, ULONGLONG deadline);
// The same, waiting at most `waitMilliseconds` from now.
std::optional<DuplicatedFrame> TakeDesktopFrame(IDXGIOutputDuplication* duplication,
                                                ID3D11Device* device, ID3D11DeviceContext* context,
                                                DWORD waitMilliseconds);

}  // namespace quirtle
