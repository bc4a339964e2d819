#include "Editor.h"

#include "Drawing.h"
#include "Objects.h"

#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using linoria::Editor;
using linoria::MouseButton;
using linoria::ObjectKind;
using linoria::Style;
using linoria::Tool;

namespace {

constexpr int Width = 372;
constexpr int Height = 300;

struct Point {
    int x, y;
};

using linoria::Corners;

template <class Record> Corners CornersOf(const Record& r) {
    return {r.X1, r.Y1, r.X2, r.Y2};
}

class EditorTest : public ::testing::Test {
protected:
    core::Bitmap bitmap{Width, Height};
    core::Canvas canvas{bitmap};
    Editor editor{canvas};
    linoria::Document& doc = editor.Doc;
    linoria::EditorState& state = editor.State;

    void Choose(Tool tool, Style style = Style::Drag) {
        editor.ToolChosen(tool);
        if (style != Style::Drag)
            editor.StyleChosen(tool, style);
    }

    // Press, pointer movements, release, all with the left button.
    void Drag(Tool tool, Point press, std::initializer_list<Point> moves, Point release,
              Style style = Style::Drag) {
        editor.MouseDown(MouseButton::Left, press.x, press.y, tool, style);
        for (Point p : moves)
            editor.MouseMove(p.x, p.y, tool, style);
        editor.MouseUp(MouseButton::Left, release.x, release.y, tool, style);
    }

    void Click(Tool tool, Style style, Point p, MouseButton button = MouseButton::Left) {
        editor.MouseDown(button, p.x, p.y, tool, style);
        editor.MouseUp(button, p.x, p.y, tool, style);
    }

    void AddLine(Corners c) { linoria::AddObject(doc, ObjectKind::Line, c); }
    void AddEllipse(Corners c) { linoria::AddObject(doc, ObjectKind::Ellipse, c); }
    void AddCircle(Corners c) { linoria::AddObject(doc, ObjectKind::Circle, c); }

    // What a full redraw of the current document shows.
    core::Bitmap Redrawn() const {
        core::Bitmap b(Width, Height, core::clBlack);
        core::Canvas c(b);
        linoria::RedrawAll(c, doc, Width, Height);
        return b;
    }

    void ExpectNoGesture() const {
        EXPECT_FALSE(state.DragActive);
        EXPECT_FALSE(state.MoveActive);
        EXPECT_FALSE(state.PerpendicularActive);
    }
};

// Lines by dragging.

struct LineDragCase {
    const char* tag;
    Point press, release;
    Corners stored;
    int orientation;
    double slope, normalSlope;
};

class LineDragTest : public EditorTest, public ::testing::WithParamInterface<LineDragCase> {};

TEST_P(LineDragTest, StoresOrderedLine) {
    const LineDragCase& c = GetParam();
    editor.MouseDown(MouseButton::Left, c.press.x, c.press.y, Tool::Line, Style::Drag);
    EXPECT_EQ(editor.CurrentMessage, 2);
    EXPECT_TRUE(state.DragActive);
    editor.MouseMove(200, 200, Tool::Line, Style::Drag);
    editor.MouseUp(MouseButton::Left, c.release.x, c.release.y, Tool::Line, Style::Drag);

    ASSERT_EQ(doc.LineCount, 1);
    const auto& l = doc.Lines[1];
    EXPECT_EQ(CornersOf(l), c.stored);
    EXPECT_EQ(l.Orientation, c.orientation);
    EXPECT_EQ(l.Slope.value(), c.slope);
    EXPECT_EQ(l.NormalSlope.value(), c.normalSlope);
    EXPECT_EQ(editor.CurrentMessage, 1);
    ExpectNoGesture();
    EXPECT_EQ(bitmap, Redrawn()); // the rubber line is gone
}

INSTANTIATE_TEST_SUITE_P(
    Editor, LineDragTest,
    ::testing::Values(
        LineDragCase{"horizontal", {10, 20}, {60, 20}, {10, 20, 60, 20}, 1, 0, 0},
        LineDragCase{"leftwardsExchanged", {60, 70}, {10, 20}, {10, 20, 60, 70}, 1, 1, -1},
        LineDragCase{"upwardsExchanged", {10, 70}, {60, 20}, {60, 20, 10, 70}, 1, -1, 1},
        LineDragCase{"exchangedOnce", {60, 20}, {10, 70}, {10, 70, 60, 20}, 1, -1, 1},
        LineDragCase{"verticalUpwards", {30, 80}, {30, 10}, {30, 10, 30, 80}, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EditorTest, LineDraggedToItsStartIsDropped) {
    Drag(Tool::Line, {50, 50}, {{80, 90}}, {50, 50});
    EXPECT_EQ(doc.LineCount, 0);
    EXPECT_EQ(editor.CurrentMessage, 1);
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, RubberLineFollowsThePointer) {
    editor.MouseDown(MouseButton::Left, 10, 10, Tool::Line, Style::Drag);
    editor.MouseMove(60, 10, Tool::Line, Style::Drag);
    EXPECT_EQ(bitmap.pixel(40, 10), core::clBlack);
    editor.MouseMove(10, 60, Tool::Line, Style::Drag);
    EXPECT_EQ(bitmap.pixel(40, 10), core::clWhite);
    EXPECT_EQ(bitmap.pixel(10, 40), core::clBlack);
    EXPECT_EQ(bitmap.pixel(8, 10), core::clRed); // the start marker's left arm
}

TEST_F(EditorTest, MovementRepaintsOnlyTheRubberFigure) {
    for (int i = 0; i < 2000; ++i)
        AddLine({0, i % Height, Width, (i * 7) % Height});
    editor.RedrawAll();
    editor.MouseDown(MouseButton::Left, 100, 100, Tool::Line, Style::Drag);
    editor.MouseMove(110, 105, Tool::Line, Style::Drag);
    canvas.takeChanged();
    editor.MouseMove(120, 112, Tool::Line, Style::Drag);
    const core::Rect changed = canvas.takeChanged();
    EXPECT_GE(changed.left, 100);
    EXPECT_GE(changed.top, 100);
    EXPECT_LE(changed.right, 121);
    EXPECT_LE(changed.bottom, 113);
}

// Lines with two points and from a point to a centre.

TEST_F(EditorTest, LineWithTwoPoints) {
    Choose(Tool::Line, Style::TwoPoints);
    Click(Tool::Line, Style::TwoPoints, {10, 10});
    EXPECT_FALSE(state.AwaitingFirstPoint);
    EXPECT_EQ(editor.CurrentMessage, 2);
    EXPECT_EQ(bitmap.pixel(10, 8), core::clRed);
    EXPECT_EQ(doc.LineCount, 0);

    Click(Tool::Line, Style::TwoPoints, {40, 30});
    ASSERT_EQ(doc.LineCount, 1);
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{10, 10, 40, 30}));
    EXPECT_TRUE(state.AwaitingFirstPoint);
    EXPECT_EQ(editor.CurrentMessage, 1);
    EXPECT_EQ(bitmap.pixel(40, 28), core::clRed);
}

struct CentreCase {
    const char* tag;
    ObjectKind kind;
    Corners object;
    Point anchor, click;
    Corners stored;
};

class PointCentreTest : public EditorTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(PointCentreTest, JoinsTheCentre) {
    const CentreCase& c = GetParam();
    if (c.kind == ObjectKind::Line)
        AddLine(c.object);
    else if (c.kind == ObjectKind::Ellipse)
        AddEllipse(c.object);
    else
        AddCircle(c.object);
    const int before = doc.LineCount;
    Choose(Tool::Line, Style::PointCentre);
    Click(Tool::Line, Style::PointCentre, c.anchor);
    EXPECT_EQ(editor.CurrentMessage, 4);
    Click(Tool::Line, Style::PointCentre, c.click);
    ASSERT_EQ(doc.LineCount, before + 1);
    EXPECT_EQ(CornersOf(doc.Lines[doc.LineCount]), c.stored);
    EXPECT_EQ(editor.CurrentMessage, 3);
    EXPECT_TRUE(state.AwaitingFirstPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, PointCentreTest,
    ::testing::Values(
        // Midpoint of a line: down from the smaller end.
        CentreCase{
            "lineMidpoint", ObjectKind::Line, {0, 0, 5, 3}, {2, 200}, {5, 3}, {2, 1, 2, 200}},
        // Centre of a figure: halves truncated toward zero from the first
        // corner.
        CentreCase{"ellipseCentre",
                   ObjectKind::Ellipse,
                   {10, 10, 5, 3},
                   {8, 200},
                   {7, 10},
                   {8, 7, 8, 200}},
        CentreCase{
            "circleCentre", ObjectKind::Circle, {60, 60, 20, 20}, {0, 0}, {40, 21}, {0, 0, 40, 40}},
        // Ends and corners across the whole 32-bit range.
        CentreCase{"farApartLineMidpoint",
                   ObjectKind::Line,
                   {INT32_MIN, 10, INT32_MAX, 14},
                   {0, 200},
                   {50, 12},
                   {-1, 12, 0, 200}},
        CentreCase{"farApartEllipseCentre",
                   ObjectKind::Ellipse,
                   {INT32_MIN, 0, INT32_MAX, 40},
                   {0, 200},
                   {0, 1},
                   {-1, 20, 0, 200}}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EditorTest, PointCentreJoinsOneObjectOfEachKind) {
    AddLine({0, 80, 200, 80});
    AddLine({0, 81, 200, 81}); // a second hit line: only the first counts
    AddEllipse({50, 80, 150, 120});
    AddCircle({80, 80, 120, 120});
    Choose(Tool::Line, Style::PointCentre);
    Click(Tool::Line, Style::PointCentre, {10, 10});
    Click(Tool::Line, Style::PointCentre, {100, 81});
    ASSERT_EQ(doc.LineCount, 5);
    EXPECT_EQ(CornersOf(doc.Lines[3]), (Corners{10, 10, 100, 80}));
    EXPECT_EQ(CornersOf(doc.Lines[4]), (Corners{10, 10, 100, 100}));
    EXPECT_EQ(CornersOf(doc.Lines[5]), (Corners{10, 10, 100, 100}));
}

TEST_F(EditorTest, PointCentreMissKeepsWaiting) {
    AddLine({0, 80, 200, 80});
    Choose(Tool::Line, Style::PointCentre);
    Click(Tool::Line, Style::PointCentre, {10, 10});
    Click(Tool::Line, Style::PointCentre, {100, 90});
    EXPECT_EQ(doc.LineCount, 1);
    EXPECT_EQ(editor.CurrentMessage, 4);
    EXPECT_FALSE(state.AwaitingFirstPoint);
}

// Perpendiculars.

struct FootCase {
    const char* tag;
    Corners base;
    Point press;
    Point foot;
    Point pointer;
    Corners stored;
};

class PerpendicularDragTest : public EditorTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(PerpendicularDragTest, RunsAlongTheNormal) {
    const FootCase& c = GetParam();
    AddLine(c.base);
    Choose(Tool::Perpendicular);
    editor.MouseDown(MouseButton::Left, c.press.x, c.press.y, Tool::Perpendicular, Style::Drag);
    ASSERT_EQ(doc.LineCount, 2);
    EXPECT_EQ(doc.Lines[2].X1, c.foot.x);
    EXPECT_EQ(doc.Lines[2].Y1, c.foot.y);
    EXPECT_EQ(editor.CurrentMessage, 10);
    EXPECT_EQ(state.PickedIndex, 1);
    editor.MouseMove(c.pointer.x, c.pointer.y, Tool::Perpendicular, Style::Drag);
    // The release point is not used: the end last shown is.
    editor.MouseUp(MouseButton::Left, 300, 5, Tool::Perpendicular, Style::Drag);
    ASSERT_EQ(doc.LineCount, 2);
    EXPECT_EQ(CornersOf(doc.Lines[2]), c.stored);
    EXPECT_EQ(editor.CurrentMessage, 9);
    ExpectNoGesture();
}

INSTANTIATE_TEST_SUITE_P(
    Editor, PerpendicularDragTest,
    ::testing::Values(
        FootCase{"slanted", {0, 0, 100, 50}, {40, 21}, {40, 20}, {55, 60}, {20, 60, 40, 20}},
        FootCase{"verticalBase", {40, 10, 40, 90}, {41, 50}, {40, 50}, {70, 99}, {40, 50, 70, 50}},
        // Feet at y = 0.5 and 1.5, free ends at x = 0.5 and 4.5: halves go
        // to the even neighbour.
        FootCase{"halvesDown", {0, 0, 4, 1}, {2, 1}, {2, 0}, {2, 6}, {0, 6, 2, 0}},
        FootCase{"halvesUp", {0, 0, 4, 1}, {6, 1}, {6, 2}, {6, 8}, {4, 8, 6, 2}}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EditorTest, PerpendicularWithTwoPoints) {
    struct Case {
        const char* tag;
        Corners base;
        Point first, second;
        int lineCount;
        Corners stored;
    };
    const Case cases[] = {
        {"footOnHorizontal", {0, 0, 100, 0}, {50, 40}, {80, 1}, 2, {50, 0, 50, 40}},
        {"fromAPointOnTheLine", {0, 0, 100, 0}, {50, 0}, {80, 1}, 1, {}},
        // t = 1/2: the foot (1.5, 0.5) rounds to (2, 0).
        {"footRoundedHalfEven", {0, 0, 3, 1}, {1, 2}, {3, 1}, 2, {2, 0, 1, 2}},
        // A base line across the whole 32-bit range, at y = 12 for x = 50.
        {"farApartBase", {INT32_MIN, 10, INT32_MAX, 14}, {50, 100}, {50, 12}, 2, {50, 12, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        doc.Clear();
        AddLine(c.base);
        Choose(Tool::Perpendicular, Style::TwoPoints);
        EXPECT_EQ(editor.CurrentMessage, 3);
        Click(Tool::Perpendicular, Style::TwoPoints, c.first);
        EXPECT_EQ(editor.CurrentMessage, 4);
        Click(Tool::Perpendicular, Style::TwoPoints, {c.second.x, c.second.y + 50}); // misses
        EXPECT_EQ(editor.CurrentMessage, 4);
        EXPECT_EQ(doc.LineCount, 1);
        Click(Tool::Perpendicular, Style::TwoPoints, c.second);
        EXPECT_EQ(editor.CurrentMessage, 3);
        EXPECT_TRUE(state.AwaitingFirstPoint);
        ASSERT_EQ(doc.LineCount, c.lineCount);
        if (c.lineCount == 2) {
            EXPECT_EQ(CornersOf(doc.Lines[2]), c.stored);
        }
        EXPECT_EQ(bitmap, Redrawn());
    }
}

// A base line of zero length can only come from a hand-made file; the foot
// on it is a floating-point fault, which must not leave half a line behind.
TEST_F(EditorTest, PerpendicularOnAZeroLengthLineAddsNothing) {
    ASSERT_TRUE(doc.Append(ObjectKind::Line));
    doc.Lines[1] = {50, 50, 50, 50, 1, 0.0L, 0.0L};
    Choose(Tool::Perpendicular, Style::TwoPoints);
    Click(Tool::Perpendicular, Style::TwoPoints, {10, 10});
    EXPECT_THROW(Click(Tool::Perpendicular, Style::TwoPoints, {30, 50}), core::FloatError);
    EXPECT_EQ(doc.LineCount, 1);
}

// Ellipses and circles.

TEST_F(EditorTest, EllipseByDragging) {
    Choose(Tool::Ellipse);
    editor.MouseDown(MouseButton::Left, 100, 50, Tool::Ellipse, Style::Drag);
    EXPECT_EQ(editor.CurrentMessage, 6);
    editor.MouseMove(30, 30, Tool::Ellipse, Style::Drag);
    editor.MouseMove(40, 90, Tool::Ellipse, Style::Drag);
    editor.MouseUp(MouseButton::Left, 40, 90, Tool::Ellipse, Style::Drag);
    ASSERT_EQ(doc.EllipseCount, 1);
    const auto& e = doc.Ellipses[1];
    EXPECT_EQ(CornersOf(e), (Corners{100, 50, 40, 90}));
    EXPECT_EQ(e.HalfWidth.value(), -30.0);
    EXPECT_EQ(e.HalfHeight.value(), 20.0);
    EXPECT_EQ(editor.CurrentMessage, 5);
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, EllipseReleasedAtItsPressXIsDiscarded) {
    AddEllipse({0, 0, 20, 10});
    Choose(Tool::Ellipse);
    Drag(Tool::Ellipse, {100, 50}, {{130, 90}}, {100, 90});
    EXPECT_EQ(doc.EllipseCount, 1);
    EXPECT_EQ(editor.CurrentMessage, 5);
    ExpectNoGesture();
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, FlatEllipseIsStored) {
    Choose(Tool::Ellipse);
    Drag(Tool::Ellipse, {100, 50}, {}, {140, 50});
    ASSERT_EQ(doc.EllipseCount, 1);
    EXPECT_EQ(doc.Ellipses[1].HalfHeight.value(), 0.0);
    EXPECT_EQ(doc.Ellipses[1].ArcFactor.value(), 0.0);
}

struct CircleCase {
    const char* tag;
    std::vector<Point> moves;
    Corners stored;
    double radius;
};

class CircleDragTest : public EditorTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleDragTest, KeepsTheSquareInThePointersQuadrant) {
    const CircleCase& c = GetParam();
    Choose(Tool::Circle);
    editor.MouseDown(MouseButton::Left, 100, 100, Tool::Circle, Style::Drag);
    for (Point p : c.moves)
        editor.MouseMove(p.x, p.y, Tool::Circle, Style::Drag);
    editor.MouseUp(MouseButton::Left, 0, 0, Tool::Circle, Style::Drag); // not used
    ASSERT_EQ(doc.CircleCount, 1);
    const auto& r = doc.Circles[1];
    EXPECT_EQ(CornersOf(r), c.stored);
    EXPECT_EQ(r.X2 - r.X1, r.Y2 - r.Y1);
    EXPECT_EQ(r.Radius.value(), c.radius);
    EXPECT_EQ(r.RadiusSquared.value(), c.radius * c.radius);
    EXPECT_EQ(editor.CurrentMessage, 5);
    EXPECT_EQ(bitmap, Redrawn());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, CircleDragTest,
    ::testing::Values(CircleCase{"downRightSmallerOffset", {{130, 110}}, {100, 100, 110, 110}, 5},
                      CircleCase{"upRightVerticalOffset", {{130, 60}}, {100, 60, 140, 100}, 20},
                      CircleCase{"downLeftHorizontalOffset", {{70, 130}}, {70, 100, 100, 130}, 15},
                      CircleCase{"upLeftLargerMagnitude", {{90, 60}}, {100, 100, 60, 60}, -20},
                      CircleCase{
                          "lastMovementCounts", {{90, 60}, {130, 110}}, {100, 100, 110, 110}, 5},
                      CircleCase{"noMovementSideZero", {}, {100, 100, 100, 100}, 0}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EditorTest, CircleWithTwoPoints) {
    Choose(Tool::Circle, Style::TwoPoints);
    EXPECT_EQ(editor.CurrentMessage, 7);
    Click(Tool::Circle, Style::TwoPoints, {100, 100});
    EXPECT_EQ(editor.CurrentMessage, 8);
    Click(Tool::Circle, Style::TwoPoints, {103, 104});
    ASSERT_EQ(doc.CircleCount, 1);
    EXPECT_EQ(CornersOf(doc.Circles[1]), (Corners{95, 95, 105, 105}));
    EXPECT_EQ(doc.Circles[1].Radius.value(), 5.0);
    EXPECT_EQ(editor.CurrentMessage, 7);
    EXPECT_EQ(bitmap, Redrawn());

    // sqrt(2) rounds to 1; a second click on the centre gives radius 0.
    Click(Tool::Circle, Style::TwoPoints, {50, 50});
    Click(Tool::Circle, Style::TwoPoints, {51, 51});
    Click(Tool::Circle, Style::TwoPoints, {20, 20});
    Click(Tool::Circle, Style::TwoPoints, {20, 20});
    ASSERT_EQ(doc.CircleCount, 3);
    EXPECT_EQ(CornersOf(doc.Circles[2]), (Corners{49, 49, 51, 51}));
    EXPECT_EQ(CornersOf(doc.Circles[3]), (Corners{20, 20, 20, 20}));
}

// Move and delete.

TEST_F(EditorTest, MovedEllipseIsTranslatedByTheLastOffsets) {
    AddEllipse({100, 50, 40, 90});
    editor.RedrawAll();
    auto blackLeftOf50 = [&] {
        int n = 0;
        for (int y = 50; y < 90; ++y)
            for (int x = 30; x < 50; ++x)
                n += bitmap.pixel(x, y) == core::clBlack;
        return n;
    };
    ASSERT_GT(blackLeftOf50(), 0);
    Choose(Tool::Move);
    editor.MouseDown(MouseButton::Left, 70, 51, Tool::Move, Style::Drag);
    EXPECT_EQ(editor.CurrentMessage, 12);
    EXPECT_EQ(state.PickedKind, ObjectKind::Ellipse);
    editor.MouseMove(80, 46, Tool::Move, Style::Drag);
    EXPECT_EQ(blackLeftOf50(), 0); // lifted off its stored place
    editor.MouseUp(MouseButton::Left, 200, 200, Tool::Move, Style::Drag);

    const auto& e = doc.Ellipses[1];
    EXPECT_EQ(CornersOf(e), (Corners{110, 45, 50, 85}));
    EXPECT_EQ(e.HalfWidth.value(), -30.0);
    EXPECT_EQ(e.HalfHeight.value(), 20.0);
    EXPECT_EQ(editor.CurrentMessage, 11);
    ExpectNoGesture();
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, MovePicksTheLatestKindAndTheOldestEntry) {
    struct Case {
        const char* tag;
        Point press;
        ObjectKind kind;
        int index;
    };
    AddLine({0, 20, 300, 20});
    AddLine({0, 21, 300, 21});
    AddCircle({80, 20, 120, 60}); // top at (100, 20)
    const Case cases[] = {
        {"circleWinsOverLine", {100, 21}, ObjectKind::Circle, 1},
        {"olderOfTwoLines", {200, 21}, ObjectKind::Line, 1},
    };
    Choose(Tool::Move);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        editor.MouseDown(MouseButton::Left, c.press.x, c.press.y, Tool::Move, Style::Drag);
        EXPECT_EQ(state.PickedKind, c.kind);
        EXPECT_EQ(state.PickedIndex, c.index);
        editor.MouseUp(MouseButton::Left, c.press.x, c.press.y, Tool::Move, Style::Drag);
    }
}

TEST_F(EditorTest, MovedLineKeepsItsCoefficientsOffCanvas) {
    AddLine({0, 0, 10, 20});
    Choose(Tool::Move);
    Drag(Tool::Move, {5, 10}, {{-95, 40}}, {-100, 500});
    const auto& l = doc.Lines[1];
    EXPECT_EQ(CornersOf(l), (Corners{-100, 30, -90, 50}));
    EXPECT_EQ(l.Slope.value(), 2.0);
    EXPECT_EQ(l.NormalSlope.value(), -2.0);
    // Still picked where its infinite line crosses the canvas.
    EXPECT_TRUE(linoria::HitTest(doc, ObjectKind::Line, 1, 0, 230, 2));
}

// Near the edge of the 32-bit range an object moves only as far as the range
// lets all its points go, and keeps its shape.
TEST_F(EditorTest, MoveStopsWholeAtTheEdgeOfTheCoordinateRange) {
    AddLine({INT32_MAX - 47, 10, INT32_MAX - 7, 10});
    AddLine({INT32_MIN + 5, 30, INT32_MIN + 45, 30});
    Choose(Tool::Move);
    Drag(Tool::Move, {50, 10}, {{150, 12}}, {150, 12});
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{INT32_MAX - 40, 12, INT32_MAX, 12}));
    Drag(Tool::Move, {150, 30}, {{50, 28}}, {50, 28});
    EXPECT_EQ(CornersOf(doc.Lines[2]), (Corners{INT32_MIN, 28, INT32_MIN + 40, 28}));
}

// The perpendicular and move tools pressed where no object lies within the
// tolerance start nothing; the release only redraws.
TEST_F(EditorTest, APressBesideEveryObjectStartsNothing) {
    struct Case {
        const char* tag;
        Tool tool;
        Corners line;
        Point press, release;
        int message;
    };
    const Case cases[] = {
        {"perpendicular", Tool::Perpendicular, {0, 0, 100, 50}, {40, 30}, {50, 60}, 9},
        {"move", Tool::Move, {0, 20, 300, 20}, {50, 100}, {80, 120}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        doc.Clear();
        AddLine(c.line);
        Choose(c.tool);
        Drag(c.tool, c.press, {c.release}, c.release);
        ASSERT_EQ(doc.LineCount, 1);
        EXPECT_EQ(CornersOf(doc.Lines[1]), c.line);
        EXPECT_EQ(editor.CurrentMessage, c.message);
        ExpectNoGesture();
        EXPECT_EQ(bitmap, Redrawn());
    }
}

TEST_F(EditorTest, DeleteRemovesEveryHitAndRenumbers) {
    AddLine({0, 10, 300, 10});
    AddLine({50, 50, 150, 150});
    AddLine({0, 250, 300, 250});
    AddLine({50, 150, 150, 50});
    AddCircle({300, 0, 340, 40});
    AddCircle({80, 100, 120, 140}); // top at (100, 100)
    AddEllipse({300, 250, 340, 270});
    Choose(Tool::Delete);
    editor.CurrentMessage = 1;
    editor.MouseDown(MouseButton::Left, 100, 100, Tool::Delete, Style::Drag);
    EXPECT_EQ(editor.CurrentMessage, 13);
    ASSERT_EQ(doc.LineCount, 2);
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{0, 10, 300, 10}));
    EXPECT_EQ(CornersOf(doc.Lines[2]), (Corners{0, 250, 300, 250}));
    ASSERT_EQ(doc.CircleCount, 1);
    EXPECT_EQ(CornersOf(doc.Circles[1]), (Corners{300, 0, 340, 40}));
    EXPECT_EQ(doc.Circles[1].Radius.value(), 20.0);
    EXPECT_EQ(doc.EllipseCount, 1);
    editor.MouseUp(MouseButton::Left, 100, 100, Tool::Delete, Style::Drag);
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, ToleranceZeroFindsNothing) {
    AddLine({0, 10, 300, 10});
    AddCircle({0, 0, 40, 40});
    for (int i = 0; i < 3; ++i)
        editor.ToleranceDown();
    EXPECT_EQ(state.Tolerance, 0);
    Choose(Tool::Delete);
    Click(Tool::Delete, Style::Drag, {20, 0});
    Click(Tool::Delete, Style::Drag, {20, 10});
    Choose(Tool::Move);
    Drag(Tool::Move, {20, 10}, {{50, 50}}, {50, 50});
    Choose(Tool::Perpendicular);
    Drag(Tool::Perpendicular, {20, 10}, {{50, 50}}, {50, 50});
    EXPECT_EQ(doc.LineCount, 1);
    EXPECT_EQ(doc.CircleCount, 1);
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{0, 10, 300, 10}));
}

// Tools, styles and the event cycle.

TEST_F(EditorTest, ChoicesSelectTheirMessage) {
    struct Case {
        const char* tag;
        Tool tool;
        Style style;
        int message;
    };
    // A tool choice with the drag style, then (for the others) the style.
    const Case cases[] = {
        {"lineDrag", Tool::Line, Style::Drag, 1},
        {"lineTwoPoints", Tool::Line, Style::TwoPoints, 1},
        {"linePointCentre", Tool::Line, Style::PointCentre, 3},
        {"ellipse", Tool::Ellipse, Style::Drag, 5},
        {"circleDrag", Tool::Circle, Style::Drag, 5},
        {"circleTwoPoints", Tool::Circle, Style::TwoPoints, 7},
        {"perpendicularDrag", Tool::Perpendicular, Style::Drag, 9},
        {"perpendicularTwoPoints", Tool::Perpendicular, Style::TwoPoints, 3},
        {"move", Tool::Move, Style::Drag, 11},
        {"delete", Tool::Delete, Style::Drag, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        state.AwaitingFirstPoint = false;
        editor.ToolChosen(c.tool);
        if (c.style != Style::Drag)
            editor.StyleChosen(c.tool, c.style);
        EXPECT_EQ(editor.CurrentMessage, c.message);
        EXPECT_EQ(state.AwaitingFirstPoint, c.tool != Tool::Delete);
    }
    // A style that the tool does not list leaves the message.
    editor.ToolChosen(Tool::Move);
    editor.StyleChosen(Tool::Move, Style::TwoPoints);
    EXPECT_EQ(editor.CurrentMessage, 11);
}

TEST_F(EditorTest, ChoiceWipesFirstPointMarker) {
    Choose(Tool::Line, Style::TwoPoints);
    Click(Tool::Line, Style::TwoPoints, {50, 50});
    EXPECT_EQ(bitmap.pixel(50, 48), core::clRed);
    editor.ToolChosen(Tool::Circle);
    EXPECT_EQ(bitmap.pixel(50, 48), core::clWhite);
}

TEST_F(EditorTest, RightReleaseForgetsTheFirstPoint) {
    struct Case {
        const char* tag;
        Tool tool;
        Style style;
        int given, back;
    };
    const Case cases[] = {
        {"lineTwoPoints", Tool::Line, Style::TwoPoints, 2, 1},
        {"pointCentre", Tool::Line, Style::PointCentre, 4, 3},
        {"perpendicularTwoPoints", Tool::Perpendicular, Style::TwoPoints, 4, 3},
        {"circleTwoPoints", Tool::Circle, Style::TwoPoints, 8, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Choose(c.tool, c.style);
        Click(c.tool, c.style, {50, 50});
        EXPECT_EQ(editor.CurrentMessage, c.given);
        editor.MouseDown(MouseButton::Right, 60, 60, c.tool, c.style);
        EXPECT_EQ(editor.CurrentMessage, c.given); // a right press does nothing
        EXPECT_EQ(bitmap.pixel(50, 48), core::clRed);
        editor.MouseUp(MouseButton::Right, 60, 60, c.tool, c.style);
        EXPECT_EQ(editor.CurrentMessage, c.back);
        EXPECT_TRUE(state.AwaitingFirstPoint);
        EXPECT_EQ(bitmap.pixel(50, 48), core::clWhite);
        // The next click is a first point again.
        Click(c.tool, c.style, {70, 70});
        EXPECT_EQ(editor.CurrentMessage, c.given);
        EXPECT_EQ(doc.LineCount + doc.CircleCount, 0);
    }
}

TEST_F(EditorTest, RightReleaseDuringADragKeepsTheGesture) {
    editor.MouseDown(MouseButton::Left, 10, 10, Tool::Line, Style::Drag);
    editor.MouseMove(30, 30, Tool::Line, Style::Drag);
    editor.MouseDown(MouseButton::Right, 30, 30, Tool::Line, Style::Drag);
    editor.MouseUp(MouseButton::Right, 30, 30, Tool::Line, Style::Drag);
    EXPECT_TRUE(state.DragActive);
    EXPECT_EQ(editor.CurrentMessage, 1);
    // The redraw leaves out the line whose second end is not given yet.
    EXPECT_EQ(bitmap.pixel(5, 5), core::clWhite);
    // Rubber lines stay in copy mode after that redraw: the old one is erased.
    editor.MouseMove(60, 10, Tool::Line, Style::Drag);
    editor.MouseMove(10, 60, Tool::Line, Style::Drag);
    EXPECT_EQ(bitmap.pixel(40, 10), core::clWhite);
    editor.MouseUp(MouseButton::Left, 40, 40, Tool::Line, Style::Drag);
    ASSERT_EQ(doc.LineCount, 1);
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{10, 10, 40, 40}));
}

TEST_F(EditorTest, MiddleReleaseOnlyRedraws) {
    AddLine({0, 10, 300, 10});
    bitmap.setPixel(200, 200, core::clBlack);
    Click(Tool::Line, Style::Drag, {100, 10}, MouseButton::Middle);
    EXPECT_EQ(doc.LineCount, 1);
    EXPECT_EQ(editor.CurrentMessage, 1);
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, LeftReleaseWithoutPress) {
    // Completes no drag gesture...
    editor.MouseUp(MouseButton::Left, 40, 40, Tool::Line, Style::Drag);
    EXPECT_EQ(doc.LineCount, 0);
    EXPECT_EQ(editor.CurrentMessage, 1);
    // ...but counts as a click in a two-click style.
    Choose(Tool::Circle, Style::TwoPoints);
    editor.MouseUp(MouseButton::Left, 40, 40, Tool::Circle, Style::TwoPoints);
    EXPECT_FALSE(state.AwaitingFirstPoint);
    EXPECT_EQ(editor.CurrentMessage, 8);
}

TEST_F(EditorTest, ToolChoiceDuringADragDropsItsEntry) {
    AddLine({0, 10, 300, 10});
    editor.MouseDown(MouseButton::Left, 50, 50, Tool::Line, Style::Drag);
    editor.MouseMove(80, 80, Tool::Line, Style::Drag);
    editor.ToolChosen(Tool::Ellipse);
    editor.MouseMove(90, 90, Tool::Ellipse, Style::Drag);
    editor.MouseUp(MouseButton::Left, 90, 90, Tool::Ellipse, Style::Drag);
    EXPECT_EQ(doc.LineCount, 1);
    EXPECT_EQ(doc.EllipseCount, 0);
    EXPECT_EQ(editor.CurrentMessage, 5);
    ExpectNoGesture();
}

TEST_F(EditorTest, PressAfterALostReleaseStartsAfresh) {
    editor.MouseDown(MouseButton::Left, 50, 50, Tool::Circle, Style::Drag);
    editor.MouseMove(80, 80, Tool::Circle, Style::Drag);
    editor.MouseDown(MouseButton::Left, 10, 10, Tool::Circle, Style::Drag);
    editor.MouseMove(30, 30, Tool::Circle, Style::Drag);
    editor.MouseUp(MouseButton::Left, 30, 30, Tool::Circle, Style::Drag);
    ASSERT_EQ(doc.CircleCount, 1);
    EXPECT_EQ(CornersOf(doc.Circles[1]), (Corners{10, 10, 30, 30}));
}

TEST_F(EditorTest, FullTableIgnoresTheGesture) {
    struct Case {
        const char* tag;
        Tool tool;
        Style style;
        ObjectKind kind;
    };
    const Case cases[] = {
        {"lineDrag", Tool::Line, Style::Drag, ObjectKind::Line},
        {"lineTwoPoints", Tool::Line, Style::TwoPoints, ObjectKind::Line},
        {"pointCentre", Tool::Line, Style::PointCentre, ObjectKind::Line},
        {"perpendicularDrag", Tool::Perpendicular, Style::Drag, ObjectKind::Line},
        {"perpendicularTwoPoints", Tool::Perpendicular, Style::TwoPoints, ObjectKind::Line},
        {"ellipse", Tool::Ellipse, Style::Drag, ObjectKind::Ellipse},
        {"circleDrag", Tool::Circle, Style::Drag, ObjectKind::Circle},
        {"circleTwoPoints", Tool::Circle, Style::TwoPoints, ObjectKind::Circle},
    };
    // Small objects keep the redraws of full tables cheap; the line lies
    // under the perpendicular's press.
    AddLine({90, 100, 110, 100});
    AddEllipse({0, 0, 2, 2});
    AddCircle({0, 0, 2, 2});
    while (doc.LineCount < linoria::TableCapacity) {
        doc.Append(ObjectKind::Line);
        doc.Lines[doc.LineCount] = doc.Lines[1];
    }
    while (doc.EllipseCount < linoria::TableCapacity) {
        doc.Append(ObjectKind::Ellipse);
        doc.Ellipses[doc.EllipseCount] = doc.Ellipses[1];
    }
    while (doc.CircleCount < linoria::TableCapacity) {
        doc.Append(ObjectKind::Circle);
        doc.Circles[doc.CircleCount] = doc.Circles[1];
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Choose(c.tool, c.style);
        const int message = editor.CurrentMessage;
        Click(c.tool, c.style, {100, 50}); // first click of two-click styles
        Drag(c.tool, {100, 101}, {{130, 160}}, {130, 160}, c.style);
        EXPECT_EQ(doc.Count(c.kind), linoria::TableCapacity);
        EXPECT_EQ(editor.CurrentMessage, message);
        ExpectNoGesture();
    }
}

TEST(PointerTextTest, Format) {
    EXPECT_EQ(linoria::PointerText(120, 45), "[120,45]");
    EXPECT_EQ(linoria::PointerText(-3, 0), "[-3,0]");
}

} // namespace
