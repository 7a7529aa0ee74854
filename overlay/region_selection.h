#pragma once
// The region capture's states and what each event does, apart from any window: hidden (no region
// capture), tracking (the crosshair follows the mouse) and dragging (a button is held and the
// bright selection follows the mouse). Each event returns what the window has to do: which
// crosshairs to invert in the dimmed picture, which screen rectangles to repaint, whether to
// save the selection or to end the region capture.
#include <optional>
#include <vector>

#include "grab/screen_geometry.h"
#include "overlay/window_pick.h"

namespace quirtle {

enum class RegionState { hidden, tracking, dragging };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class ArrowKey { left, up, right, down };

struct RegionEffects {
    // Crosshairs to invert in the dimmed picture, in this order (erasing the old, drawing new).
    std::vector<ScreenPoint> crosshairInversions;
    // Screen rectangles whose look changed; clipped to the covered area, never empty.
    std::vector<ScreenRect> invalidated;
    // Save the selection now: the picture of this rectangle of the kept grab (empty when no move
    // came after the press). The window reports a finished save with SaveSucceeded.
    std::optional<ScreenRect> saveSelection;
    // The region capture is over: hide the window and release the grab.
    bool end = false;
};

class RegionSelection {
  public:
    // A new region capture over this area of the desktop (screen pixels; its corner may lie left
    // of or above the primary monitor's), also over a running one. With windows that pick
    // offers, the window under the pointer is outlined while tracking, and a release that
    // selected no pixels or came within the pick's click slop of the press (a click) saves that
    // window's frame.
    // monitors: the monitors' rectangles the area shows (none: the area is one screen); the
    // arrow keys and the aids beside the pointer keep to them, never to a part of the area that
    // no monitor shows.
    RegionEffects Start(const ScreenRect& area, WindowPick pick = {},
                        std::vector<ScreenRect> monitors = {});
    // A move to where the last move or press already was changes nothing and repaints nothing
    // (the system repeats moves, and an arrow key's move comes once more from the system).
    RegionEffects MouseMove(ScreenPoint point);
    RegionEffects MouseDown(TMouseButton button, ScreenPoint point);
    // The release of any button; where it happened plays no part.
    RegionEffects MouseUp();
    RegionEffects KeyPress(char key);
    // Ends the region capture as Esc does (a close command, for one).
    RegionEffects Cancel();
    // The save asked for by MouseUp is done: the region capture ends. Until then (and for good
    // when the save fails) the overlay is in tracking, the crosshair and last selection shown.
    RegionEffects SaveSucceeded();

    // Where an arrow key puts the pointer that stands at from: one pixel in the key's direction,
    // ten with Shift; a step that would leave every monitor stops at the edge of the monitor
    // from lies on (on the covered area).
    ScreenPoint PointerAfterArrow(ScreenPoint from, ArrowKey key, bool shift) const;

    RegionState State() const;
    ScreenPoint CrossPoint() const { return crossPoint_; }
    ScreenPoint StartPoint() const { return startPoint_; }
    bool Dragging() const { return dragging_; }
    bool CrosshairShown() const { return crosshairShown_; }
    // The rectangle shown at full brightness, when there is one.
    std::optional<ScreenRect> BrightSelection() const { return selection_; }
    // The frame of the window outlined while tracking, when there is one.
    std::optional<ScreenRect> Outline() const { return outline_; }
    // Where the mouse was at the last move or press of this region capture; none before the first.
    std::optional<ScreenPoint> Pointer() const { return pointer_; }
    // What the overlay covers; every point and rectangle above is in the same screen pixels.
    const ScreenRect& Area() const { return area_; }
    // The monitor the point lies on, as much of it as the area covers; the one nearest the point
    // when it lies on none, and the whole area when there are no monitors.
    ScreenRect ScreenAt(ScreenPoint point) const;

  private:
    void InvertCrosshair(RegionEffects& effects);
    void Invalidate(RegionEffects& effects, const ScreenRect& rect) const;
    void ShowSelection(RegionEffects& effects, std::optional<ScreenRect> selection);
    void ShowOutline(RegionEffects& effects, std::optional<ScreenRect> outline);
    RegionEffects End();

    bool running_ = false;
    ScreenRect area_;
    ScreenPoint crossPoint_;
    ScreenPoint startPoint_;
    bool dragging_ = false;
    bool crosshairShown_ = false;
    std::optional<ScreenRect> selection_;
    std::optional<ScreenPoint> pointer_;
    WindowPick pick_;
    std::optional<ScreenRect> outline_;
    std::vector<ScreenRect> monitors_;  // on the area, none empty
};

}  // namespace quirtle
