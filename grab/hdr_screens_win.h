#pragma once
// The HDR monitors of one capture and their pictures: for a monitor in HDR the screen copy gives
// washed-out colours, so its pixels come from the compositor's own 16-bit float frame, converted
// as an SDR display would show them. Every other monitor, and an HDR one whose frame cannot be
// had, is copied from the screen as always. The graphics DLLs are loaded only once a piece of an
// HDR monitor is asked for, and given back when the capture's grab is done.
#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "grab/desktop_duplication_win.h"
#include "grab/display_colour_win.h"
#include "grab/graphics_outputs_win.h"
#include "grab/hdr_readback_win.h"
#include "grab/screen_geometry.h"
#include "pixels/bitmap_win.h"
#include "pixels/dib_section_win.h"

namespace quirtle {

// Where a capture learns which monitors are in HDR, which adapters drive them, and how their
// desktops are duplicated: the system's own in every capture.
struct HdrSource {
    std::vector<HdrDisplay> (*displays)() = HdrDisplaysNow;
    AdapterLister adapters = GraphicsAdaptersNow;
    DeviceMaker device = DeviceOnAdapter;
    DuplicationOpener duplicate = DuplicateInFloat;
};

struct HdrMonitor {
    HdrDisplay display;
    ScreenRect rect;
};

// How the pictures of the capture's HDR monitors are had, one for each monitor in order (empty
// where it failed): GrabHdrMonitors, below, in every capture.
using HdrMonitorsGrab = std::function<std::vector<SelectedDibSection>(
    const GraphicsLibraries&, const std::vector<HdrMonitor>&)>;

class HdrScreens {
  public:
    // The monitors in HDR now (the display configuration alone: cheap, no DirectX), their
    // pictures taken through the source.
    static HdrScreens Now(const HdrSource& source = {});
    // These displays taken as HDR, each matched to its monitor by GDI name (unmatched ones are
    // left out); their pictures from GrabHdrMonitors unless another grab is given.
    explicit HdrScreens(const std::vector<HdrDisplay>& displays, HdrMonitorsGrab grab = nullptr);
    HdrScreens(HdrScreens&&) noexcept = default;
    HdrScreens& operator=(HdrScreens&&) noexcept = default;

    bool Any() const { return !screens_.empty(); }

    // Grabs, together, the pictures of every HDR monitor one of the pieces lies on, so that they
    // show one instant and the waits for their frames overlap.
    void GrabFor(const std::vector<ScreenPiece>& pieces);

    // Copies a piece of the desktop that lies on one monitor into the picture, from that
    // monitor's HDR picture (grabbed here unless GrabFor did). False when the monitor is not in
    // HDR or its HDR grab failed: the caller then copies the piece from the screen.
    bool CopyPiece(TBitmap& picture, const ScreenPiece& piece);

  private:
    struct Screen {
        HdrMonitor monitor;
        bool grabbed = false;  // tried, whatever came of it
        SelectedDibSection picture;
    };
    void Grab(const std::vector<Screen*>& screens);

    std::vector<Screen> screens_;
    HdrMonitorsGrab grab_;
    bool librariesTried_ = false;
    // The pictures are GDI's own: every Direct3D object is gone once the grab returns.
    std::optional<GraphicsLibraries> libraries_;
};

// The monitors' HDR pictures, upright, each at its monitor's size: every monitor's desktop
// duplicated first (one device for all the monitors of an adapter), then their frames taken
// within one wait of at most 200 ms shared by all, read back and converted at each display's SDR
// white level. Empty for a monitor whose duplication, frame or readback failed.
std::vector<SelectedDibSection> GrabHdrMonitors(const GraphicsLibraries& libraries,
                                                const std::vector<HdrMonitor>& monitors,
                                                const HdrSource& source = {});

}  // namespace quirtle
