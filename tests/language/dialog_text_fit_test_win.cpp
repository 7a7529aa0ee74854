// Every text of the settings dialog fits the control it is shown in, measured with the font the
// dialog gives its controls, at 96 and at 144 dpi, in every language.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/dpi_win.h"
#include "language/ui_texts.h"
#include "settings/settings_dialog_layout.h"
#include "system/owners_win.h"

namespace quirtle {
namespace {

namespace dc = dialog_control;

// What a control needs around its text, at 96 dpi: the check box its box and the gap after it,
// a button its frame and focus rectangle, a group box its caption's inset at both ends, a
// drop-down list its frame and its arrow button.
int Overhead(ControlKind kind) {
    switch (kind) {
        case ControlKind::CheckBox:
            return 13 + 5;
        case ControlKind::PushButton:
            return 2 * 5;
        case ControlKind::GroupBox:
            return 2 * 9;
        case ControlKind::DropDownList:
            return 17 + 2 * 4;
        default:
            return 0;
    }
}

struct ShownText {
    int control;
    const wchar_t* text;
};

std::vector<ShownText> DialogTexts(const UiTexts& t) {
    return {
        {dc::BtnOK, t.buttonOk},
        {dc::BtnCancel, t.buttonCancel},
        {dc::HotKeyGroup, t.hotKeyGroup},
        {dc::CheckDefault, t.checkDefault},
        {dc::LabelFull, t.labelFull},
        {dc::LabelActive, t.labelActive},
        {dc::LabelRect, t.labelRect},
        {dc::GroupSave, t.saveGroup},
        {dc::LabelSavePath, t.labelSavePath},
        {dc::LabelPicFormat, t.labelPicFormat},
        {dc::LabelNameFormat, t.labelNameFormat},
        {dc::ComPicFormat, t.picFormats[0]},
        {dc::ComPicFormat, t.picFormats[1]},
        {dc::ComPicFormat, t.picFormats[2]},
        {dc::ComNameFormat, t.nameFormats[0]},
    };
}

// The text as drawn: "&" marks the next letter as an access key and is not shown itself.
std::wstring Drawn(const wchar_t* text) {
    std::wstring out;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'&' && p[1] != L'\0')
            ++p;
        out += *p;
    }
    return out;
}

TEST(DialogTextFit, EveryTextFitsItsControlAt96And144Dpi) {
    const unique_memory_dc measuring(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(measuring);
    for (const UiTexts* texts : {&ChineseTexts(), &EnglishTexts()}) {
        for (const int dpi : {96, 144}) {
            const unique_hfont font = MessageFontForDpi(static_cast<UINT>(dpi), kDialogFontHeight);
            ASSERT_TRUE(font);
            const SelectionGuard selected(measuring.get(), font.get());
            for (const ShownText& shown : DialogTexts(*texts)) {
                const ControlLayout& layout =
                    kSettingsDialogLayout[static_cast<size_t>(shown.control)];
                const PixelRect rect = ScaledDialogClientRect(shown.control, dpi);
                const std::wstring text = Drawn(shown.text);
                SIZE extent = {};
                ASSERT_TRUE(GetTextExtentPoint32W(measuring.get(), text.c_str(),
                                                  static_cast<int>(text.size()), &extent));
                const int room = rect.width - ScaleForDpi(Overhead(layout.kind), dpi);
                EXPECT_LE(extent.cx, room) << layout.name << " at " << dpi << " dpi";
                if (layout.kind == ControlKind::Label) {
                    EXPECT_LE(extent.cy, rect.height) << layout.name << " at " << dpi << " dpi";
                }
                EXPECT_GT(extent.cx, 0) << layout.name;
            }
        }
    }
}

}  // namespace
}  // namespace quirtle
