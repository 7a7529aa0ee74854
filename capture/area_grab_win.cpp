#include "capture/area_grab_win.h"

#include <vector>

#include "capture/screen_capture_win.h"
#include "system/dib_section_win.h"
#include "system/win_check_win.h"

namespace quirtle {

namespace {

// The parts of area that no monitor shows.
std::vector<ScreenRect> Uncovered(const ScreenRect& area, const std::vector<ScreenRect>& monitors) {
    std::vector<ScreenRect> left{area};
    for (const ScreenRect& monitor : monitors) {
        std::vector<ScreenRect> rest;
        for (const ScreenRect& part : left) {
            const std::vector<ScreenRect> outside = Subtract(part, monitor);
            rest.insert(rest.end(), outside.begin(), outside.end());
        }
        left = std::move(rest);
    }
    return left;
}

}  // namespace

TBitmap GrabAreaBlackOutside(const ScreenRect& area) {
    TBitmap picture = GrabDesktopRect(RECT{area.left, area.top, area.right, area.bottom});
    if (picture.Empty())
        return picture;
    const std::vector<ScreenRect> gaps = Uncovered(area, MonitorRects());
    if (gaps.empty())
        return picture;
    const BitmapDc dc(picture.Handle());
    ThrowLastErrorIf(!dc.Ready(), "SelectObject");
    for (const ScreenRect& gap : gaps) {
        PatBlt(dc.get(), gap.left - area.left, gap.top - area.top, gap.Width(), gap.Height(),
               BLACKNESS);
    }
    GdiFlush();  // done before the overlay reads the pixels directly
    return picture;
}

}  // namespace quirtle
