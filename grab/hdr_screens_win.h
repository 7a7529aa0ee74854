#pragma once
// The HDR monitors of one capture and their pictures: for a monitor in HDR the screen copy gives
// washed-out colours, so its pixels come from the compositor's own 16-bit float frame, converted
// as an SDR display would show them. Every other monitor, and an HDR one whose frame cannot be
// had, is copied from the screen as always. The graphics DLLs are loaded only once a piece of an
// HDR monitor is asked for, and given back when the capture's grab is done.
#include <windows.h>

#include <optional>
#include <vector>

#include "grab/display_colour_win.h"
#include "grab/hdr_readback_win.h"
#include "grab/screen_geometry.h"
#include "pixels/bitmap_win.h"
#include "pixels/dib_section_win.h"

namespace quirtle {

// How one HDR monitor's picture is had: GrabHdrMonitor, below, in every capture.
using HdrMonitorGrab = SelectedDibSection (*)(const GraphicsLibraries&, const HdrDisplay&,
                                              const ScreenRect&);

class HdrScreens {
  public:
    // The monitors in HDR now (the display configuration alone: cheap, no DirectX).
    static HdrScreens Now();
    // These displays taken as HDR, each matched to its monitor by GDI name (unmatched ones are
    // left out).
    explicit HdrScreens(const std::vector<HdrDisplay>& displays, HdrMonitorGrab grab = nullptr);
    HdrScreens(HdrScreens&&) noexcept = default;
    HdrScreens& operator=(HdrScreens&&) noexcept = default;

    bool Any() const { return !screens_.empty(); }

    // Copies a piece of the desktop that lies on one monitor into the picture, from that
    // monitor's HDR picture (grabbed at its first piece). False when the monitor is not in HDR or
    // its HDR grab failed: the caller then copies the piece from the screen.
    bool CopyPiece(TBitmap& picture, const ScreenPiece& piece);

  private:
    struct Screen {
        HdrDisplay display;
        ScreenRect rect;
        bool grabbed = false;  // tried, whatever came of it
        SelectedDibSection picture;
    };
    std::vector<Screen> screens_;
    HdrMonitorGrab grab_;
    bool librariesTried_ = false;
    // The pictures are GDI's own: every Direct3D object is gone once a monitor's grab returns.
    std::optional<GraphicsLibraries> libraries_;
};

// The monitor's HDR picture, upright, at the monitor's size: its frame from Desktop Duplication
// (waiting up to 200 ms for one), read back and converted at the display's SDR white level.
// Empty on any failure.
SelectedDibSection GrabHdrMonitor(const GraphicsLibraries& libraries, const HdrDisplay& display,
                                  const ScreenRect& monitor);

}  // namespace quirtle
