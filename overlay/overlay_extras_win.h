#pragma once
// What the region overlay can show beside the pointer when the settings file asks for it: the
// size readout and the magnifier. Each is a small picture of its own, made when its content or
// place changes and put over the overlay where a paint covers it; neither ever touches the grab.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "overlay/magnifier.h"
#include "overlay/region_selection.h"
#include "gui/dpi_win.h"
#include "pixels/dib_section_win.h"
#include "system/owners_win.h"

namespace quirtle {

struct RegionExtras {
    bool showSize = false;
    bool magnifier = false;
};

class OverlayExtras {
  public:
    // For a new region capture over this area of the desktop, at the dpi of the monitor that
    // shows most of it (the overlay is not there yet: its own dpi is that of where it was last);
    // nothing is shown until the first move.
    void Begin(RegionExtras extras, const ScreenRect& area);
    // Follows the model after an event: what changed place or content goes into invalidated
    // (its old and its new place, in screen pixels), each on the model's area. grab is the kept
    // grab the magnifier enlarges, of the model's area.
    void Update(const RegionSelection& model, const PixelView& grab,
                std::vector<ScreenRect>& invalidated);
    // Puts the parts of the readout and the magnifier that lie in part on target; returns the
    // rest of part, which the overlay paints itself. part and the result are in target's
    // pixels, whose (0, 0) lies at origin on the desktop.
    std::vector<ScreenRect> PaintOver(HDC target, const ScreenRect& part, ScreenPoint origin) const;
    void End();

  private:
    // A picture of its own place's size, 32 bits a pixel, top row first, kept selected in a
    // memory DC of its own with the font, so a move draws and puts it on screen without making
    // DCs or choosing the font again.
    struct Floating {
        ScreenRect place;
        SelectedDibSection picture;
        std::optional<std::wstring> drawnText;  // none while the picture is new
        bool Shown() const { return picture && !place.Empty(); }
    };

    SIZE TextExtent(const std::wstring& text) const;
    bool MakePicture(Floating& floating, const ScreenRect& place);
    void DrawText(const Floating& floating, const ScreenRect& box, const std::wstring& text) const;
    void RenderReadout();
    void RenderLoupe(const PixelView& grab, ScreenPoint grabOrigin);

    RegionExtras extras_;
    unique_hfont font_;
    unique_memory_dc measure_;
    int32_t gap_ = 4;
    int32_t padding_ = 3;
    SIZE cursor_ = {32, 32};
    MagnifierLayout layout_;
    std::wstring readoutText_;
    Floating readout_;
    ScreenPoint loupeCentre_;
    Floating loupe_;
};

}  // namespace quirtle
