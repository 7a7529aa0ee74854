/*
 * Reaches DXGI and Direct3D 11 through libraries loaded at run time, and turns a float desktop
 * texture into an upright 32-bit picture. Load gives an object only when both entry points were
 * found, so CreateFactory and CreateDevice call them unchecked. A frame takes two steps:
 * StagedCopy puts it into a texture the CPU can map, then ReadStagedFrame maps that and has the
 * rows converted into a DIB section. Both must use the context of the device that owns the
 * texture.
 */
#include "grab/hdr_readback_win.h"

#include <exception>

#include "grab/hdr_frame_bands.h"
#include "system/dll_search_win.h"

namespace quirtle {

namespace {

// A missing name gives null, which the caller has to check. The step through void* avoids compiler
// warnings about casting between unlike function types.
template <typename Function>
Function Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Unmaps the subresource when it goes.
class MappedTexture {
  public:
    MappedTexture(ID3D11DeviceContext* context, ID3D11Texture2D* texture)
        : context_(context), texture_(texture) {
        // Without the do-not-wait flag, Map blocks until the GPU has finished the copy queued into
        // the texture, so no separate wait is needed.
        mapped_ = SUCCEEDED(context->Map(texture, 0, D3D11_MAP_READ, 0, &data_));
    }
    ~MappedTexture() {
        if (mapped_)
            context_->Unmap(texture_, 0);
    }
    MappedTexture(const MappedTexture&) = delete;
    MappedTexture& operator=(const MappedTexture&) = delete;
    // The pointer, and the pixel data it leads to, are good only while this object lives.
    const D3D11_MAPPED_SUBRESOURCE* get() const { return mapped_ ? &data_ : nullptr; }

  private:
    ID3D11DeviceContext* context_;
    ID3D11Texture2D* texture_;
    D3D11_MAPPED_SUBRESOURCE data_ = {};
    bool mapped_ = false;
};

}  // namespace

std::optional<GraphicsLibraries> GraphicsLibraries::Load() {
    GraphicsLibraries libraries;
    libraries.dxgi_.reset(LoadSystemLibrary(L"dxgi.dll"));
    libraries.d3d11_.reset(LoadSystemLibrary(L"d3d11.dll"));
    if (!libraries.dxgi_ || !libraries.d3d11_)
        return std::nullopt;
    libraries.createFactory_ =
        Entry<CreateFactoryFunction>(libraries.dxgi_.get(), "CreateDXGIFactory1");
    libraries.createDevice_ =
        Entry<CreateDeviceFunction>(libraries.d3d11_.get(), "D3D11CreateDevice");
    if (!libraries.createFactory_ || !libraries.createDevice_)
        return std::nullopt;
    return libraries;
}

HRESULT GraphicsLibraries::CreateFactory(ComOwner<IDXGIFactory1>& factory) const {
    return createFactory_(__uuidof(IDXGIFactory1), factory.put_void());
}

HRESULT GraphicsLibraries::CreateDevice(IDXGIAdapter* adapter, ComOwner<ID3D11Device>& device,
                                        ComOwner<ID3D11DeviceContext>& context) const {
    // A given adapter needs the driver type "unknown"; without one, the hardware device.
    return createDevice_(adapter, adapter ? D3D_DRIVER_TYPE_UNKNOWN : D3D_DRIVER_TYPE_HARDWARE,
                         nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, device.put(), nullptr,
                         context.put());
}

FrameRotation RotationOf(DXGI_MODE_ROTATION rotation) {
    switch (rotation) {
        case DXGI_MODE_ROTATION_ROTATE90:
            return FrameRotation::rotate90;
        case DXGI_MODE_ROTATION_ROTATE180:
            return FrameRotation::rotate180;
        case DXGI_MODE_ROTATION_ROTATE270:
            return FrameRotation::rotate270;
        // Takes in both the identity and the unspecified rotation: the frame is used as it lies.
        default:
            return FrameRotation::identity;
    }
}

ComOwner<ID3D11Texture2D> StagedCopy(ID3D11Device* device, ID3D11DeviceContext* context,
                                     ID3D11Texture2D* texture) {
    D3D11_TEXTURE2D_DESC description = {};
    texture->GetDesc(&description);
    ComOwner<ID3D11Texture2D> staged;
    // The conversion reads four half floats a pixel, so any other format is refused. A
    // multisampled texture cannot be copied into a single-sampled one by region.
    if (description.Format != DXGI_FORMAT_R16G16B16A16_FLOAT || description.SampleDesc.Count != 1)
        return staged;
    // Size and format stay those of the source. One mip level and one slice are enough, as only
    // subresource 0 is copied, and a staging texture may have no bind flags.
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    description.MiscFlags = 0;
    // The copy is only queued here; the contents are there once the texture has been mapped.
    if (FAILED(device->CreateTexture2D(&description, nullptr, staged.put())))
        staged.reset();
    else
        context->CopySubresourceRegion(staged.get(), 0, 0, 0, 0, texture, 0, nullptr);
    return staged;
}

SelectedDibSection ReadStagedFrame(ID3D11DeviceContext* context, ID3D11Texture2D* staged,
                                   FrameRotation rotation, uint32_t sdrWhiteLevel) {
    D3D11_TEXTURE2D_DESC description = {};
    staged->GetDesc(&description);
    const auto width = static_cast<int32_t>(description.Width);
    const auto height = static_cast<int32_t>(description.Height);
    // A quarter turn swaps the sides: a frame 3840 wide and 2160 high becomes a picture 2160 wide
    // and 3840 high.
    const bool turned = rotation == FrameRotation::rotate90 || rotation == FrameRotation::rotate270;
    const int32_t uprightWidth = turned ? height : width, uprightHeight = turned ? width : height;
    SelectedDibSection picture =
        MakeSelectedDibSection(uprightWidth, uprightHeight, 32, RowOrder::topDown);
    if (!picture || description.Format != DXGI_FORMAT_R16G16B16A16_FLOAT)
        return {};
    // Has to stay mapped until the conversion has returned, since the worker threads read straight
    // from its memory.
    const MappedTexture mapped(context, staged);
    if (!mapped.get())
        return {};
    try {
        const ScRgbToSrgb conversion(sdrWhiteLevel);
        // The row pitch comes from the driver and may exceed the pixels' own bytes: 1366 pixels of
        // 8 bytes take 10928, yet the next row can start later.
        ConvertFrameSideBySide(
            conversion,
            {static_cast<const uint8_t*>(mapped.get()->pData), width, height,
             static_cast<int64_t>(mapped.get()->RowPitch)},
            rotation, {picture.section.bits, picture.section.stride, uprightWidth, uprightHeight});
    } catch (const std::exception&) {  // no memory for the tables, or a thread could not start
        return {};
    }
    GdiFlush();  // the section's bits are written; GDI may copy from them now
    return picture;
}

}  // namespace quirtle
