#pragma once
// The pieces of an HDR grab that work on any Direct3D 11 device: the system's graphics DLLs,
// loaded only for an HDR monitor and given back after; a device on the adapter that drives the
// monitor; and the readback of a 16-bit float (scRGB) texture into an upright 8-bit picture.
// Taking the frame itself from the desktop (Desktop Duplication) is in desktop_duplication_win.
#include <windows.h>

#include <d3d11.h>
#include <dxgi1_2.h>

#include <cstdint>
#include <optional>

#include "pixels/scrgb_to_srgb.h"
#include "system/com_owner_win.h"
#include "pixels/dib_section_win.h"
#include "system/owners_win.h"

namespace quirtle {

// dxgi.dll and d3d11.dll from the system folder, for as long as this lives. Objects made through
// it must go before it does.
class GraphicsLibraries {
  public:
    // Both, or none when either is missing (systems without Direct3D 11) or lacks the entry.
    static std::optional<GraphicsLibraries> Load();

    HRESULT CreateFactory(ComOwner<IDXGIFactory1>& factory) const;
    // A device on the adapter (the system's default one when null), for copying and reading.
    HRESULT CreateDevice(IDXGIAdapter* adapter, ComOwner<ID3D11Device>& device,
                         ComOwner<ID3D11DeviceContext>& context) const;

  private:
    using CreateFactoryFunction = HRESULT(WINAPI*)(REFIID, void**);
    using CreateDeviceFunction = decltype(&D3D11CreateDevice);
    unique_hmodule dxgi_;
    unique_hmodule d3d11_;
    CreateFactoryFunction createFactory_ = nullptr;
    CreateDeviceFunction createDevice_ = nullptr;
};

// DXGI_OUTDUPL_DESC.Rotation as the conversion takes it (unspecified counts as upright).
FrameRotation RotationOf(DXGI_MODE_ROTATION rotation);

// A CPU-readable copy of a 16-bit float RGBA texture; empty when the texture has another format
// or the copy cannot be made.
ComOwner<ID3D11Texture2D> StagedCopy(ID3D11Device* device, ID3D11DeviceContext* context,
                                     ID3D11Texture2D* texture);

// The staged texture read back and converted at the SDR white level, turned upright, as a 32-bit
// section selected in a DC of its own; empty on any failure.
SelectedDibSection ReadStagedFrame(ID3D11DeviceContext* context, ID3D11Texture2D* staged,
                                   FrameRotation rotation, uint32_t sdrWhiteLevel);

}  // namespace quirtle
