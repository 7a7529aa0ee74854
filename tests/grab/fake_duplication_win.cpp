/*
 * Plays a scripted desktop duplication over one texture, so that capture code can run where the
 * system offers none. Each acquire takes the next scripted answer, lets its time pass, then fails
 * or hands out the texture, and a frame handed out must be given back before the next acquire.
 * What the caller did goes into a record the test owns, which therefore has to outlive the object.
 * The helpers at the end build the 16-bit float texture that serves as the desktop.
 */
#include "tests/grab/fake_duplication_win.h"

#include <algorithm>
#include <utility>

namespace quirtle::fixture {

FakeDuplication::FakeDuplication(ID3D11Texture2D* desktop, std::vector<FrameAnswer> script,
                                 DuplicationRecord& record, DXGI_MODE_ROTATION rotation,
                                 std::function<void(UINT)> wait)
    : script_(std::move(script)),
      record_(record),
      rotation_(rotation),
      wait_(wait ? std::move(wait) : [](UINT milliseconds) { Sleep(milliseconds); }) {
    // The caller keeps its own reference; this one belongs to desktop_, which gives it up when the
    // object goes.
    desktop->AddRef();
    *desktop_.put() = desktop;
}

// Runs only through the last Release, so a caller that leaks a reference leaves gone false.
FakeDuplication::~FakeDuplication() {
    record_.heldAtEnd = holding_;
    record_.gone = true;
}

HRESULT FakeDuplication::QueryInterface(REFIID id, void** object) {
    if (!object)
        return E_POINTER;
    if (id == __uuidof(IUnknown) || id == __uuidof(IDXGIObject) ||
        id == __uuidof(IDXGIOutputDuplication)) {
        *object = static_cast<IDXGIOutputDuplication*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG FakeDuplication::AddRef() {
    return ++references_;
}

ULONG FakeDuplication::Release() {
    // The count is kept in a local because no member may be read after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT FakeDuplication::SetPrivateData(REFGUID, UINT, const void*) {
    return E_NOTIMPL;
}
HRESULT FakeDuplication::SetPrivateDataInterface(REFGUID, const IUnknown*) {
    return E_NOTIMPL;
}
HRESULT FakeDuplication::GetPrivateData(REFGUID, UINT*, void*) {
    return E_NOTIMPL;
}
HRESULT FakeDuplication::GetParent(REFIID, void** parent) {
    if (parent)
        *parent = nullptr;
    return E_NOTIMPL;
}

// The size is the texture's own, not turned by rotation_: an 800 by 640 frame marked ROTATE90 is
// described as 800 by 640.
void FakeDuplication::GetDesc(DXGI_OUTDUPL_DESC* description) {
    D3D11_TEXTURE2D_DESC texture = {};
    desktop_->GetDesc(&texture);
    *description = {};
    description->ModeDesc.Width = texture.Width;
    description->ModeDesc.Height = texture.Height;
    description->ModeDesc.Format = texture.Format;
    description->Rotation = rotation_;
    description->DesktopImageInSystemMemory = FALSE;
}

HRESULT FakeDuplication::AcquireNextFrame(UINT timeoutMilliseconds, DXGI_OUTDUPL_FRAME_INFO* info,
                                          IDXGIResource** resource) {
    // Noted before any check, so refused calls leave their timeout here too.
    record_.waitsAsked.push_back(timeoutMilliseconds);
    if (record_.acquiring)
        record_.acquiring();
    if (!info || !resource)
        return E_INVALIDARG;
    *resource = nullptr;
    // A refused call uses up no script entry and passes no time.
    if (holding_) {  // the system wants the previous frame back first
        ++record_.misuses;
        return DXGI_ERROR_INVALID_CALL;
    }
    const FrameAnswer answer = next_ < script_.size()
                                   ? script_[next_++]
                                   : FrameAnswer{DXGI_ERROR_WAIT_TIMEOUT, 0, kWholeWait};
    // The wait never exceeds the timeout: an answer that took 30 with a timeout of 16 waits 16,
    // and its result stays as scripted.
    const UINT took = answer.took == kWholeWait ? timeoutMilliseconds
                                                : std::min(answer.took, timeoutMilliseconds);
    if (took > 0)
        wait_(took);
    // A failure leaves nothing held, so no ReleaseFrame is due for it.
    if (FAILED(answer.result))  // DXGI_ERROR_WAIT_TIMEOUT among them
        return answer.result;
    *info = {};
    info->LastPresentTime.QuadPart = answer.lastPresentTime;
    // A present time of 0 gives 0 accumulated frames, yet the frame still counts as held and must
    // be released.
    info->AccumulatedFrames = answer.lastPresentTime != 0 ? 1 : 0;
    // The caller gets a reference to the desktop texture itself, not a copy, and releases it
    // separately from ReleaseFrame.
    const HRESULT asked =
        desktop_->QueryInterface(__uuidof(IDXGIResource), reinterpret_cast<void**>(resource));
    if (FAILED(asked))
        return asked;
    holding_ = true;
    ++record_.acquired;
    return S_OK;
}

HRESULT FakeDuplication::GetFrameDirtyRects(UINT, RECT*, UINT*) {
    return DXGI_ERROR_UNSUPPORTED;
}
HRESULT FakeDuplication::GetFrameMoveRects(UINT, DXGI_OUTDUPL_MOVE_RECT*, UINT*) {
    return DXGI_ERROR_UNSUPPORTED;
}
HRESULT FakeDuplication::GetFramePointerShape(UINT, void*, UINT*,
                                              DXGI_OUTDUPL_POINTER_SHAPE_INFO*) {
    return DXGI_ERROR_UNSUPPORTED;
}
HRESULT FakeDuplication::MapDesktopSurface(DXGI_MAPPED_RECT*) {
    return DXGI_ERROR_UNSUPPORTED;  // the desktop is in video memory, as it usually is
}
HRESULT FakeDuplication::UnMapDesktopSurface() {
    return DXGI_ERROR_UNSUPPORTED;
}

HRESULT FakeDuplication::ReleaseFrame() {
    if (!holding_) {
        ++record_.misuses;
        return DXGI_ERROR_INVALID_CALL;
    }
    // From here acquired and released agree again; they differ by one while a frame is held.
    holding_ = false;
    ++record_.released;
    return S_OK;
}

HalfPixels::HalfPixels(UINT w, UINT h, uint16_t red, uint16_t green, uint16_t blue)
    : width(w), height(h), values(size_t(w) * h * 4) {
    for (size_t i = 0; i < values.size(); i += 4) {
        values[i] = red;
        values[i + 1] = green;
        values[i + 2] = blue;
        values[i + 3] = 0x3C00;
    }
}

void HalfPixels::Set(UINT x, UINT y, uint16_t red, uint16_t green, uint16_t blue) {
    // Needs x below width and y below height. In a frame 640 wide, pixel (3, 98) starts at (98 *
    // 640 + 3) * 4 = 250892; its alpha is left as it was.
    uint16_t* pixel = &values[(size_t(y) * width + x) * 4];
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
}

ComOwner<ID3D11Texture2D> FloatTexture(ID3D11Device* device, const HalfPixels& pixels) {
    D3D11_TEXTURE2D_DESC description = {};
    description.Width = pixels.width;
    description.Height = pixels.height;
    description.MipLevels = 1;
    description.ArraySize = 1;
    description.Format = DXGI_FORMAT_R16G16B16A16_FLOAT;
    description.SampleDesc.Count = 1;
    description.Usage = D3D11_USAGE_DEFAULT;
    description.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    // Four channels of two bytes make 8 bytes a pixel, so 640 pixels give a row pitch of 5120.
    const D3D11_SUBRESOURCE_DATA data{pixels.values.data(), pixels.width * 8, 0};
    ComOwner<ID3D11Texture2D> texture;
    if (FAILED(device->CreateTexture2D(&description, &data, texture.put())))
        texture.reset();
    return texture;
}

}  // namespace quirtle::fixture
