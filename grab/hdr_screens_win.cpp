#include "grab/hdr_screens_win.h"

#include <exception>
#include <string>
#include <utility>

#include "grab/desktop_duplication_win.h"

namespace quirtle {

namespace {

// A frame normally comes at once; a desktop that shows nothing new gives none after the first.
constexpr DWORD kFrameWaitMilliseconds = 200;

struct NamedMonitor {
    std::wstring gdiName;
    ScreenRect rect;
};

struct NamedMonitors {
    std::vector<NamedMonitor> list;
    std::exception_ptr failure;  // none may cross the callback
};

BOOL CALLBACK AddNamedMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM listed) {
    auto& monitors = *reinterpret_cast<NamedMonitors*>(listed);
    try {
        MONITORINFOEXW info = {};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
            const RECT& r = info.rcMonitor;
            monitors.list.push_back({info.szDevice, {r.left, r.top, r.right, r.bottom}});
        }
        return TRUE;
    } catch (...) {
        monitors.failure = std::current_exception();
        return FALSE;
    }
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

HdrScreens HdrScreens::Now() {
    return HdrScreens(HdrDisplaysNow());
}

HdrScreens::HdrScreens(const std::vector<HdrDisplay>& displays, HdrMonitorGrab grab)
    : grab_(grab ? grab : GrabHdrMonitor) {
    if (displays.empty())
        return;
    NamedMonitors monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddNamedMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.failure)
        std::rethrow_exception(monitors.failure);
    for (const HdrDisplay& display : displays) {
        for (const NamedMonitor& monitor : monitors.list) {
            if (monitor.gdiName == display.gdiName)
                screens_.push_back({display, monitor.rect, false, {}});
        }
    }
}

bool HdrScreens::CopyPiece(TBitmap& picture, const ScreenPiece& piece) {
    for (Screen& screen : screens_) {
        if (!Inside(piece.source, screen.rect))
            continue;
        if (!screen.grabbed) {
            screen.grabbed = true;
            if (!librariesTried_) {
                librariesTried_ = true;
                libraries_ = GraphicsLibraries::Load();
            }
            if (libraries_)
                screen.picture = grab_(*libraries_, screen.display, screen.rect);
        }
        if (!screen.picture)
            return false;
        const RECT source{piece.source.left - screen.rect.left, piece.source.top - screen.rect.top,
                          piece.source.right - screen.rect.left,
                          piece.source.bottom - screen.rect.top};
        picture.CopyFromDc(screen.picture.dc.get(), source,
                           POINT{piece.destination.x, piece.destination.y});
        return true;
    }
    return false;
}

SelectedDibSection GrabHdrMonitor(const GraphicsLibraries& libraries, const HdrDisplay& display,
                                  const ScreenRect& monitor) {
    ComOwner<IDXGIFactory1> factory;
    if (FAILED(libraries.CreateFactory(factory)))
        return {};
    ComOwner<IDXGIAdapter1> adapter;
    for (UINT a = 0; factory->EnumAdapters1(a, adapter.put()) == S_OK; ++a) {
        ComOwner<IDXGIOutput> output;
        for (UINT o = 0; adapter->EnumOutputs(o, output.put()) == S_OK; ++o) {
            DXGI_OUTPUT_DESC description = {};
            if (FAILED(output->GetDesc(&description)) || display.gdiName != description.DeviceName)
                continue;
            ComOwner<ID3D11Device> device;
            ComOwner<ID3D11DeviceContext> context;
            if (FAILED(libraries.CreateDevice(adapter.get(), device, context)))
                return {};
            std::optional<DuplicatedFrame> frame = DuplicateHdrFrame(
                output.get(), device.get(), context.get(), kFrameWaitMilliseconds);
            if (!frame)
                return {};
            // A frame of another size than the monitor (a mode change under way) is not its
            // picture.
            D3D11_TEXTURE2D_DESC staged = {};
            frame->staged->GetDesc(&staged);
            const bool turned = frame->rotation == FrameRotation::rotate90 ||
                                frame->rotation == FrameRotation::rotate270;
            if ((turned ? staged.Height : staged.Width) != UINT(monitor.Width()) ||
                (turned ? staged.Width : staged.Height) != UINT(monitor.Height()))
                return {};
            return ReadStagedFrame(context.get(), frame->staged.get(), frame->rotation,
                                   display.sdrWhiteLevel);
        }
    }
    return {};
}

}  // namespace quirtle
