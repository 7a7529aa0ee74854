#pragma once
// The region capture's window side: the kept grab, the dimmed picture with its crosshair, the
// painting of the overlay and its showing over everything. What each event does is decided by
// RegionSelection; this carries it out on the window.
#include <windows.h>

#include "capture/region_selection.h"
#include "platform/bitmap_win.h"

namespace quirtle {

class RegionOverlay {
  public:
    explicit RegionOverlay(HWND window) : window_(window) {}

    // A new region capture over this grab and its dimmed copy (replacing a running one): the
    // whole window is repainted, shown above every other window and brought to the front.
    void Begin(TBitmap grab, TBitmap dimmed);
    // Carries out what an event decided; at the end hides the window and releases the pictures.
    void Apply(const RegionEffects& effects);
    // WM_PAINT: each part of the update region from the dimmed picture, or from the grab where
    // the selection is bright.
    void Paint();
    // The picture the selection saves: this rectangle of the grab, white where it leaves it.
    TBitmap SelectionPicture(const ScreenRect& rect) const;

    // Makes the overlay the foreground window with the keyboard focus.
    void BringToFront();

    RegionSelection& Model() { return model_; }
    bool Running() const { return model_.State() != RegionState::hidden; }

  private:
    void ShowOnTop();
    void HideAndRelease();

    HWND window_;
    RegionSelection model_;
    TBitmap ScreenBitmap;   // the grab, never dimmed or drawn on
    TBitmap Image1Picture;  // the dimmed copy the crosshair is drawn into
};

}  // namespace quirtle
