/*
 * Lists the adapters with the outputs they drive and makes a device on a chosen one, both through
 * the libraries handed in. The listing owns the interfaces it returns, so they stay usable after
 * the factory is released here.
 */
#include "grab/graphics_outputs_win.h"

#include <utility>

namespace quirtle {

std::vector<GraphicsAdapter> GraphicsAdaptersNow(const GraphicsLibraries& libraries) {
    std::vector<GraphicsAdapter> adapters;
    ComOwner<IDXGIFactory1> factory;
    if (FAILED(libraries.CreateFactory(factory)))
        return adapters;
    ComOwner<IDXGIAdapter1> adapter;
    for (UINT a = 0; factory->EnumAdapters1(a, adapter.put()) == S_OK; ++a) {
        GraphicsAdapter listed;
        ComOwner<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.put()) == S_OK; ++o) {
            DXGI_OUTPUT_DESC description = {};
            // An output without a description has no name to find it by and is left out.
            if (SUCCEEDED(output->GetDesc(&description)))
                listed.outputs.push_back({description.DeviceName, std::move(output)});
        }
        // Moved only now, because the loop above still enumerates outputs through adapter.
        listed.adapter = std::move(adapter);
        adapters.push_back(std::move(listed));
    }
    return adapters;
}

HRESULT DeviceOnAdapter(const GraphicsLibraries& libraries, IDXGIAdapter* adapter,
                        ComOwner<ID3D11Device>& device, ComOwner<ID3D11DeviceContext>& context) {
    return libraries.CreateDevice(adapter, device, context);
}

}  // namespace quirtle
