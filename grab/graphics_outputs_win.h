#pragma once
// The graphics adapters of the system and the outputs (monitors) each drives, by GDI name, as a
// capture with HDR monitors needs them: one listing and one device per adapter for all of its
// monitors.
#include <windows.h>

#include <d3d11.h>
#include <dxgi1_2.h>

#include <string>
#include <vector>

#include "grab/hdr_readback_win.h"
#include "system/com_owner_win.h"

namespace quirtle {

struct GraphicsOutput {
    std::wstring gdiName;  // DXGI_OUTPUT_DESC.DeviceName, as GDI names the monitor
    ComOwner<IDXGIOutput> output;
};

struct GraphicsAdapter {
    ComOwner<IDXGIAdapter1> adapter;
    std::vector<GraphicsOutput> outputs;
};

// Every adapter and its outputs, through one factory; none when the factory cannot be made.
std::vector<GraphicsAdapter> GraphicsAdaptersNow(const GraphicsLibraries& libraries);
// How a capture lists them: GraphicsAdaptersNow in every capture.
using AdapterLister = std::vector<GraphicsAdapter> (*)(const GraphicsLibraries&);

// A device on the adapter for copying and reading its outputs' frames.
HRESULT DeviceOnAdapter(const GraphicsLibraries& libraries, IDXGIAdapter* adapter,
                        ComOwner<ID3D11Device>& device, ComOwner<ID3D11DeviceContext>& context);
// How a capture makes it: DeviceOnAdapter in every capture.
using DeviceMaker = HRESULT (*)(const GraphicsLibraries&, IDXGIAdapter*, ComOwner<ID3D11Device>&,
                                ComOwner<ID3D11DeviceContext>&);

}  // namespace quirtle
