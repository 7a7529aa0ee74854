#include "overlay/region_selection.h"

#include "overlay/crosshair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace quirtle {
namespace {

constexpr int32_t kWidth = 40, kHeight = 30;
constexpr char kEscape = 27;

bool Inside(const ScreenRect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// What the overlay shows at a pixel: 0 dimmed, 1 crosshair (inverted), 2 bright selection,
// 3 the outline of the window under the pointer (drawn over the crosshair).
int Look(const RegionSelection& model, int32_t x, int32_t y) {
    const auto selection = model.BrightSelection();
    if (selection && Inside(*selection, x, y))
        return 2;
    if (const auto outline = model.Outline())
        for (const ScreenRect& strip : OutlineStrips(*outline))
            if (Inside(strip, x, y))
                return 3;
    const ScreenPoint cross = model.CrossPoint();
    return model.CrosshairShown() && ((x == cross.x) != (y == cross.y)) ? 1 : 0;
}

// The looks of the covered area, row by row.
using Screen = std::vector<int>;
Screen LookOf(const RegionSelection& model, const ScreenRect& area) {
    Screen screen(kWidth * kHeight);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            screen[y * kWidth + x] = Look(model, area.left + x, area.top + y);
    return screen;
}

bool LinesTouch(ScreenPoint point, const ScreenRect& area) {
    const auto lines = CrosshairLines(point, area);
    return !lines[0].Empty() || !lines[1].Empty();
}

// Runs an event and checks that its repaint covers every pixel whose look changed and little
// else: the only pixels repainted without a change are where erased and drawn lines cross, and
// lines across a selection that stays bright. A new picture (exact false) is repainted whole.
// drawn: the crosshairs the window has inverted, each inversion at a drawn point removing it as
// the window's does; the lines it shows on the area are the model's crosshair, or none.
template <typename Event>
RegionEffects Run(RegionSelection& model, std::vector<ScreenPoint>& drawn, Event event,
                  bool exact = true) {
    const bool wasUp = model.State() != RegionState::hidden;
    const ScreenRect area = model.Area();
    const Screen before = LookOf(model, area);
    const ScreenPoint crossBefore = model.CrossPoint();
    RegionEffects effects = event();
    for (const ScreenPoint& point : effects.crosshairInversions) {
        const auto at = std::find(drawn.begin(), drawn.end(), point);
        at != drawn.end() ? static_cast<void>(drawn.erase(at)) : drawn.push_back(point);
    }
    if (effects.end)
        drawn.clear();  // the window goes with its picture
    if (model.State() != RegionState::hidden) {
        std::vector<ScreenPoint> shown;
        for (const ScreenPoint& point : drawn)
            if (LinesTouch(point, model.Area()))
                shown.push_back(point);
        std::vector<ScreenPoint> expected;
        if (model.CrosshairShown() && LinesTouch(model.CrossPoint(), model.Area()))
            expected.push_back(model.CrossPoint());
        EXPECT_EQ(shown, expected) << "the crosshairs the window shows";
    }
    if (!wasUp || effects.end)
        return effects;  // nothing shown before, or the window goes
    std::vector<bool> repainted(kWidth * kHeight);
    for (const ScreenRect& r : effects.invalidated) {
        EXPECT_FALSE(r.Empty());
        EXPECT_TRUE(Contains(area, r)) << "off the area: " << r.left << "," << r.top;
        const ScreenRect inside = Intersection(r, area);
        for (int32_t y = inside.top; y < inside.bottom; ++y)
            for (int32_t x = inside.left; x < inside.right; ++x)
                repainted[(y - area.top) * kWidth + (x - area.left)] = true;
    }
    const Screen after = LookOf(model, area);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t i = y * kWidth + x;
            if (before[i] != after[i]) {
                EXPECT_TRUE(repainted[i]) << "changed, not repainted: " << x << "," << y;
            }
            const int32_t sx = area.left + x, sy = area.top + y;
            const bool crossing = (sx == crossBefore.x || sx == model.CrossPoint().x) &&
                                  (sy == crossBefore.y || sy == model.CrossPoint().y);
            const bool staysBright = before[i] == 2 && after[i] == 2;
            // Where the old and the new window's outlines meet.
            const bool staysOutlined = before[i] == 3 && after[i] == 3;
            if (exact && repainted[i] && before[i] == after[i] && !crossing && !staysBright &&
                !staysOutlined)
                ADD_FAILURE() << "repainted without a change: " << x << "," << y;
        }
    }
    return effects;
}

// Points are given from the covered area's top-left corner, origin; the model sees screen
// pixels.
struct Fixture {
    ScreenPoint origin;
    RegionSelection model;
    RegionEffects last;
    std::vector<ScreenPoint> drawn;
    ScreenPoint At(int32_t x, int32_t y) const { return {origin.x + x, origin.y + y}; }
    ScreenRect Shifted(const ScreenRect& r) const {
        return {origin.x + r.left, origin.y + r.top, origin.x + r.right, origin.y + r.bottom};
    }
    template <typename Event>
    Fixture& Do(Event event, bool exact = true) {
        last = Run(model, drawn, event, exact);
        return *this;
    }
    Fixture& Start(const std::vector<TopLevelWindow>& windows = {}, ClickSlop slop = {}) {
        drawn.clear();  // a new picture has no lines
        const ScreenRect area = Shifted({0, 0, kWidth, kHeight});
        return Do([&] { return model.Start(area, WindowPick(windows, area, slop)); }, false);
    }
    Fixture& Move(int32_t x, int32_t y) {
        return Do([&] { return model.MouseMove(At(x, y)); });
    }
    Fixture& Down(TMouseButton b, int32_t x, int32_t y) {
        return Do([&] { return model.MouseDown(b, At(x, y)); });
    }
    Fixture& Up() {
        return Do([&] { return model.MouseUp(); });
    }
    Fixture& Key(char k) {
        return Do([&] { return model.KeyPress(k); });
    }
    Fixture& Tracking() { return Start().Move(10, 12); }
    Fixture& Dragging() { return Tracking().Down(TMouseButton::mbLeft, 5, 6).Move(20, 16); }
};

TEST(RegionSelection, StartGivesTrackingWithNoCrosshairAndRepaintsEverything) {
    Fixture f;
    EXPECT_EQ(f.model.State(), RegionState::hidden);
    f.Start();
    EXPECT_EQ(f.model.State(), RegionState::tracking);
    EXPECT_EQ(f.model.CrossPoint(), (ScreenPoint{-1, -1}));
    EXPECT_FALSE(f.model.Dragging());
    EXPECT_EQ(f.last.invalidated, (std::vector<ScreenRect>{{0, 0, kWidth, kHeight}}));
    EXPECT_FALSE(f.model.BrightSelection());
}

TEST(RegionSelection, TrackingMoveErasesTheOldLinesAndDrawsTheNewOnes) {
    Fixture f;
    f.Start().Move(10, 12);
    EXPECT_EQ(f.last.crosshairInversions, (std::vector<ScreenPoint>{{-1, -1}, {10, 12}}));
    EXPECT_EQ(f.last.invalidated,
              (std::vector<ScreenRect>{{10, 0, 11, kHeight}, {0, 12, kWidth, 13}}));
    f.Move(11, 3);
    EXPECT_EQ(f.last.crosshairInversions, (std::vector<ScreenPoint>{{10, 12}, {11, 3}}));
    EXPECT_EQ(f.last.invalidated.size(), 4u);
    EXPECT_EQ(f.model.CrossPoint(), (ScreenPoint{11, 3}));
    EXPECT_TRUE(f.model.CrosshairShown());
    EXPECT_EQ(f.model.State(), RegionState::tracking);
}

// Every row of the state table, from tracking and from dragging.
TEST(RegionSelection, StateTable) {
    using B = TMouseButton;
    struct Row {
        std::string name;
        bool fromDragging;
        std::function<void(Fixture&)> event;
        RegionState to;
        bool ends;
        bool saves;
    };
    const Row rows[] = {
        {"tracking, left press", false, [](Fixture& f) { f.Down(B::mbLeft, 3, 4); },
         RegionState::dragging, false, false},
        {"tracking, middle press", false, [](Fixture& f) { f.Down(B::mbMiddle, 3, 4); },
         RegionState::dragging, false, false},
        {"tracking, right press", false, [](Fixture& f) { f.Down(B::mbRight, 3, 4); },
         RegionState::hidden, true, false},
        {"tracking, Esc", false, [](Fixture& f) { f.Key(kEscape); }, RegionState::hidden, true,
         false},
        {"tracking, other key", false, [](Fixture& f) { f.Key('x'); }, RegionState::tracking, false,
         false},
        {"tracking, release", false, [](Fixture& f) { f.Up(); }, RegionState::tracking, false,
         false},
        {"dragging, move", true, [](Fixture& f) { f.Move(25, 2); }, RegionState::dragging, false,
         false},
        {"dragging, right press", true, [](Fixture& f) { f.Down(B::mbRight, 3, 4); },
         RegionState::dragging, false, false},
        {"dragging, left press", true, [](Fixture& f) { f.Down(B::mbLeft, 3, 4); },
         RegionState::dragging, false, false},
        {"dragging, middle press", true, [](Fixture& f) { f.Down(B::mbMiddle, 3, 4); },
         RegionState::dragging, false, false},
        {"dragging, release", true, [](Fixture& f) { f.Up(); }, RegionState::tracking, false, true},
        {"dragging, Esc", true, [](Fixture& f) { f.Key(kEscape); }, RegionState::hidden, true,
         false},
        {"tracking, start again", false, [](Fixture& f) { f.Start(); }, RegionState::tracking,
         false, false},
        {"dragging, start again", true, [](Fixture& f) { f.Start(); }, RegionState::tracking, false,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        row.fromDragging ? f.Dragging() : f.Tracking();
        row.event(f);
        EXPECT_EQ(f.model.State(), row.to);
        EXPECT_EQ(f.model.Dragging(), row.to == RegionState::dragging);
        EXPECT_EQ(f.last.end, row.ends);
        EXPECT_EQ(f.last.saveSelection.has_value(), row.saves);
        // The crosshair shows exactly while tracking.
        if (row.to != RegionState::hidden) {
            EXPECT_EQ(f.model.CrosshairShown(), row.to == RegionState::tracking);
        }
    }
}

TEST(RegionSelection, DragShowsTheSelectionAndReleaseSavesTheLastOne) {
    Fixture f;
    f.Tracking().Down(TMouseButton::mbLeft, 100 % kWidth, 10);
    EXPECT_EQ(f.model.StartPoint(), (ScreenPoint{20, 10}));
    EXPECT_EQ(f.model.CrossPoint(), (ScreenPoint{10, 12}));  // kept for bringing it back
    EXPECT_FALSE(f.model.BrightSelection());
    f.Move(30, 20);
    EXPECT_EQ(f.model.BrightSelection(), (ScreenRect{20, 10, 30, 20}));
    EXPECT_TRUE(f.last.crosshairInversions.empty());
    f.Move(5, 2);  // across the start point: the corners swap
    EXPECT_EQ(f.model.BrightSelection(), (ScreenRect{5, 2, 20, 10}));
    f.Up();
    EXPECT_EQ(f.last.saveSelection, (ScreenRect{5, 2, 20, 10}));
    EXPECT_EQ(f.last.crosshairInversions, (std::vector<ScreenPoint>{{10, 12}}));
    f.Do([&] { return f.model.SaveSucceeded(); });
    EXPECT_TRUE(f.last.end);
    EXPECT_EQ(f.model.State(), RegionState::hidden);
}

TEST(RegionSelection, ClickWithoutMoveAndStraightLineSaveAnEmptyPicture) {
    Fixture click;
    click.Tracking().Down(TMouseButton::mbLeft, 7, 7).Up();
    ASSERT_TRUE(click.last.saveSelection);
    EXPECT_TRUE(click.last.saveSelection->Empty());

    Fixture line;
    line.Tracking().Down(TMouseButton::mbMiddle, 7, 7).Move(30, 7).Up();
    ASSERT_TRUE(line.last.saveSelection);
    EXPECT_EQ(line.last.saveSelection->Height(), 0);
}

TEST(RegionSelection, PressDuringADragRestartsItWithoutBringingBackTheCrosshair) {
    Fixture f;
    f.Dragging().Down(TMouseButton::mbMiddle, 30, 25);
    EXPECT_FALSE(f.model.BrightSelection()) << "the old selection is cleared";
    EXPECT_TRUE(f.last.crosshairInversions.empty());
    EXPECT_FALSE(f.model.CrosshairShown());
    f.Move(35, 28).Up();
    EXPECT_EQ(f.last.saveSelection, (ScreenRect{30, 25, 35, 28}));
    EXPECT_TRUE(f.model.CrosshairShown());
}

TEST(RegionSelection, FailedSaveLeavesTrackingWithCrosshairAndBrightSelection) {
    Fixture f;
    f.Dragging().Up();  // the save fails: SaveSucceeded is never reported
    EXPECT_EQ(f.model.State(), RegionState::tracking);
    EXPECT_TRUE(f.model.CrosshairShown());
    EXPECT_EQ(f.model.BrightSelection(), (ScreenRect{5, 6, 20, 16}));
    // The crosshair follows the mouse again; the next press clears the old selection.
    f.Move(1, 1);
    EXPECT_EQ(f.model.CrossPoint(), (ScreenPoint{1, 1}));
    f.Down(TMouseButton::mbLeft, 2, 2);
    EXPECT_FALSE(f.model.BrightSelection());
    f.Move(4, 4).Up();
    EXPECT_EQ(f.last.saveSelection, (ScreenRect{2, 2, 4, 4}));
}

TEST(RegionSelection, EventsAfterTheEndDoNothing) {
    Fixture f;
    f.Dragging().Key(kEscape);
    const auto check = [&](const char* what) {
        EXPECT_EQ(f.model.State(), RegionState::hidden) << what;
        EXPECT_FALSE(f.last.saveSelection) << what;
        EXPECT_FALSE(f.last.end) << what;
        EXPECT_TRUE(f.last.invalidated.empty()) << what;
    };
    f.Up();
    check("release after Esc");
    f.Move(3, 3);
    check("move");
    f.Down(TMouseButton::mbLeft, 3, 3);
    check("press");
    f.Key(kEscape);
    check("Esc");
    f.Do([&] { return f.model.Cancel(); });
    check("cancel");
}

TEST(RegionSelection, CancelEndsLikeEsc) {
    for (const bool dragging : {false, true}) {
        Fixture f;
        dragging ? f.Dragging() : f.Tracking();
        f.Do([&] { return f.model.Cancel(); });
        EXPECT_TRUE(f.last.end);
        EXPECT_FALSE(f.last.saveSelection);
        EXPECT_EQ(f.model.State(), RegionState::hidden);
    }
}

TEST(RegionSelection, SelectionBeyondTheScreenRepaintsOnlyTheVisiblePart) {
    Fixture f;
    f.Tracking().Down(TMouseButton::mbLeft, 30, 20).Move(60, 50);
    for (const ScreenRect& r : f.last.invalidated)
        EXPECT_TRUE(r.right <= kWidth && r.bottom <= kHeight);
    f.Up();
    EXPECT_EQ(f.last.saveSelection, (ScreenRect{30, 20, 60, 50})) << "saved at its full size";
}

TEST(RegionSelection, ArrowKeysStepThePointerAndStayOnTheScreen) {
    using A = ArrowKey;
    struct Case {
        ScreenPoint from;
        ArrowKey key;
        bool shift;
        ScreenPoint to;
    };
    const Case cases[] = {
        {{20, 15}, A::right, false, {21, 15}},
        {{20, 15}, A::left, false, {19, 15}},
        {{20, 15}, A::down, false, {20, 16}},
        {{20, 15}, A::up, false, {20, 14}},
        {{20, 15}, A::right, true, {30, 15}},
        {{20, 15}, A::up, true, {20, 5}},
        {{0, 0}, A::left, false, {0, 0}},              // already at the edge
        {{3, 4}, A::up, true, {3, 0}},                 // ten would leave the screen
        {{35, 25}, A::right, true, {kWidth - 1, 25}},  // last column, not beyond
        {{kWidth - 1, kHeight - 1}, A::down, false, {kWidth - 1, kHeight - 1}},
        {{-50, 90}, A::left, false, {0, kHeight - 1}},  // a pointer off the screen
    };
    Fixture f;
    f.Tracking();
    for (const Case& c : cases) {
        EXPECT_EQ(f.model.PointerAfterArrow(c.from, c.key, c.shift), c.to)
            << c.from.x << "," << c.from.y << " key " << static_cast<int>(c.key) << " shift "
            << c.shift;
    }
}

// Every monitor's bounding box, as the overlay over all monitors covers it: a 1920x1080 primary
// and a 1280x1024 monitor right of it leave the strip x >= 1920, y >= 1024 on no monitor.
TEST(RegionSelection, ArrowKeysAndTheAidsKeepToTheMonitorsNotTheStripNoneShows) {
    using A = ArrowKey;
    const ScreenRect primary{0, 0, 1920, 1080}, right{1920, 0, 3200, 1024};
    RegionSelection model;
    model.Start({0, 0, 3200, 1080}, {}, {primary, right});
    const struct {
        ScreenPoint from;
        ArrowKey key;
        bool shift;
        ScreenPoint to;
    } steps[] = {
        {{2500, 1023}, A::down, true, {2500, 1023}},   // the strip below the shorter monitor
        {{2500, 1020}, A::down, true, {2500, 1023}},   // stops at its last row
        {{2500, 1013}, A::down, true, {2500, 1023}},   // ten rows, exactly to the last
        {{1915, 1070}, A::right, true, {1919, 1070}},  // into the strip from the primary
        {{1915, 500}, A::right, true, {1925, 500}},    // onto the other monitor: allowed
        {{1925, 500}, A::left, true, {1915, 500}},
        {{1000, 1079}, A::down, false, {1000, 1079}},  // the primary's own bottom
        {{3199, 10}, A::right, false, {3199, 10}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(model.PointerAfterArrow(step.from, step.key, step.shift), step.to)
            << step.from.x << "," << step.from.y << " key " << static_cast<int>(step.key);
    }
    EXPECT_EQ(model.ScreenAt({2500, 900}), right);
    EXPECT_EQ(model.ScreenAt({100, 1070}), primary);
    EXPECT_EQ(model.ScreenAt({2500, 1070}), right) << "in the strip: the nearest monitor";
    EXPECT_EQ(model.ScreenAt({1930, 1075}), primary) << "nearer the primary's corner";
    // Without monitors the area is one screen, as before.
    RegionSelection plain;
    plain.Start({0, 0, 3200, 1080});
    EXPECT_EQ(plain.ScreenAt({2500, 1070}), (ScreenRect{0, 0, 3200, 1080}));
    EXPECT_EQ(plain.PointerAfterArrow({2500, 1023}, A::down, true), (ScreenPoint{2500, 1033}));
}

// A monitor left of or above the primary one gives the area a negative corner; one right of
// it, a corner beyond the primary's size. Everything happens on the area as at the origin.
TEST(RegionSelection, AnAreaAnywhereOnTheDesktopBehavesAsOneAtTheOrigin) {
    using A = ArrowKey;
    const ScreenPoint origins[] = {{0, 0}, {-1024, 0}, {-kWidth, -kHeight}, {200, -600}, {1280, 0}};
    for (const ScreenPoint origin : origins) {
        SCOPED_TRACE(testing::Message() << "area at " << origin.x << "," << origin.y);
        Fixture f;
        f.origin = origin;
        f.Start();
        EXPECT_EQ(f.last.invalidated,
                  (std::vector<ScreenRect>{f.Shifted({0, 0, kWidth, kHeight})}));
        EXPECT_FALSE(LinesTouch(f.model.CrossPoint(), f.model.Area())) << "no crosshair yet";
        f.Move(kWidth - 1, kHeight - 1);  // the area's last pixel, which (-1, -1) can be
        EXPECT_EQ(f.model.CrossPoint(), f.At(kWidth - 1, kHeight - 1));
        f.Move(10, 12).Down(TMouseButton::mbLeft, 5, 6).Move(20, 16);
        EXPECT_EQ(f.model.BrightSelection(), f.Shifted({5, 6, 20, 16}));
        f.Move(kWidth + 50, -7);  // the drag goes on off the area; the repaint stays on it
        f.Move(0, 0).Up();
        EXPECT_EQ(f.last.saveSelection, f.Shifted({0, 0, 5, 6}));
        EXPECT_EQ(f.model.CrossPoint(), f.At(10, 12)) << "back where tracking left it";
        // Arrow keys keep the pointer on the area, whatever its corner.
        EXPECT_EQ(f.model.PointerAfterArrow(f.At(0, 0), A::left, false), f.At(0, 0));
        EXPECT_EQ(f.model.PointerAfterArrow(f.At(3, 4), A::up, true), f.At(3, 0));
        EXPECT_EQ(f.model.PointerAfterArrow(f.At(35, 25), A::right, true), f.At(kWidth - 1, 25));
        EXPECT_EQ(f.model.PointerAfterArrow(f.At(20, kHeight - 1), A::down, false),
                  f.At(20, kHeight - 1));
        EXPECT_EQ(f.model.PointerAfterArrow(f.At(20, 15), A::down, true), f.At(20, 25));
        EXPECT_EQ(f.model.PointerAfterArrow(f.At(-500, 90), A::right, false), f.At(0, kHeight - 1))
            << "a pointer off the area";
    }
}

TEST(RegionSelection, MoveToWhereThePointerIsRepaintsNothing) {
    Fixture f;
    f.Tracking().Move(10, 12);
    EXPECT_TRUE(f.last.crosshairInversions.empty());
    EXPECT_TRUE(f.last.invalidated.empty());
    EXPECT_EQ(f.model.Pointer(), (ScreenPoint{10, 12}));
    f.Down(TMouseButton::mbLeft, 5, 6).Move(20, 16).Move(20, 16);
    EXPECT_TRUE(f.last.invalidated.empty());
    f.Move(21, 16);
    EXPECT_FALSE(f.last.invalidated.empty());
    f.Up();
    EXPECT_EQ(f.last.saveSelection, (ScreenRect{5, 6, 21, 16}));
    // After a failed save the crosshair stands where tracking left it, not at the last drag
    // point: a move to that point draws it there.
    f.Move(21, 16);
    EXPECT_EQ(f.model.CrossPoint(), (ScreenPoint{21, 16}));
    EXPECT_EQ(f.last.crosshairInversions.size(), 2u);
}

TEST(RegionSelection, PointerIsForgottenAtStartAndEnd) {
    Fixture f;
    f.Tracking();
    EXPECT_TRUE(f.model.Pointer());
    f.Start();
    EXPECT_FALSE(f.model.Pointer());
    f.Move(3, 3).Down(TMouseButton::mbLeft, 4, 4);
    EXPECT_EQ(f.model.Pointer(), (ScreenPoint{4, 4}));
    f.Key(kEscape);
    EXPECT_FALSE(f.model.Pointer());
}

// Two overlapping windows (frames given from the area's corner, the upper one first) on an area
// left of and above the primary monitor.
struct PickingFixture : Fixture {
    PickingFixture() {
        origin = {-30, -20};
        Start({{.frame = Shifted(kUpper)}, {.frame = Shifted(kLower)}});
    }
    static constexpr ScreenRect kUpper{12, 8, 30, 20};
    static constexpr ScreenRect kLower{4, 4, 20, 26};
};

TEST(RegionSelection, TrackingOutlinesTheWindowUnderThePointerAndRepaintsOnlyWhatChanged) {
    PickingFixture f;
    EXPECT_FALSE(f.model.Outline()) << "nothing before the first move";
    const struct {
        ScreenPoint at;
        std::optional<ScreenRect> outlined;
    } moves[] = {
        {{15, 10}, f.Shifted(PickingFixture::kUpper)},
        {{25, 18}, f.Shifted(PickingFixture::kUpper)},  // the same window: its outline stays
        {{6, 22}, f.Shifted(PickingFixture::kLower)},   // the part of the lower one in view
        {{35, 27}, std::nullopt},                       // the bare desktop
        {{14, 9}, f.Shifted(PickingFixture::kUpper)},
    };
    for (const auto& move : moves) {
        f.Move(move.at.x, move.at.y);  // the fixture checks the repaint against the looks
        EXPECT_EQ(f.model.Outline(), move.outlined) << move.at.x << "," << move.at.y;
    }
}

TEST(RegionSelection, AClickTakesTheWindowItWasMadeOnAndADragStaysADrag) {
    const struct {
        const char* what;
        std::function<void(Fixture&)> events;
        ScreenRect saved;  // from the area's corner
    } cases[] = {
        {"click on the upper window",
         [](Fixture& f) { f.Move(15, 10).Down(TMouseButton::mbLeft, 15, 10).Up(); },
         PickingFixture::kUpper},
        {"click on the lower window's part in view",
         [](Fixture& f) { f.Move(6, 22).Down(TMouseButton::mbLeft, 6, 22).Up(); },
         PickingFixture::kLower},
        // A move to the press point itself selects no pixels either.
        {"click with a move to its own point",
         [](Fixture& f) { f.Down(TMouseButton::mbLeft, 6, 22).Move(6, 22).Up(); },
         PickingFixture::kLower},
        {"drag over both",
         [](Fixture& f) { f.Move(15, 10).Down(TMouseButton::mbLeft, 15, 10).Move(2, 3).Up(); },
         {2, 3, 15, 10}},
    };
    for (const auto& c : cases) {
        PickingFixture f;
        c.events(f);
        EXPECT_EQ(f.last.saveSelection, f.Shifted(c.saved)) << c.what;
        EXPECT_FALSE(f.model.Outline()) << c.what;
    }
    PickingFixture bare;
    bare.Move(35, 27).Down(TMouseButton::mbLeft, 35, 27).Up();
    ASSERT_TRUE(bare.last.saveSelection);
    EXPECT_TRUE(bare.last.saveSelection->Empty()) << "the desktop is no window: nothing saved";
}

// A tap whose pointer trembles stays within the system's drag rectangle: still a click.
TEST(RegionSelection, AMoveWithinTheDragRectangleIsAClickThatTakesTheWindow) {
    const ClickSlop slop{2, 3};  // on either side of the press
    // takesWindow: within the rectangle, or along one axis (no pixels selected, as ever).
    const struct {
        int32_t dx, dy;
        bool takesWindow;
    } releases[] = {
        {1, 1, true},  {-1, 1, true},  {2, 3, true},  {-2, -3, true},  {5, 0, true},  {0, -7, true},
        {3, 1, false}, {-3, 1, false}, {1, 4, false}, {-1, -4, false}, {3, 4, false},
    };
    const ScreenPoint press{15, 12};  // on the upper window
    for (const auto& r : releases) {
        Fixture f;
        f.origin = {-30, -20};
        f.Start({{.frame = f.Shifted(PickingFixture::kUpper)},
                 {.frame = f.Shifted(PickingFixture::kLower)}},
                slop);
        f.Move(press.x, press.y).Down(TMouseButton::mbLeft, press.x, press.y);
        f.Move(press.x + r.dx, press.y + r.dy).Up();
        const ScreenRect dragged =
            RectBetween(f.At(press.x, press.y), f.At(press.x + r.dx, press.y + r.dy));
        EXPECT_EQ(f.last.saveSelection, r.takesWindow ? f.Shifted(PickingFixture::kUpper) : dragged)
            << r.dx << "," << r.dy;
    }
    // Without windows to pick, the same small move selects its pixels, as ever.
    Fixture plain;
    plain.Start({}, slop).Move(15, 12).Down(TMouseButton::mbLeft, 15, 12).Move(16, 13).Up();
    EXPECT_EQ(plain.last.saveSelection, RectBetween(plain.At(15, 12), plain.At(16, 13)));
    // On the bare desktop a tap saves its few pixels: there is no window to take.
    PickingFixture bare;
    bare.Move(35, 27).Down(TMouseButton::mbLeft, 35, 27).Move(36, 28).Up();
    EXPECT_EQ(bare.last.saveSelection, RectBetween(bare.At(35, 27), bare.At(36, 28)));
}

// From the press until the next move after the release the overlay shows what it shows
// without windows to pick; a new region capture forgets the old windows.
TEST(RegionSelection, ThePressTakesTheOutlineAwayAndANewCaptureForgetsTheWindows) {
    PickingFixture f;
    f.Move(15, 10).Down(TMouseButton::mbMiddle, 15, 10);
    EXPECT_FALSE(f.model.Outline());
    f.Move(25, 18);
    EXPECT_FALSE(f.model.Outline()) << "dragging";
    f.Up();
    EXPECT_FALSE(f.model.Outline()) << "the failed save's tracking, before a move";
    f.Move(24, 18);
    EXPECT_EQ(f.model.Outline(), f.Shifted(PickingFixture::kUpper));
    f.Start();
    f.Move(15, 10).Down(TMouseButton::mbLeft, 15, 10).Up();
    EXPECT_FALSE(f.model.Outline());
    ASSERT_TRUE(f.last.saveSelection);
    EXPECT_TRUE(f.last.saveSelection->Empty());
}

}  // namespace
}  // namespace quirtle
