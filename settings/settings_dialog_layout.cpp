/*
 * Turns the 96 dpi layout table into rectangles for a given resolution, first moving a control
 * into dialog coordinates, then scaling its edges.
 */
#include "settings/settings_dialog_layout.h"

#include <cstdlib>

namespace quirtle {

int ScaleForDpi(int length, int dpi) {
    const long long product = static_cast<long long>(length) * dpi;
    const long long half = kLayoutDpi / 2;
    // Division truncates towards zero, so negatives are rounded by magnitude: -11 at 144 dpi is
    // -16.5 and gives -17.
    const long long rounded =
        product >= 0 ? (product + half) / kLayoutDpi : -((-product + half) / kLayoutDpi);
    return static_cast<int>(rounded);
}

PixelRect DialogClientRect(int control) {
    const ControlLayout& layout = kSettingsDialogLayout.at(static_cast<size_t>(control));
    PixelRect rect = layout.rect;
    if (layout.parent >= 0) {
        const PixelRect parent = DialogClientRect(layout.parent);
        rect.left += parent.left;
        rect.top += parent.top;
    }
    return rect;
}

PixelRect ScaledDialogClientRect(int control, int dpi) {
    const PixelRect rect = DialogClientRect(control);
    // BtnOK at 120 dpi has edges 10 and 85, which become 13 and 106, so it is 93 wide; scaling its
    // width of 75 alone would give 94.
    const int left = ScaleForDpi(rect.left, dpi);
    const int top = ScaleForDpi(rect.top, dpi);
    const int right = ScaleForDpi(rect.left + rect.width, dpi);
    const int bottom = ScaleForDpi(rect.top + rect.height, dpi);
    return {left, top, right - left, bottom - top};
}

PixelRect ScaledBrowseButtonRect(int dpi) {
    const PixelRect edit = ScaledDialogClientRect(dialog_control::BtnEditSavePath, dpi);
    const int frame = ScaleForDpi(2, dpi);
    const int width = ScaleForDpi(kBrowseButtonWidth, dpi);
    return {edit.left + edit.width - frame - width, edit.top + frame, width,
            edit.height - 2 * frame};
}

}  // namespace quirtle
