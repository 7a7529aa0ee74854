#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_dialog_layout.h"

namespace quirtle {

void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

namespace dc = dialog_control;

// A line of the tests' layout file (settings_dialog_layout.txt).
struct ExpectedWindow {
    std::string name;
    int id = 0;
    std::string parent;
    PixelRect rect;  // inside the parent's client area at 96 dpi
};

std::vector<ExpectedWindow> ReadExpectedLayout() {
    std::ifstream in(QUIRTLE_DIALOG_LAYOUT_FILE);
    EXPECT_TRUE(in.good()) << QUIRTLE_DIALOG_LAYOUT_FILE;
    std::vector<ExpectedWindow> windows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        ExpectedWindow w;
        fields >> w.name >> w.id >> w.parent >> w.rect.left >> w.rect.top >> w.rect.width >>
            w.rect.height;
        EXPECT_FALSE(fields.fail()) << line;
        windows.push_back(w);
    }
    return windows;
}

int IndexOf(const std::string& name) {
    for (int i = 0; i < dc::Count; ++i) {
        if (name == kSettingsDialogLayout[i].name)
            return i;
    }
    return -1;
}

// Group box origin plus the position inside it, as the dialog's window tree holds them.
TEST(SettingsDialogLayout, EveryControlStandsWhereTheLayoutFilePutsIt) {
    const std::vector<ExpectedWindow> windows = ReadExpectedLayout();
    ASSERT_EQ(windows.size(), size_t{dc::Count} + 1);
    ASSERT_EQ(windows[0].name, "Dialog");
    EXPECT_EQ(kDialogClientWidth, windows[0].rect.width);
    EXPECT_EQ(kDialogClientHeight, windows[0].rect.height);
    for (size_t i = 1; i < windows.size(); ++i) {
        const ExpectedWindow& w = windows[i];
        SCOPED_TRACE(w.name);
        const int control = IndexOf(w.name);
        ASSERT_GE(control, 0) << "not in the dialog's table";
        EXPECT_EQ(control, int(i) - 1) << "creation order";
        EXPECT_EQ(kSettingsDialogLayout[control].id, w.id);
        EXPECT_EQ(kSettingsDialogLayout[control].rect, w.rect);
        PixelRect inDialog = w.rect;
        if (w.parent == "-") {
            EXPECT_EQ(kSettingsDialogLayout[control].parent, -1);
        } else {
            const int parent = IndexOf(w.parent);
            EXPECT_EQ(kSettingsDialogLayout[control].parent, parent);
            inDialog.left += windows[size_t(parent) + 1].rect.left;
            inDialog.top += windows[size_t(parent) + 1].rect.top;
        }
        EXPECT_EQ(DialogClientRect(control), inDialog);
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
