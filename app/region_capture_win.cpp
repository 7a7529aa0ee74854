// TForm4's region capture: the frozen, dimmed screen on which a rectangle is dragged and saved,
// and the same rectangle taken again.
#include "app/main_window_win.h"

#include <utility>

#include "grab/pointer_over_picture_win.h"
#include "grab/screen_capture_win.h"
#include "grab/top_level_windows_win.h"
#include "grab/window_subject_win.h"
#include "language/ui_texts.h"
#include "overlay/shaped_hit_test_win.h"
#include "overlay/window_pick.h"

namespace quirtle {

void TForm4::CaptureRect() {
    // The window in front as the key went down names the region's picture. While an overlay
    // runs, it is in front: the window noted when that capture began stays the one.
    if (GetForegroundWindow() != Handle() || !Overlay || !Overlay->Running())
        regionSubject_ = FrontWindowSubject(Texts().kindRegion);
    // The grab comes before the window shows: the screen without the new overlay (or a running
    // overlay as it looks), never an overlay half drawn by the compositor. The overlay shows it
    // darkened by 64 as ChangeBrightness darkens a picture, made band by band as it is painted:
    // no second copy of the screen is made, and the overlay is up sooner.
    // The monitors' layout and the pointer are read now: a monitor plugged in or moved since the
    // last capture is covered as it is now. The pointer goes into the region's picture, not onto
    // the frozen screen: over the overlay the crosshair stands for it.
    regionPointer_ = PointerForPicture();
    saveNotice_->BeforeGrab();
    AreaGrab grab = GrabCaptureArea(AppSettings.Monitors);
    // The windows as the grab shows them: one that moves later is still offered where it was.
    const std::vector<TopLevelWindow> windows =
        AppSettings.PickWindows ? ReadTopLevelWindows() : std::vector<TopLevelWindow>();
    WindowPick pick = AppSettings.PickWindows
                          ? WindowPick(windows, grab.area,
                                       {GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)},
                                       SystemHitTestTakes)
                          : WindowPick();
    regionPick_ = pick;
    regionWindows_.clear();
    for (const TopLevelWindow& window : windows)
        regionWindows_.push_back(window.handle);
    if (!Overlay) {
        // The chosen region is saved; the overlay goes once the file has its name, before the
        // post-save command starts. Only a region that gave a file is the one to repeat.
        Overlay = std::make_unique<RegionOverlay>(
            Handle(),
            [this](TBitmap picture, const ScreenRect& place, const std::function<void()>& close) {
                if (regionPointer_)
                    DrawPointerOver(picture, {place.left, place.top}, *regionPointer_);
                // A picked window (a region of exactly its frame) names the picture itself.
                const std::optional<size_t> picked = regionPick_.WindowWithFrame(place);
                const PictureSubject subject =
                    picked ? WindowSubject(reinterpret_cast<HWND>(regionWindows_[*picked]),
                                           Texts().kindRegion)
                           : regionSubject_;
                SavePicture(std::move(picture), close, subject);
                if (!SavedFileName.empty())
                    lastRegion_ = place;
            });
    }
    Overlay->Begin(std::move(grab.picture),
                   RegionExtras{AppSettings.ShowSize, AppSettings.Magnifier},
                   {grab.area.left, grab.area.top}, std::move(pick), std::move(grab.monitors));
}

void TForm4::CaptureLastRegion() {
    const std::optional<ScreenRect> last = lastRegion_;
    // Over the region overlay the screen is the overlay: the region comes from the frozen screen
    // it shows, as a drag there would take it; before any region, the overlay stays as it is.
    if (Overlay && Overlay->Running()) {
        if (last)
            Overlay->ChooseRegion(*last);
        return;
    }
    const RECT place = last ? RECT{last->left, last->top, last->right, last->bottom} : RECT{};
    // A monitor unplugged or moved since may leave nothing of the place to show: then the user
    // chooses again.
    if (!last || !MonitorFromRect(&place, MONITOR_DEFAULTTONULL)) {
        CaptureRect();
        return;
    }
    const PictureSubject subject = FrontWindowSubject(Texts().kindRegion);
    const std::optional<PointerAtPress> pointer = PointerForPicture();
    saveNotice_->BeforeGrab();
    // Parts on no monitor come out black, as the frozen screen showed them when it was chosen.
    TBitmap picture = GrabDesktopRect(place, kBlackOffMonitors);
    if (pointer)
        DrawPointerOver(picture, {place.left, place.top}, *pointer);
    SavePicture(std::move(picture), {}, subject);
}

}  // namespace quirtle
