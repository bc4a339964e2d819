// The editor drawing lines, perpendiculars, ellipses and circles.
#include "EditorFixture.h"

#include "Editor.h"

#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using linoria::Corners;
using linoria::MouseButton;
using linoria::ObjectKind;
using linoria::Style;
using linoria::Tool;

namespace {

// Lines by dragging.

struct LineDragCase {
    const char* tag;
    Point press, release;
    Corners stored;
    // 2 for a vertical line, where both slopes are stored as 0; 1 for the other lines here, the
    // horizontal one also having 0 for both.
    int orientation;
    double slope, normalSlope;
};

class LineDragTest : public EditorTest, public ::testing::WithParamInterface<LineDragCase> {};

TEST_P(LineDragTest, StoresOrderedLine) {
    const LineDragCase& c = GetParam();
    editor.MouseDown(MouseButton::Left, c.press.x, c.press.y, Tool::Line, Style::Drag);
    EXPECT_EQ(editor.CurrentMessage, 2);
    EXPECT_TRUE(state.DragActive);
    // Pulls the rubber line far from the release points, so the stored corners show that the
    // release counts and the final bitmap shows that this line was erased.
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

// The ends are exchanged when the line runs left or up, but at most once. From (10, 70) to (60,
// 20) it runs up and is stored as 60, 20, 10, 70; from (60, 20) to (10, 70) it runs left, and the
// exchanged line is kept although it now runs up. The slope is the same either way: (70 - 20) /
// (10 - 60) = -1, and the normal's is 1.
INSTANTIATE_TEST_SUITE_P(
    Editor, LineDragTest,
    ::testing::Values(
        LineDragCase{"horizontal", {10, 20}, {60, 20}, {10, 20, 60, 20}, 1, 0, 0},
        LineDragCase{"leftwardsExchanged", {60, 70}, {10, 20}, {10, 20, 60, 70}, 1, 1, -1},
        LineDragCase{"upwardsExchanged", {10, 70}, {60, 20}, {60, 20, 10, 70}, 1, -1, 1},
        LineDragCase{"exchangedOnce", {60, 20}, {10, 70}, {10, 70, 60, 20}, 1, -1, 1},
        LineDragCase{"verticalUpwards", {30, 80}, {30, 10}, {30, 10, 30, 80}, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EditorTest, RubberLineFollowsThePointer) {
    editor.MouseDown(MouseButton::Left, 10, 10, Tool::Line, Style::Drag);
    editor.MouseMove(60, 10, Tool::Line, Style::Drag);
    EXPECT_EQ(bitmap.pixel(40, 10), core::clBlack);
    // The second movement must erase the first line: (40, 10) turns white again, while (10, 40)
    // lies on the new vertical one.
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
    // Drops the area gathered so far; what is taken next stems from the second movement alone.
    canvas.takeChanged();
    editor.MouseMove(120, 112, Tool::Line, Style::Drag);
    const core::Rect changed = canvas.takeChanged();
    // Old and new rubber lines together span 100..120 by 100..112, and right and bottom are
    // exclusive, hence 121 and 113. The lower bounds also keep out the start marker, whose arms
    // reach back to 98.
    EXPECT_GE(changed.left, 100);
    EXPECT_GE(changed.top, 100);
    EXPECT_LE(changed.right, 121);
    EXPECT_LE(changed.bottom, 113);
}

// Lines with two points and from a point to a centre.

TEST_F(EditorTest, LineWithTwoPoints) {
    Choose(Tool::Line, Style::TwoPoints);
    Click(Tool::Line, Style::TwoPoints, {10, 10});
    // The first click leaves just a marker, whose upper arm reaches two pixels up, to y = 8; the
    // line is stored by the second click.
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

// The two rounding rules differ when corners run backwards: the ellipse 10, 10, 5, 3 gives 10 + (5
// - 10) / 2 = 8 and 10 + (3 - 10) / 2 = 7, where counting from the smaller end would give 7 and 6.
// In the far-apart cases the width is 2^32 - 1, too large for 32 bits; half of it, 2147483647,
// added to INT32_MIN gives -1.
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
    // This point is on the second line and one pixel below the first line and the tops of the
    // ellipse and the circle. Four objects are hit, yet three lines are added: 2 + 3 = 5.
    Click(Tool::Line, Style::PointCentre, {100, 81});
    ASSERT_EQ(doc.LineCount, 5);
    // Record 3 ends at the first line's midpoint (100, 80), not the second's (100, 81); records 4
    // and 5 are equal because ellipse and circle share the centre (100, 100).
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
    // Supplies just one coordinate of the free end: its y for a slanted base, its x for a vertical
    // one.
    Point pointer;
    Corners stored;
};

class PerpendicularDragTest : public EditorTest, public ::testing::WithParamInterface<FootCase> {};

TEST_P(PerpendicularDragTest, RunsAlongTheNormal) {
    const FootCase& c = GetParam();
    AddLine(c.base);
    Choose(Tool::Perpendicular);
    editor.MouseDown(MouseButton::Left, c.press.x, c.press.y, Tool::Perpendicular, Style::Drag);
    // The perpendicular is already in the document while it is being dragged, so the count is 2
    // before the release and must still be 2 after it.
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

// On a slanted base the foot is the base's point at the press x: slope 1/2 at x = 40 gives y = 20.
// The free end follows the normal from the rounded foot to the pointer's y: 40 + (60 - 20) / -2 =
// 20. In halvesDown that is 2 + (6 - 0) / -4 = 0.5, stored as 0. The last case presses at x = 6,
// past the base's end at x = 4, and still gets a foot, on the extended line.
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
    // Unlike in the dragged perpendicular, the foot is the projection of the first point, not the
    // base's point at its x. The added lines run from the first point up to the foot, so the
    // exchange stores the foot first.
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
        // Holds for the point on the line too: nothing is added, yet the gesture ends and a new
        // first point is awaited.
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
    // Checked after the throw: the fault has to strike before a record is appended, or the append
    // has to be undone.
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
    // Corners stay in drag order, unlike a line's ends, so the extents are signed: (40 - 100) / 2
    // = -30 and (90 - 50) / 2 = 20.
    EXPECT_EQ(CornersOf(e), (Corners{100, 50, 40, 90}));
    EXPECT_EQ(e.HalfWidth.value(), -30.0);
    EXPECT_EQ(e.HalfHeight.value(), 20.0);
    EXPECT_EQ(editor.CurrentMessage, 5);
    EXPECT_EQ(bitmap, Redrawn());
}

// A drag whose object would have no extent as its kind measures it stores
// nothing: a line back at its start, an ellipse released at its press x.
TEST_F(EditorTest, ADegenerateDragIsDropped) {
    struct Case {
        const char* tag;
        Tool tool;
        ObjectKind kind;
        // The movement in between draws a figure with a real extent, so dropping the object also
        // has to erase something.
        Point press, move, release;
        int message;
    };
    const Case cases[] = {
        {"lineBackAtItsStart", Tool::Line, ObjectKind::Line, {50, 50}, {80, 90}, {50, 50}, 1},
        {"ellipseAtItsPressX",
         Tool::Ellipse,
         ObjectKind::Ellipse,
         {100, 50},
         {130, 90},
         {100, 90},
         5},
    };
    AddEllipse({0, 0, 20, 10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int before = doc.Count(c.kind);
        Choose(c.tool);
        Drag(c.tool, c.press, {c.move}, c.release);
        EXPECT_EQ(doc.Count(c.kind), before);
        EXPECT_EQ(editor.CurrentMessage, c.message);
        ExpectNoGesture();
        EXPECT_EQ(bitmap, Redrawn());
    }
}

// The x extent decides for an ellipse: 40 wide and 0 high is kept, while 0 wide and 40 high is
// dropped.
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
    // Half of X2 - X1 and signed like it, so negative for a circle dragged up and left.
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

// The side comes from the offsets between the press and the last pointer position. Down right, 30
// and 10 give the smaller, 10. Up left, -10 and -40 give 40, the larger in size. Up right, 30 and
// -40 give the vertical 40, and the press point becomes the lower left corner. With no movement
// the side is 0 and the circle is still stored, unlike a line without extent.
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
    // 3 across and 4 down from the centre make a radius of 5, hence corners at 100 - 5 and 100 +
    // 5.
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

} // namespace
