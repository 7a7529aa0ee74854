/*
 * Matches displays reported as HDR to monitor rectangles, turns their desktops into pictures, and
 * copies pieces of those pictures into a capture. The constructor fills screens_; GrabFor and
 * CopyPiece then pass screens not yet tried to Grab, which loads the graphics libraries once and
 * calls grab_. By default that is GrabHdrMonitors, which works in passes (open the duplications,
 * take the frames, release, convert) joined by indices into the monitor and adapter lists. A
 * monitor that fails on the way keeps an empty picture, and CopyPiece answers false for it.
 */
#include "grab/hdr_screens_win.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "grab/desktop_duplication_win.h"

namespace quirtle {

namespace {

// A frame normally comes at once; a desktop that shows nothing new gives none after the first.
// One wait for all the monitors of a capture: theirs are duplicated before it starts, so their
// frames arrive during it side by side.
constexpr DWORD kFrameWaitMilliseconds = 200;

// Made at most once for an adapter and shared by its monitors; both members are filled together or
// the whole entry is absent.
struct AdapterDevice {
    ComOwner<ID3D11Device> device;
    ComOwner<ID3D11DeviceContext> context;
};

// One HDR monitor's desktop on its way to a picture.
struct DuplicatedMonitor {
    size_t monitor;  // in the grab's list
    size_t adapter;  // in the listing, and its device
    ComOwner<IDXGIOutputDuplication> duplication;
    std::optional<DuplicatedFrame> frame;
};

// The output is borrowed from the adapter list, so that list must outlive this.
struct OutputPlace {
    size_t adapter;
    IDXGIOutput* output;
};

std::optional<OutputPlace> OutputNamed(const std::vector<GraphicsAdapter>& adapters,
                                       const std::wstring& gdiName) {
    for (size_t a = 0; a < adapters.size(); ++a) {
        for (const GraphicsOutput& output : adapters[a].outputs) {
            if (output.gdiName == gdiName)
                return OutputPlace{a, output.output.get()};
        }
    }
    return std::nullopt;
}

// A frame of another size than the monitor (a mode change under way) is not its picture.
bool FitsMonitor(const DuplicatedFrame& frame, const ScreenRect& monitor) {
    D3D11_TEXTURE2D_DESC staged = {};
    frame.staged->GetDesc(&staged);
    // The staged texture is not turned yet, so a quarter turn swaps its sides: a monitor 1080 wide
    // and 1920 high has a texture 1920 wide and 1080 high, and its Height must equal the monitor's
    // width.
    const bool turned =
        frame.rotation == FrameRotation::rotate90 || frame.rotation == FrameRotation::rotate270;
    return (turned ? staged.Height : staged.Width) == UINT(monitor.Width()) &&
           (turned ? staged.Width : staged.Height) == UINT(monitor.Height());
}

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
        // A monitor that cannot be described is skipped, and the enumeration goes on to the next.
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

// Right and bottom lie just past the last pixel in both rectangles, so equal edges count as inside
// and a piece may cover its whole monitor.
bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

HdrScreens HdrScreens::Now(const HdrSource& source) {
    // The source is captured by copy: the function is kept in grab_ and runs after this call, when
    // a defaulted argument no longer exists.
    return HdrScreens(source.displays(), [source](const GraphicsLibraries& libraries,
                                                  const std::vector<HdrMonitor>& monitors) {
        return GrabHdrMonitors(libraries, monitors, source);
    });
}

HdrScreens::HdrScreens(const std::vector<HdrDisplay>& displays, HdrMonitorsGrab grab)
    : grab_(std::move(grab)) {
    if (!grab_) {
        grab_ = [](const GraphicsLibraries& libraries, const std::vector<HdrMonitor>& monitors) {
            return GrabHdrMonitors(libraries, monitors);
        };
    }
    if (displays.empty())
        return;
    NamedMonitors monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddNamedMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.failure)
        std::rethrow_exception(monitors.failure);
    for (const HdrDisplay& display : displays) {
        for (const NamedMonitor& monitor : monitors.list) {
            if (monitor.gdiName == display.gdiName)
                screens_.push_back({{display, monitor.rect}, false, {}});
        }
    }
}

void HdrScreens::GrabFor(const std::vector<ScreenPiece>& pieces) {
    // These pointers into screens_ hold because only the constructor adds to that vector.
    std::vector<Screen*> wanted;
    for (Screen& screen : screens_) {
        if (screen.grabbed)
            continue;
        for (const ScreenPiece& piece : pieces) {
            if (Inside(piece.source, screen.monitor.rect)) {
                wanted.push_back(&screen);
                // One piece is enough; going on would list the screen twice and duplicate its
                // desktop twice.
                break;
            }
        }
    }
    if (!wanted.empty())
        Grab(wanted);
}

void HdrScreens::Grab(const std::vector<Screen*>& screens) {
    std::vector<HdrMonitor> monitors;
    for (Screen* screen : screens) {
        // Set before anything can fail, so a failed grab is not tried again for each further piece
        // of the same monitor.
        screen->grabbed = true;
        monitors.push_back(screen->monitor);
    }
    // An empty libraries_ could mean not tried or failed to load; the flag tells them apart, so a
    // failed load happens once.
    if (!librariesTried_) {
        librariesTried_ = true;
        libraries_ = GraphicsLibraries::Load();
    }
    if (!libraries_)
        return;
    std::vector<SelectedDibSection> pictures = grab_(*libraries_, monitors);
    // A grab given from outside may return fewer pictures than asked for; the screens beyond them
    // keep empty ones.
    for (size_t i = 0; i < screens.size() && i < pictures.size(); ++i)
        screens[i]->picture = std::move(pictures[i]);
}

bool HdrScreens::CopyPiece(TBitmap& picture, const ScreenPiece& piece) {
    for (Screen& screen : screens_) {
        const ScreenRect& rect = screen.monitor.rect;
        // A piece that crosses a monitor's edge is inside none, and ends at the false below.
        if (!Inside(piece.source, rect))
            continue;
        if (!screen.grabbed)
            Grab({&screen});
        if (!screen.picture)
            return false;
        // The monitor's picture starts at its own top-left corner, so desktop coordinates are
        // shifted by it: on a monitor whose left is 1920, a piece from 2000 to 2100 is read from
        // 80 to 180.
        const RECT source{piece.source.left - rect.left, piece.source.top - rect.top,
                          piece.source.right - rect.left, piece.source.bottom - rect.top};
        picture.CopyFromDc(screen.picture.dc.get(), source,
                           POINT{piece.destination.x, piece.destination.y});
        return true;
    }
    return false;
}

std::vector<SelectedDibSection> GrabHdrMonitors(const GraphicsLibraries& libraries,
                                                const std::vector<HdrMonitor>& monitors,
                                                const HdrSource& source) {
    // Full size from the start, so each result lands at its monitor's index whichever others fail.
    std::vector<SelectedDibSection> pictures(monitors.size());
    if (monitors.empty())
        return pictures;
    const std::vector<GraphicsAdapter> adapters = source.adapters(libraries);
    std::vector<std::optional<AdapterDevice>> devices(adapters.size());
    std::vector<bool> deviceTried(adapters.size(), false);
    std::vector<DuplicatedMonitor> duplicated;
    // Every desktop duplicated before any frame is waited for.
    for (size_t m = 0; m < monitors.size(); ++m) {
        const std::optional<OutputPlace> place = OutputNamed(adapters, monitors[m].display.gdiName);
        if (!place)
            continue;
        const size_t a = place->adapter;
        // Kept apart from devices so that an adapter whose device failed is not tried again for
        // its next monitor.
        if (!deviceTried[a]) {
            deviceTried[a] = true;
            // Filled aside and moved in only on success, so a failed call leaves no half-made
            // entry in devices.
            AdapterDevice made;
            if (SUCCEEDED(
                    source.device(libraries, adapters[a].adapter.get(), made.device, made.context)))
                devices[a] = std::move(made);
        }
        if (!devices[a])
            continue;
        ComOwner<IDXGIOutputDuplication> duplication;
        if (SUCCEEDED(source.duplicate(place->output, devices[a]->device.get(), duplication)) &&
            duplication)
            duplicated.push_back({m, a, std::move(duplication), std::nullopt});
    }
    // Taken after every duplication is open, so the time spent making devices does not shorten the
    // wait. It is a fixed moment, not a span for each monitor: if the first frame takes 150 ms, 50
    // ms remain for the second.
    const ULONGLONG deadline = GetTickCount64() + kFrameWaitMilliseconds;
    for (DuplicatedMonitor& d : duplicated) {
        // Always filled here: a monitor enters duplicated only once its adapter's device was made.
        const AdapterDevice& device = *devices[d.adapter];
        d.frame = TakeDesktopFrameBy(d.duplication.get(), device.device.get(), device.context.get(),
                                     deadline);
    }
    for (DuplicatedMonitor& d : duplicated)
        d.duplication.reset();  // the frames are copied: the compositor may stop duplicating
    for (DuplicatedMonitor& d : duplicated) {
        const HdrMonitor& monitor = monitors[d.monitor];
        if (!d.frame || !FitsMonitor(*d.frame, monitor.rect))
            continue;
        // The staged texture belongs to its adapter's device, so it must be read through that same
        // device's context.
        pictures[d.monitor] =
            ReadStagedFrame(devices[d.adapter]->context.get(), d.frame->staged.get(),
                            d.frame->rotation, monitor.display.sdrWhiteLevel);
    }
    return pictures;
}

}  // namespace quirtle
