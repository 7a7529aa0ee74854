// TForm4's region capture: the frozen, dimmed screen on which a rectangle is dragged and saved,
// and the same rectangle taken again.
#include "app/main_window_win.h"

#include <utility>

#include "grab/pointer_over_picture_win.h"
#include "grab/screen_capture_win.h"
#include "grab/top_level_windows_win.h"
#include "overlay/window_pick.h"

namespace quirtle {

void TForm4::CaptureRect() {
    // The grab comes before the window shows: the screen without the new overlay (or a running
    // overlay as it looks), never an overlay half drawn by the compositor. The overlay shows it
    // darkened by 64 as ChangeBrightness darkens a picture, made band by band as it is painted:
    // no second copy of the screen is made, and the overlay is up sooner.
    // The monitors' layout and the pointer are read now: a monitor plugged in or moved since the
    // last capture is covered as it is now. The pointer goes into the region's picture, not onto
    // the frozen screen: over the overlay the crosshair stands for it.
    regionPointer_ = PointerForPicture();
    AreaGrab grab = GrabCaptureArea(AppSettings.Monitors);
    // The windows as the grab shows them: one that moves later is still offered where it was.
    WindowPick pick =
        AppSettings.PickWindows ? WindowPick(ReadTopLevelWindows(), grab.area) : WindowPick();
    if (!Overlay) {
        // The chosen region is saved; the overlay goes once the file has its name, before the
        // post-save command starts. Only a region that gave a file is the one to repeat.
        Overlay = std::make_unique<RegionOverlay>(
            Handle(),
            [this](TBitmap picture, const ScreenRect& place, const std::function<void()>& close) {
                if (regionPointer_)
                    DrawPointerOver(picture, {place.left, place.top}, *regionPointer_);
                SavePicture(std::move(picture), close);
                if (!SavedFileName.empty())
                    lastRegion_ = place;
            });
    }
    Overlay->Begin(std::move(grab.picture),
                   RegionExtras{AppSettings.ShowSize, AppSettings.Magnifier},
                   {grab.area.left, grab.area.top}, std::move(pick));
}

void TForm4::CaptureLastRegion() {
    const std::optional<ScreenRect> last = lastRegion_;
    const RECT place = last ? RECT{last->left, last->top, last->right, last->bottom} : RECT{};
    // A monitor unplugged or moved since may leave nothing of the place to show: then the user
    // chooses again.
    if (!last || !MonitorFromRect(&place, MONITOR_DEFAULTTONULL)) {
        CaptureRect();
        return;
    }
    const std::optional<PointerAtPress> pointer = PointerForPicture();
    // Parts on no monitor come out black, as the frozen screen showed them when it was chosen.
    TBitmap picture = GrabDesktopRect(place, kBlackOffMonitors);
    if (pointer)
        DrawPointerOver(picture, {place.left, place.top}, *pointer);
    SavePicture(std::move(picture));
}

}  // namespace quirtle
