#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/settings_dialog_layout.h"

namespace quirtle {
namespace {

namespace dc = dialog_control;

struct Expected {
    int control;
    PixelRect clientRect;  // in the dialog's client area at 96 dpi
};

// Group box origin plus the position inside it, as the dialog's window tree holds them.
TEST(SettingsDialogLayout, ControlsStandInTheDialogWhereTheirGroupPutsThem) {
    const Expected cases[] = {
        {dc::BtnOK, {10, 323, 75, 25}},
        {dc::BtnCancel, {193, 323, 75, 25}},
        {dc::HotKeyGroup, {8, 8, 260, 153}},
        {dc::GroupSave, {8, 168, 260, 145}},
        {dc::CheckDefault, {20, 32, 117, 17}},
        {dc::HotKeyFull, {126, 52, 121, 21}},
        {dc::HotKeyRect, {92, 114, 155, 21}},
        {dc::LabelRect, {20, 118, 60, 13}},
        {dc::BtnEditSavePath, {92, 196, 155, 21}},
        {dc::ComNameFormat, {92, 268, 155, 21}},
        {dc::LabelNameFormat, {24, 272, 60, 13}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(kSettingsDialogLayout[c.control].name);
        EXPECT_EQ(DialogClientRect(c.control), c.clientRect);
    }
}

TEST(SettingsDialogLayout, EditorsShareTheirPlaceWithTheReadOnlyTexts) {
    EXPECT_EQ(DialogClientRect(dc::HotKeyFull), DialogClientRect(dc::EditFull));
    EXPECT_EQ(DialogClientRect(dc::HotKeyActive), DialogClientRect(dc::EditActive));
    for (int dpi : {96, 120, 144, 168, 192}) {
        EXPECT_EQ(ScaledDialogClientRect(dc::HotKeyFull, dpi),
                  ScaledDialogClientRect(dc::EditFull, dpi));
    }
}

TEST(SettingsDialogLayout, EveryControlLiesInsideItsGroupAndTheDialog) {
    for (int dpi : {96, 120, 144, 192}) {
        for (int i = 0; i < dc::Count; ++i) {
            SCOPED_TRACE(std::string(kSettingsDialogLayout[i].name) + " at " + std::to_string(dpi));
            const PixelRect r = ScaledDialogClientRect(i, dpi);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.left + r.width, ScaleForDpi(kDialogClientWidth, dpi));
            EXPECT_LE(r.top + r.height, ScaleForDpi(kDialogClientHeight, dpi));
            const int parent = kSettingsDialogLayout[i].parent;
            if (parent >= 0) {
                const PixelRect g = ScaledDialogClientRect(parent, dpi);
                EXPECT_GT(r.left, g.left);
                EXPECT_GT(r.top, g.top);
                EXPECT_LT(r.left + r.width, g.left + g.width);
                EXPECT_LT(r.top + r.height, g.top + g.height);
            }
        }
    }
}

TEST(SettingsDialogLayout, IdsAreDistinctAndClearOfTheDialogManagersIds) {
    std::set<int> ids{kBrowseButtonId};
    for (const ControlLayout& c : kSettingsDialogLayout) {
        EXPECT_GE(c.id, kFirstControlId) << c.name;  // IDOK..IDCONTINUE mean something
        ids.insert(c.id);
    }
    EXPECT_EQ(ids.size(), kSettingsDialogLayout.size() + 1);
}

TEST(SettingsDialogLayout, ScalingRoundsHalvesAwayFromZeroAsMulDivDoes) {
    const struct {
        int length, dpi, scaled;
    } cases[] = {
        {279, 96, 279},  {279, 144, 419}, {352, 144, 528}, {21, 144, 32},  {13, 120, 16},
        {-11, 144, -17}, {-11, 120, -14}, {0, 192, 0},     {75, 192, 150}, {17, 144, 26},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleForDpi(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
}

TEST(SettingsDialogLayout, SharedEdgesStaySharedWhenScaled) {
    // Scaling each edge from the dialog's origin keeps controls that line up at 96 dpi lined up.
    for (int dpi : {120, 144, 168}) {
        const PixelRect full = ScaledDialogClientRect(dc::HotKeyFull, dpi);
        const PixelRect rect = ScaledDialogClientRect(dc::HotKeyRect, dpi);
        EXPECT_EQ(full.left + full.width, rect.left + rect.width) << dpi;
        const PixelRect path = ScaledDialogClientRect(dc::BtnEditSavePath, dpi);
        const PixelRect format = ScaledDialogClientRect(dc::ComPicFormat, dpi);
        EXPECT_EQ(path.left, format.left) << dpi;
        EXPECT_EQ(path.width, format.width) << dpi;
    }
}

TEST(SettingsDialogLayout, BrowseButtonSitsInsideThePathBoxFrameAtItsRightEnd) {
    for (int dpi : {96, 144}) {
        const PixelRect edit = ScaledDialogClientRect(dc::BtnEditSavePath, dpi);
        const PixelRect button = ScaledBrowseButtonRect(dpi);
        const int frame = ScaleForDpi(2, dpi);
        EXPECT_EQ(button.left + button.width, edit.left + edit.width - frame) << dpi;
        EXPECT_EQ(button.top, edit.top + frame) << dpi;
        EXPECT_EQ(button.top + button.height, edit.top + edit.height - frame) << dpi;
        EXPECT_EQ(button.width, ScaleForDpi(kBrowseButtonWidth, dpi)) << dpi;
    }
}

}  // namespace
}  // namespace quirtle
