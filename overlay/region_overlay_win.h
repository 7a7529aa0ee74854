#pragma once
// The region capture's window side: the kept grab, the crosshairs shown, the painting of the
// overlay (the grab dimmed, made while it is painted), its showing over everything and its mouse
// and key input. What each event does is decided by RegionSelection; this carries it out on the
// window.
#include <windows.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "gui/escape_hotkey_win.h"
#include "overlay/arrow_trail.h"
#include "overlay/overlay_extras_win.h"
#include "overlay/region_selection.h"
#include "pixels/bitmap_win.h"
#include "pixels/dib_section_win.h"

namespace quirtle {

// A region was chosen: its picture, its place on the desktop (screen pixels), and the step that
// ends the region capture (the overlay goes), which the receiver runs once the picture is saved
// under its name. When the receiver raises instead (the save failed), the overlay stays up and
// the capture goes on.
using RegionChosen = std::function<void(TBitmap picture, const ScreenRect& place,
                                        const std::function<void()>& close)>;

class RegionOverlay {
  public:
    RegionOverlay(HWND window, RegionChosen chosen) : window_(window), chosen_(std::move(chosen)) {}

    // A new region capture over this grab (replacing a running one): the whole window is
    // repainted, shown above every other window over the grab's place on the desktop (its
    // top-left corner at origin, in screen pixels) and brought to the front. extras: what the
    // overlay shows beside the pointer besides the crosshair. pick: the windows read with the
    // grab that the pointer can outline and a click can take. monitors: the monitors the grab
    // shows (none: the grab is one screen).
    void Begin(TBitmap grab, RegionExtras extras = {}, ScreenPoint origin = {},
               WindowPick pick = {}, std::vector<ScreenRect> monitors = {});
    // WM_PAINT: each part of the update region from the grab, dimmed with the crosshairs on it,
    // or as it is where the selection is bright; the outline of the window under the pointer, the
    // readout and magnifier over it.
    void Paint();
    // The picture the selection saves: this rectangle of the desktop from the grab, white where
    // it leaves the grab.
    TBitmap SelectionPicture(const ScreenRect& rect) const;

    // While the overlay is up: saves this rectangle of the desktop from the frozen grab, undimmed,
    // as a drag over it would (parts the grab does not cover come out black, as parts on no
    // monitor do), and ends the region capture once it is saved. False when the overlay is not
    // up: the caller takes the screen itself.
    bool ChooseRegion(const ScreenRect& rect);

    // Makes the overlay the foreground window with the keyboard focus.
    void BringToFront();

    // The window's paint, mouse and key messages while the overlay exists; false for any other.
    // A change of the monitors' layout ends a running region capture as Esc does (the grab no
    // longer shows the desktop) and is left to the window too.
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Ends a running region capture as Esc ends it (a close command, for one).
    void Cancel();
    bool Running() const { return model_.State() != RegionState::hidden; }

  private:
    // Carries out what an event decided; at the end hides the window and releases the pictures.
    void Apply(const RegionEffects& effects);
    // The handlers of the window's mouse and key events; coordinates are screen pixels (the
    // window's client pixels moved by origin_).
    void Image1MouseDown(TMouseButton Button, int32_t X, int32_t Y);
    void Image1MouseMove(int32_t X, int32_t Y);
    void Image1MouseUp();
    void FormKeyPress(wchar_t Key);
    // Arrow keys move the pointer by a pixel (ten with Shift) while the overlay is up.
    void FormKeyDown(uint16_t Key, bool Shift);
    ScreenRect ToGrab(const ScreenRect& desktop) const;
    void ShowOnTop();
    void HideAndRelease();
    void PaintDimmed(HDC target, const ScreenRect& rect, HDC bright);
    void PaintOutline(HDC target, const ScreenRect& part) const;
    struct Band;
    static void MakeBand(Band& band, int32_t width, int32_t rows, int bitsPerPixel);

    HWND window_;
    RegionChosen chosen_;
    RegionSelection model_;
    TBitmap ScreenBitmap;  // the grab, never dimmed or drawn on
    // Where the grab's and the window's client pixel (0, 0) lies on the desktop: painting works
    // in the grab's pixels, the model in the desktop's.
    ScreenPoint origin_;
    // The crosshairs on the dimmed picture, in the grab's pixels: drawing one at a point where it
    // is already drawn removes it, as inverting lines twice does.
    std::vector<ScreenPoint> crosshairs_;
    OverlayExtras extras_;
    ArrowTrail trail_;
    // Esc for as long as the overlay is up, whichever window has the keyboard.
    std::optional<EscapeHotKey> escape_;
    // A piece of the dimmed picture at a time, made from the grab and put on screen, so no
    // dimmed copy of the whole screen is made: kept for the length of one region capture.
    // Each with a memory DC that holds it selected for the length of the capture: making a DC
    // per piece painted cost more than the piece itself.
    struct Band {
        SelectedDibSection picture;
        int32_t width = 0;
        int32_t rows = 0;
        void Release() {
            picture = {};
            width = rows = 0;
        }
    };
    Band wide_;
    Band tall_;
};

}  // namespace quirtle
