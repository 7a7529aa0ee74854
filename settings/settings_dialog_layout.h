#pragma once
// The settings dialog's controls as laid out at 96 dots per inch, and their scaling to other
// resolutions. The table's order is the creation order, which is the tab order: the two buttons,
// the hotkey group's controls, then the save group's.
#include <array>
#include <cstdint>

namespace quirtle {

enum class ControlKind : uint8_t {
    PushButton,
    CheckBox,
    GroupBox,
    Label,
    HotKeyEdit,
    ReadOnlyEdit,
    ButtonEdit,
    DropDownList,
};

struct PixelRect {
    int left, top, width, height;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ControlLayout {
    const char* name;
    ControlKind kind;
    int id;          // control id in the window tree
    int parent;      // index of the group box it sits in; -1 for the dialog itself
    PixelRect rect;  // position in the parent's client area at 96 dpi
};

namespace dialog_control {
// Indexes into kSettingsDialogLayout.
enum : int {
    BtnOK,
    BtnCancel,
    HotKeyGroup,
    HotKeyFull,
    HotKeyActive,
    HotKeyRect,
    CheckDefault,
    EditFull,
    EditActive,
    LabelFull,
    LabelActive,
    LabelRect,
    GroupSave,
    BtnEditSavePath,
    ComPicFormat,
    ComNameFormat,
    LabelSavePath,
    LabelPicFormat,
    LabelNameFormat,
    Count
};
}  // namespace dialog_control

inline constexpr int kLayoutDpi = 96;
inline constexpr int kDialogClientWidth = 279;
inline constexpr int kDialogClientHeight = 352;
// The dialog's text height at 96 dpi (negative: character height without internal leading).
inline constexpr int kDialogFontHeight = -11;
// Width of the browse button inside the path box's frame.
inline constexpr int kBrowseButtonWidth = 17;
// Control ids start above the ids a dialog manager gives meaning to (IDOK, IDCANCEL...), so
// that Esc, reported as IDCANCEL, reaches no button.
inline constexpr int kFirstControlId = 101;
inline constexpr int kBrowseButtonId = kFirstControlId + dialog_control::Count;

inline constexpr std::array<ControlLayout, dialog_control::Count> kSettingsDialogLayout = {{
    {"BtnOK", ControlKind::PushButton, 101, -1, {10, 323, 75, 25}},
    {"BtnCancel", ControlKind::PushButton, 102, -1, {193, 323, 75, 25}},
    {"HotKeyGroup", ControlKind::GroupBox, 103, -1, {8, 8, 260, 153}},
    {"HotKeyFull", ControlKind::HotKeyEdit, 104, dialog_control::HotKeyGroup, {118, 44, 121, 21}},
    {"HotKeyActive", ControlKind::HotKeyEdit, 105, dialog_control::HotKeyGroup, {118, 74, 121, 21}},
    {"HotKeyRect", ControlKind::HotKeyEdit, 106, dialog_control::HotKeyGroup, {84, 106, 155, 21}},
    {"CheckDefault", ControlKind::CheckBox, 107, dialog_control::HotKeyGroup, {12, 24, 117, 17}},
    {"EditFull", ControlKind::ReadOnlyEdit, 108, dialog_control::HotKeyGroup, {118, 44, 121, 21}},
    {"EditActive", ControlKind::ReadOnlyEdit, 109, dialog_control::HotKeyGroup, {118, 74, 121, 21}},
    {"LabelFull", ControlKind::Label, 110, dialog_control::HotKeyGroup, {45, 48, 60, 13}},
    {"LabelActive", ControlKind::Label, 111, dialog_control::HotKeyGroup, {45, 78, 60, 13}},
    {"LabelRect", ControlKind::Label, 112, dialog_control::HotKeyGroup, {12, 110, 60, 13}},
    {"GroupSave", ControlKind::GroupBox, 113, -1, {8, 168, 260, 145}},
    {"BtnEditSavePath", ControlKind::ButtonEdit, 114, dialog_control::GroupSave, {84, 28, 155, 21}},
    {"ComPicFormat", ControlKind::DropDownList, 115, dialog_control::GroupSave, {84, 64, 155, 21}},
    {"ComNameFormat",
     ControlKind::DropDownList,
     116,
     dialog_control::GroupSave,
     {84, 100, 155, 21}},
    {"LabelSavePath", ControlKind::Label, 117, dialog_control::GroupSave, {16, 32, 60, 13}},
    {"LabelPicFormat", ControlKind::Label, 118, dialog_control::GroupSave, {16, 68, 60, 13}},
    {"LabelNameFormat", ControlKind::Label, 119, dialog_control::GroupSave, {16, 104, 60, 13}},
}};

// A length at 96 dpi scaled to the given dpi, rounded to the nearest pixel (halves away from
// zero), as MulDiv rounds.
int ScaleForDpi(int length, int dpi);

// The control's rectangle in the dialog's client area at 96 dpi: its parent group box's
// position added to its own. Controls are windows of the dialog itself (a group box only frames
// them), so this is where they stand in the window tree.
PixelRect DialogClientRect(int control);

// The same, scaled to the dpi. Edges are scaled from the dialog's client origin, so controls
// that share an edge at 96 dpi share it at every dpi.
PixelRect ScaledDialogClientRect(int control, int dpi);

// The browse button inside the path box's frame (its client edge of 2 pixels at 96 dpi).
PixelRect ScaledBrowseButtonRect(int dpi);

}  // namespace quirtle
