// The editor moving and deleting objects, and the cycle of its tools, styles
// and mouse events.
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

// Move and delete.

TEST_F(EditorTest, MovedEllipseIsTranslatedByTheLastOffsets) {
    AddEllipse({100, 50, 40, 90});
    editor.RedrawAll();
    // Counts black pixels in x 30 to 49, a strip that the ellipse enters where it stands, from x
    // 40 to 100, but no longer reaches once moved 10 to the right.
    auto blackLeftOf50 = [&] {
        int n = 0;
        for (int y = 50; y < 90; ++y)
            for (int x = 30; x < 50; ++x)
                n += bitmap.pixel(x, y) == core::clBlack;
        return n;
    };
    ASSERT_GT(blackLeftOf50(), 0);
    Choose(Tool::Move);
    // The ellipse's top is at (70,50), one pixel above the press, so it is picked.
    editor.MouseDown(MouseButton::Left, 70, 51, Tool::Move, Style::Drag);
    EXPECT_EQ(editor.CurrentMessage, 12);
    EXPECT_EQ(state.PickedKind, ObjectKind::Ellipse);
    // From the press at (70,51) this is an offset of (10,-5).
    editor.MouseMove(80, 46, Tool::Move, Style::Drag);
    EXPECT_EQ(blackLeftOf50(), 0); // lifted off its stored place
    // The release point is deliberately far off. The offset of the last move counts, so the
    // corners become (110,45) and (50,85).
    editor.MouseUp(MouseButton::Left, 200, 200, Tool::Move, Style::Drag);

    const auto& e = doc.Ellipses[1];
    EXPECT_EQ(CornersOf(e), (Corners{110, 45, 50, 85}));
    EXPECT_EQ(e.HalfWidth.value(), -30.0);
    EXPECT_EQ(e.HalfHeight.value(), 20.0);
    EXPECT_EQ(editor.CurrentMessage, 11);
    ExpectNoGesture();
    // The canvas must equal a fresh drawing of the document, with nothing left of the dragged
    // outline.
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, MovePicksTheLatestKindAndTheOldestEntry) {
    struct Case {
        const char* tag;
        Point press;
        ObjectKind kind;
        int index;
    };
    // All three objects lie within a pixel of (100,21), so the press there tests the order of the
    // kinds. At (200,21) the second line is hit exactly and the first is a pixel away, yet the
    // first is taken: the order in the table decides, not the distance.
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
        // Released where it was pressed, so the objects stay in place for the next case.
        editor.MouseUp(MouseButton::Left, c.press.x, c.press.y, Tool::Move, Style::Drag);
    }
}

TEST_F(EditorTest, MovedLineKeepsItsCoefficientsOffCanvas) {
    AddLine({0, 0, 10, 20});
    Choose(Tool::Move);
    // The last move gives the offset (-100,30), and the release at (-100,500) changes nothing. The
    // line ends up wholly to the left of the canvas.
    Drag(Tool::Move, {5, 10}, {{-95, 40}}, {-100, 500});
    const auto& l = doc.Lines[1];
    EXPECT_EQ(CornersOf(l), (Corners{-100, 30, -90, 50}));
    // The slopes are the ones from before the move. With slope 2 the line through (-100,30)
    // reaches y 30 + 2 * 100 = 230 at x 0, the point tested below.
    EXPECT_EQ(l.Slope.value(), 2.0);
    EXPECT_EQ(l.NormalSlope.value(), -2.0);
    // Still picked where its infinite line crosses the canvas.
    EXPECT_TRUE(linoria::HitTest(doc, ObjectKind::Line, 1, 0, 230, 2));
}

// Near the edge of the 32-bit range an object moves only as far as the range
// lets all its points go, and keeps its shape.
TEST_F(EditorTest, MoveStopsWholeAtTheEdgeOfTheCoordinateRange) {
    // Both lines have their ends far outside the canvas, but they are level and are hit along
    // their infinite extension, so a press at x 50 or 150 picks them.
    AddLine({INT32_MAX - 47, 10, INT32_MAX - 7, 10});
    AddLine({INT32_MIN + 5, 30, INT32_MIN + 45, 30});
    Choose(Tool::Move);
    // The drag asks for (100,2), but the right end has just 7 left before the limit. Both ends
    // move by 7 in x, which keeps the length of 40, and y still moves by the full 2.
    Drag(Tool::Move, {50, 10}, {{150, 12}}, {150, 12});
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{INT32_MAX - 40, 12, INT32_MAX, 12}));
    // The mirror case: -100 is asked for, 5 is left, and both ends move by -5 in x and -2 in y.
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
    // At x 40 the first line is at y 20, ten pixels from the press at y 30; the second line is 80
    // pixels from its press.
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
        // The message is still the one the tool's choice set, since no gesture began.
        EXPECT_EQ(editor.CurrentMessage, c.message);
        ExpectNoGesture();
        EXPECT_EQ(bitmap, Redrawn());
    }
}

TEST_F(EditorTest, DeleteRemovesEveryHitAndRenumbers) {
    // The two diagonals cross at (100,100), which is also the top of the second circle. The other
    // objects lie well away from that point and must survive.
    AddLine({0, 10, 300, 10});
    AddLine({50, 50, 150, 150});
    AddLine({0, 250, 300, 250});
    AddLine({50, 150, 150, 50});
    AddCircle({300, 0, 340, 40});
    AddCircle({80, 100, 120, 140}); // top at (100, 100)
    AddEllipse({300, 250, 340, 270});
    Choose(Tool::Delete);
    // A different number is set first, so that 13 can come from nothing but the press.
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
    // The objects are gone at the press; the canvas is compared after the release.
    editor.MouseUp(MouseButton::Left, 100, 100, Tool::Delete, Style::Drag);
    EXPECT_EQ(bitmap, Redrawn());
}

TEST_F(EditorTest, ToleranceZeroFindsNothing) {
    AddLine({0, 10, 300, 10});
    AddCircle({0, 0, 40, 40});
    for (int i = 0; i < 3; ++i)
        editor.ToleranceDown();
    // At 0 even an exact hit does not count: (20,0) is the top of the circle and (20,10) is a
    // point of the line, yet Delete, Move and Perpendicular all find nothing there.
    EXPECT_EQ(state.Tolerance, 0);
    Choose(Tool::Delete);
    Click(Tool::Delete, Style::Drag, {20, 0});
    Click(Tool::Delete, Style::Drag, {20, 10});
    Choose(Tool::Move);
    Drag(Tool::Move, {20, 10}, {{50, 50}}, {50, 50});
    Choose(Tool::Perpendicular);
    Drag(Tool::Perpendicular, {20, 10}, {{50, 50}}, {50, 50});
    // An unchanged count also shows that the perpendicular tool added no line.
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
        // Cleared first, so that a true value afterwards comes from the choice. Delete needs no
        // first point and leaves it false.
        state.AwaitingFirstPoint = false;
        editor.ToolChosen(c.tool);
        // Choosing a tool already stands for the drag style, so the style is chosen separately
        // just for the other rows.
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
    // The pixel two above the clicked point belongs to the red marker.
    EXPECT_EQ(bitmap.pixel(50, 48), core::clRed);
    editor.ToolChosen(Tool::Circle);
    EXPECT_EQ(bitmap.pixel(50, 48), core::clWhite);
}

// Shows that a right release takes back the first click of the two-click styles, while the right
// press before it does nothing.
TEST_F(EditorTest, RightReleaseForgetsTheFirstPoint) {
    struct Case {
        const char* tag;
        Tool tool;
        Style style;
        // The message after the first click, and the one that returns when the point is forgotten.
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
        // Had the first point been kept, the click at (70,70) would have completed an object. The
        // point now waiting is dropped by the choice that opens the next case.
        EXPECT_EQ(doc.LineCount + doc.CircleCount, 0);
    }
}

// A right click in the middle of a left drag must neither end nor drop it, unlike in the two-click
// styles, where it forgets the point.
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
    // The move before drew the rubber line from (10,10) to (60,10). This one must erase it, so
    // (40,10) is white again.
    editor.MouseMove(10, 60, Tool::Line, Style::Drag);
    EXPECT_EQ(bitmap.pixel(40, 10), core::clWhite);
    // For a new line the release point counts: the end is (40,40), not the last move's (10,60).
    editor.MouseUp(MouseButton::Left, 40, 40, Tool::Line, Style::Drag);
    ASSERT_EQ(doc.LineCount, 1);
    EXPECT_EQ(CornersOf(doc.Lines[1]), (Corners{10, 10, 40, 40}));
}

TEST_F(EditorTest, MiddleReleaseOnlyRedraws) {
    AddLine({0, 10, 300, 10});
    // A black pixel that belongs to no object; it disappears only if the release really redraws
    // the canvas.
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
    // In a two-click style the release gives the point, so it is taken even though no press came
    // before.
    EXPECT_FALSE(state.AwaitingFirstPoint);
    EXPECT_EQ(editor.CurrentMessage, 8);
}

// A press with the drag style already puts an unfinished entry into the table. Choosing another
// tool has to take it out again, or the count would stay at 2.
TEST_F(EditorTest, ToolChoiceDuringADragDropsItsEntry) {
    AddLine({0, 10, 300, 10});
    editor.MouseDown(MouseButton::Left, 50, 50, Tool::Line, Style::Drag);
    editor.MouseMove(80, 80, Tool::Line, Style::Drag);
    editor.ToolChosen(Tool::Ellipse);
    // The rest of the same drag now arrives under the new tool. With no gesture under way it must
    // not create an ellipse.
    editor.MouseMove(90, 90, Tool::Ellipse, Style::Drag);
    editor.MouseUp(MouseButton::Left, 90, 90, Tool::Ellipse, Style::Drag);
    EXPECT_EQ(doc.LineCount, 1);
    EXPECT_EQ(doc.EllipseCount, 0);
    EXPECT_EQ(editor.CurrentMessage, 5);
    ExpectNoGesture();
}

// The second press comes without a release of the first. The unfinished first circle is discarded,
// so one circle remains, with the corners of the second gesture alone.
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
        // The table that has to stay full; both perpendicular styles store an ordinary line.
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
    // Copying entry 1 whole brings its coefficients along, so the added entries need no finishing.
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
        // The message that the choice set is the reference: a refused gesture must not move on to
        // the next prompt.
        const int message = editor.CurrentMessage;
        Click(c.tool, c.style, {100, 50}); // first click of two-click styles
        // The press is one pixel below the line at y 100, so the perpendicular tool does find its
        // object and the full table is what stops it.
        Drag(c.tool, {100, 101}, {{130, 160}}, {130, 160}, c.style);
        EXPECT_EQ(doc.Count(c.kind), linoria::TableCapacity);
        EXPECT_EQ(editor.CurrentMessage, message);
        ExpectNoGesture();
    }
}

// The text has no spaces, and negative positions keep their sign.
TEST(PointerTextTest, Format) {
    EXPECT_EQ(linoria::PointerText(120, 45), "[120,45]");
    EXPECT_EQ(linoria::PointerText(-3, 0), "[-3,0]");
}

} // namespace
