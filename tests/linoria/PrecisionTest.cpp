// Precision: the measurement texts of the status line in both shipped
// languages and with both decimal separators, what the editor measures
// during each gesture, the grid's crossings, and the Properties box's
// numbers from typing to the saved file.
#include "EditorFixture.h"

#include "LanguageFile.h"
#include "Measurement.h"
#include "ProjectFile.h"
#include "Properties.h"
#include "Snapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using linoria::KeyPoint;
using linoria::KeyPointKind;
using linoria::MeasureKind;
using linoria::Measurement;
using linoria::MeasureTemplates;
using linoria::MouseButton;
using linoria::ObjectKind;
using linoria::ObjectRef;
using linoria::Style;
using linoria::Tool;

namespace {

// Template i sits at text ID FirstMeasureId + i. An ID the file lacks becomes an empty template,
// which the caller sees as a wrong text. The error is checked with EXPECT because ASSERT needs a
// function returning void.
MeasureTemplates ShippedTemplates(const char* file) {
    const linoria::LanguageTexts texts =
        linoria::loadLanguageFile(std::string(LINORIA_DATA_DIR) + "/" + file);
    EXPECT_FALSE(texts.error);
    MeasureTemplates templates;
    for (std::size_t i = 0; i < templates.size(); ++i)
        templates[i] = texts.texts[linoria::FirstMeasureId + int(i)].value_or("");
    return templates;
}

struct TextCase {
    const char* tag;
    Measurement m;
    const char* czech;   // cz.lng with a comma
    const char* english; // uk.lng with a point
};

// y grows downwards, but angles count anticlockwise from the right: (10, 20) to (40, 60) goes 30
// right and 40 down, so the length is 50 and the angle 360 - 53.13, shown as 306.9. Lengths are
// rounded to two decimals and angles to one, without trailing zeros, and an angle that rounds to
// 360 is shown as 0. Circles and ellipses are given by two opposite corners in either order: 10
// and 21 give centre 15.5 and radius 5.5.
const TextCase TextCases[] = {
    {"pointer off the canvas",
     {MeasureKind::Pointer, -3, 7, -3, 7},
     "Bod [-3; 7]",
     "Point [-3; 7]"},
    {"line 3-4-5 drawn down to the right",
     {MeasureKind::Line, 10, 20, 40, 60},
     "Délka 50  úhel 306,9°",
     "Length 50  angle 306.9°"},
    {"line up to the right",
     {MeasureKind::Line, 0, 0, 10, -10},
     "Délka 14,14  úhel 45°",
     "Length 14.14  angle 45°"},
    {"line to the left",
     {MeasureKind::Line, 10, 5, 0, 5},
     "Délka 10  úhel 180°",
     "Length 10  angle 180°"},
    {"line just below the x axis",
     {MeasureKind::Line, 0, 0, 1000, 1},
     "Délka 1000  úhel 359,9°",
     "Length 1000  angle 359.9°"},
    {"line whose angle rounds to 360",
     {MeasureKind::Line, 0, 0, 10000, 1},
     "Délka 10000  úhel 0°",
     "Length 10000  angle 0°"},
    {"circle with an odd side",
     {MeasureKind::Circle, 10, 10, 21, 21},
     "Střed [15,5; 15,5]  poloměr 5,5",
     "Centre [15.5; 15.5]  radius 5.5"},
    {"circle dragged up and left",
     {MeasureKind::Circle, 50, 50, 30, 30},
     "Střed [40; 40]  poloměr 10",
     "Centre [40; 40]  radius 10"},
    {"ellipse with reversed corners",
     {MeasureKind::Ellipse, 0, 0, -30, 21},
     "Střed [-15; 10,5]  poloosy 15 × 10,5",
     "Centre [-15; 10.5]  semi-axes 15 × 10.5"},
    {"perpendicular",
     {MeasureKind::Perpendicular, 10, 20, 13, 24},
     "Pata [10; 20]  délka 5",
     "Foot [10; 20]  length 5"},
    {"perpendicular of an irrational length",
     {MeasureKind::Perpendicular, 0, 0, 1, 2},
     "Pata [0; 0]  délka 2,24",
     "Foot [0; 0]  length 2.24"},
};

TEST(MeasurementText, EachShapeInBothLanguages) {
    const MeasureTemplates czech = ShippedTemplates("cz.lng");
    const MeasureTemplates english = ShippedTemplates("uk.lng");
    for (const TextCase& row : TextCases) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(linoria::MeasurementText(row.m, czech, ','), row.czech);
        EXPECT_EQ(linoria::MeasurementText(row.m, english, '.'), row.english);
    }
}

// The separator is the user's, whatever the language of the texts.
TEST(MeasurementText, TheSeparatorFollowsTheUserNotTheLanguage) {
    const Measurement ellipse{MeasureKind::Ellipse, 0, 0, 5, 3};
    // Each file is paired with the separator it did not have in the table, so a separator tied to
    // the language would fail here.
    EXPECT_EQ(linoria::MeasurementText(ellipse, ShippedTemplates("cz.lng"), '.'),
              "Střed [2.5; 1.5]  poloosy 2.5 × 1.5");
    EXPECT_EQ(linoria::MeasurementText(ellipse, ShippedTemplates("uk.lng"), ','),
              "Centre [2,5; 1,5]  semi-axes 2,5 × 1,5");
}

TEST(MeasurementText, APercentSignThatNamesNoValueStays) {
    MeasureTemplates templates;
    // Entry 0 serves pointer measurements. %1 takes X1, here 4; the double percent, the %9 that
    // has no value, and the lone percent at the end are copied unchanged.
    templates[0] = "%1 %% %9 %";
    EXPECT_EQ(linoria::MeasurementText({MeasureKind::Pointer, 4, 5}, templates, ','), "4 %% %9 %");
}

// What the editor measures at each step of the gestures.
class MeasureTest : public EditorTest {
protected:
    Measurement Measured(Point p, Tool tool, Style style = Style::Drag) {
        return editor.Measure(p.x, p.y, tool, style);
    }
    static void ExpectMeasured(const Measurement& m, MeasureKind kind,
                               std::array<double, 4> values) {
        EXPECT_EQ(m.Kind, kind);
        EXPECT_EQ((std::array{m.X1, m.Y1, m.X2, m.Y2}), values);
    }
};

TEST_F(MeasureTest, LineDragShowsTheRubberLine) {
    editor.MouseDown(MouseButton::Left, 10, 20, Tool::Line, Style::Drag);
    editor.MouseMove(40, 60, Tool::Line, Style::Drag);
    ExpectMeasured(Measured({40, 60}, Tool::Line), MeasureKind::Line, {10, 20, 40, 60});
    // The release ends the gesture, so the same tool now yields the bare pointer position, with
    // the point repeated in both coordinate pairs.
    editor.MouseUp(MouseButton::Left, 40, 60, Tool::Line, Style::Drag);
    ExpectMeasured(Measured({70, 80}, Tool::Line), MeasureKind::Pointer, {70, 80, 70, 80});
}

TEST_F(MeasureTest, FiguresBeingDragged) {
    editor.MouseDown(MouseButton::Left, 10, 10, Tool::Ellipse, Style::Drag);
    editor.MouseMove(40, 30, Tool::Ellipse, Style::Drag);
    ExpectMeasured(Measured({40, 30}, Tool::Ellipse), MeasureKind::Ellipse, {10, 10, 40, 30});
    editor.MouseUp(MouseButton::Left, 40, 30, Tool::Ellipse, Style::Drag);
    // The circle's free corner lies on the square's diagonal.
    editor.MouseDown(MouseButton::Left, 100, 100, Tool::Circle, Style::Drag);
    editor.MouseMove(130, 120, Tool::Circle, Style::Drag);
    // From (100, 100) the pointer is 30 across and 20 down; the square takes the side of 20, so
    // the corner is (120, 120).
    ExpectMeasured(Measured({130, 120}, Tool::Circle), MeasureKind::Circle, {100, 100, 120, 120});
}

TEST_F(MeasureTest, SecondClickOfTheTwoPointStyles) {
    Click(Tool::Line, Style::TwoPoints, {30, 40});
    ExpectMeasured(Measured({60, 80}, Tool::Line, Style::TwoPoints), MeasureKind::Line,
                   {30, 40, 60, 80});
    // Completes the line, so that the circle's click below is a first click again.
    Click(Tool::Line, Style::TwoPoints, {60, 80});
    // The radius as the second click rounds it: 5 for (3, 4).
    Click(Tool::Circle, Style::TwoPoints, {100, 100});
    // The first click is the centre: radius 5 around (100, 100) gives corners at 95 and 105.
    ExpectMeasured(Measured({103, 104}, Tool::Circle, Style::TwoPoints), MeasureKind::Circle,
                   {95, 95, 105, 105});
}

TEST_F(MeasureTest, PerpendicularFromItsFoot) {
    AddLine({40, 40, 240, 40});
    editor.MouseDown(MouseButton::Left, 100, 40, Tool::Perpendicular, Style::Drag);
    editor.MouseMove(130, 70, Tool::Perpendicular, Style::Drag);
    // The line is horizontal, so the perpendicular through (100, 40) is upright: its end takes the
    // pointer's y of 70 while x stays 100.
    ExpectMeasured(Measured({130, 70}, Tool::Perpendicular), MeasureKind::Perpendicular,
                   {100, 40, 100, 70});
}

// The press at (30, 20) is on the circle's right edge, which picks it. Moving the pointer 5 right
// and 3 up shifts both corners alike, and the measurement follows that position before any
// release.
TEST_F(MeasureTest, MovedObjectWhereItIsBeingMoved) {
    AddCircle({10, 10, 30, 30});
    editor.MouseDown(MouseButton::Left, 30, 20, Tool::Move, Style::Drag);
    ExpectMeasured(Measured({30, 20}, Tool::Move), MeasureKind::Circle, {10, 10, 30, 30});
    editor.MouseMove(35, 17, Tool::Move, Style::Drag);
    ExpectMeasured(Measured({35, 17}, Tool::Move), MeasureKind::Circle, {15, 7, 35, 27});
}

// (21, 29) is one pixel from (20, 30) each way, so the crossing is taken. At x = 22 the distance
// equals the tolerance of 2, which is too far, and the pointer's own position is reported.
TEST_F(MeasureTest, ThePointerIsThePointAClickWouldTake) {
    editor.Grid = true;
    state.Tolerance = 2;
    ExpectMeasured(Measured({21, 29}, Tool::Line), MeasureKind::Pointer, {20, 30, 20, 30});
    ExpectMeasured(Measured({22, 29}, Tool::Line), MeasureKind::Pointer, {22, 29, 22, 29});
}

// The grid's crossings within the picking window (|dx| and |dy| below the
// tolerance), as key points are taken.
TEST(GridCrossing, NearestWithinTheTolerance) {
    struct Case {
        const char* tag;
        int x, y, spacing, tolerance;
        std::optional<std::array<int, 2>> expected;
    };
    // The nearest multiple is sought on both sides of zero: -9 goes to -10, where cutting off
    // towards zero would give 0. In the tie, 15 is 5 away from both 10 and 20 and takes 10, within
    // the tolerance of 6. For 2147483646 the nearest crossing would be 2147483650, which does not
    // fit in 32 bits.
    const Case cases[] = {
        {"one pixel off each way", 21, 29, 10, 2, std::array{20, 30}},
        {"two pixels off with tolerance 2", 22, 29, 10, 2, std::nullopt},
        {"left of and above the origin", -1, -1, 10, 2, std::array{0, 0}},
        {"negative side", -9, -21, 10, 2, std::array{-10, -20}},
        {"a tie takes the lower crossing", 15, 25, 10, 6, std::array{10, 20}},
        {"on a crossing", 40, 80, 20, 1, std::array{40, 80}},
        {"tolerance 0 takes nothing", 40, 80, 20, 0, std::nullopt},
        {"spacing 0 takes nothing", 40, 80, 0, 5, std::nullopt},
        {"near the end of the 32-bit range", 2147483646, 0, 10, 2, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tag);
        const auto found = linoria::NearestGridCrossing(row.x, row.y, row.spacing, row.tolerance);
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (found) {
            EXPECT_EQ((std::array{found->X, found->Y}), *row.expected);
            EXPECT_EQ(found->Kind, KeyPointKind::GridCrossing);
        }
    }
}

// Each press, release and click lies less than 4 pixels from a crossing of the 20 pixel grid: (22,
// 37) becomes (20, 40) and (78, 58) becomes (80, 60). The circle's clicks become (200, 200) and
// (220, 200), hence corners at 180 and 220.
TEST_F(EditorTest, WithTheGridEveryPointAGestureTakesIsACrossing) {
    editor.Grid = true;
    editor.GridSpacing = 20;
    state.Tolerance = 4;
    Drag(Tool::Line, {22, 37}, {{50, 50}}, {78, 58});
    Drag(Tool::Ellipse, {101, 99}, {}, {138, 143});
    Click(Tool::Circle, Style::TwoPoints, {199, 201});
    Click(Tool::Circle, Style::TwoPoints, {221, 202}); // radius 20
    ASSERT_EQ(doc.LineCount, 1);
    ASSERT_EQ(doc.EllipseCount, 1);
    ASSERT_EQ(doc.CircleCount, 1);
    EXPECT_EQ(CornersOf(doc.Lines[1]), (linoria::Corners{20, 40, 80, 60}));
    EXPECT_EQ(CornersOf(doc.Ellipses[1]), (linoria::Corners{100, 100, 140, 140}));
    EXPECT_EQ(CornersOf(doc.Circles[1]), (linoria::Corners{180, 180, 220, 220}));
    // One step for each finished object: the circle's two clicks count once.
    EXPECT_EQ(editor.History.UndoSteps(), 3u);
}

TEST_F(EditorTest, KeyPointsWinOverGridCrossings) {
    AddLine({24, 30, 24, 100});
    state.Tolerance = 4;
    editor.Grid = true;
    // The crossing (20, 30) is nearer, but the line's end is a key point.
    const auto gridOnly = editor.SnapTarget(21, 30, Tool::Line, Style::Drag);
    ASSERT_TRUE(gridOnly);
    EXPECT_EQ(*gridOnly, (KeyPoint{20, 30, KeyPointKind::GridCrossing}));
    // From (21, 30) the crossing is 1 pixel away and the line's end 3, both below the tolerance of
    // 4, so the kind of point decides and not the distance.
    editor.Snapping = true;
    const auto both = editor.SnapTarget(21, 30, Tool::Line, Style::Drag);
    ASSERT_TRUE(both);
    EXPECT_EQ(*both, (KeyPoint{24, 30, KeyPointKind::End}));
    // Away from key points the grid still takes the point.
    EXPECT_EQ(editor.SnapTarget(61, 59, Tool::Line, Style::Drag),
              (KeyPoint{60, 60, KeyPointKind::GridCrossing}));
}

// Lines and ellipses show their corner numbers, the line in its stored order and the ellipse as
// entered, even when reversed. A circle shows centre and radius: corners 10 and -1 give 4.5, 20
// and 9 give 14.5, and the side of 11 gives 5.5.
TEST(Properties, ShownValuesOfEachKind) {
    linoria::Document doc;
    linoria::AddObject(doc, ObjectKind::Line, {50, 80, 10, 20}); // ends ordered by FinishLine
    linoria::AddObject(doc, ObjectKind::Ellipse, {30, 40, -10, 5});
    linoria::AddObject(doc, ObjectKind::Circle, {10, 20, -1, 9});
    EXPECT_EQ(linoria::PropertiesOf(doc, {ObjectKind::Line, 1}),
              (std::vector<double>{10, 20, 50, 80}));
    EXPECT_EQ(linoria::PropertiesOf(doc, {ObjectKind::Ellipse, 1}),
              (std::vector<double>{30, 40, -10, 5}));
    EXPECT_EQ(linoria::PropertiesOf(doc, {ObjectKind::Circle, 1}),
              (std::vector<double>{4.5, 14.5, 5.5}));
}

TEST(Properties, ReadingAField) {
    using linoria::FieldReading;
    struct Case {
        const char* tag;
        const char* text;
        char separator;
        ObjectKind kind;
        int field;
        FieldReading expected;
        double value;
    };
    // The field index picks the rule: for a circle, 1 is part of the centre and may be negative,
    // while 2 is the radius and may not. A number that parses but is too large for the canvas,
    // such as 1e10, is OutOfRange, whereas 1e999 does not fit in a double and counts as
    // NotANumber.
    const Case cases[] = {
        {"Czech decimal", "12,5", ',', ObjectKind::Line, 0, FieldReading::Valid, 12.5},
        {"point under a Czech separator", "12.5", ',', ObjectKind::Line, 0,
         FieldReading::NotANumber, 0},
        {"English decimal", "-12.5", '.', ObjectKind::Ellipse, 3, FieldReading::Valid, -12.5},
        {"blanks around", " 7 ", ',', ObjectKind::Line, 1, FieldReading::Valid, 7},
        {"exponent", "1e3", '.', ObjectKind::Circle, 2, FieldReading::Valid, 1000},
        {"empty", "", ',', ObjectKind::Line, 0, FieldReading::NotANumber, 0},
        {"word", "deset", ',', ObjectKind::Line, 0, FieldReading::NotANumber, 0},
        {"beyond the canvas's range", "1e10", '.', ObjectKind::Line, 2, FieldReading::OutOfRange,
         0},
        {"below the canvas's range", "-1000000001", '.', ObjectKind::Circle, 0,
         FieldReading::OutOfRange, 0},
        {"negative radius", "-1", '.', ObjectKind::Circle, 2, FieldReading::OutOfRange, 0},
        {"negative centre", "-1", '.', ObjectKind::Circle, 1, FieldReading::Valid, -1},
        {"beyond doubles", "1e999", '.', ObjectKind::Line, 0, FieldReading::NotANumber, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tag);
        // Rejected rows expect 0 here, so a refused number, such as -1 for the radius, must not be
        // handed back.
        double value = 0;
        EXPECT_EQ(linoria::ReadProperty(row.text, row.separator, row.kind, row.field, value),
                  row.expected);
        EXPECT_EQ(value, row.value);
    }
}

// Edit, undo, redo, save: the file holds the typed numbers.
TEST_F(EditorTest, PropertiesRoundTripThroughUndoAndTheFile) {
    // The drag records an undo step and AddCircle does not, so the two edits below bring the count
    // to 3.
    Drag(Tool::Line, {10, 20}, {}, {60, 20});
    AddCircle({100, 100, 120, 120});
    const std::string before = linoria::writeProject(doc);
    ASSERT_TRUE(editor.SetProperties({ObjectKind::Line, 1}, {30, 40, 200, 150}));
    ASSERT_TRUE(editor.SetProperties({ObjectKind::Circle, 1}, {150.5, 60.5, 10.5}));
    EXPECT_EQ(editor.History.UndoSteps(), 3u);
    const std::string after = linoria::writeProject(doc);
    // Centre 150.5 with radius 10.5 gives 140 and 161, and centre 60.5 gives 50 and 71, so these
    // half values are kept exactly by whole corners.
    EXPECT_EQ(CornersOf(doc.Circles[1]), (linoria::Corners{140, 50, 161, 71}));
    EXPECT_EQ(linoria::PropertiesOf(doc, {ObjectKind::Circle, 1}),
              (std::vector<double>{150.5, 60.5, 10.5}));

    ASSERT_TRUE(editor.Undo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(linoria::writeProject(doc), before);
    ASSERT_TRUE(editor.Redo());
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(linoria::writeProject(doc), after);
    // The line as it was drawn from those ends: coefficients and all.
    linoria::Document drawn;
    linoria::AddObject(drawn, ObjectKind::Line, {30, 40, 200, 150});
    linoria::AddObject(drawn, ObjectKind::Circle, {140, 50, 161, 71});
    EXPECT_EQ(after, linoria::writeProject(drawn));
    EXPECT_TRUE(after.starts_with("1\r\n30\r\n40\r\n200\r\n150\r\n"));
    // The canvas shows the new drawing.
    EXPECT_TRUE(bitmap == Redrawn());
}

TEST_F(EditorTest, PropertiesThatLeaveNoSizeChangeNothing) {
    AddLine({10, 20, 60, 20});
    AddEllipse({10, 10, 50, 30});
    const std::string before = linoria::writeProject(doc);
    // The ends are rounded to whole numbers: 5.4 and 4.6 both become 5, which leaves the line
    // without length. The ellipse in the next call has no width. A refused edit leaves neither a
    // change nor an undo step.
    EXPECT_FALSE(editor.SetProperties({ObjectKind::Line, 1}, {5, 5, 5.4, 4.6}));
    EXPECT_FALSE(editor.SetProperties({ObjectKind::Ellipse, 1}, {10, 10, 10, 30}));
    EXPECT_FALSE(editor.SetProperties({ObjectKind::Circle, 1}, {10, 10, 3})); // no circle 1
    EXPECT_EQ(linoria::writeProject(doc), before);
    EXPECT_EQ(editor.History.UndoSteps(), 0u);
}

TEST_F(EditorTest, PropertiesWaitForAGestureToEnd) {
    AddLine({10, 20, 60, 20});
    editor.MouseDown(MouseButton::Left, 100, 100, Tool::Line, Style::Drag);
    EXPECT_FALSE(editor.SetProperties({ObjectKind::Line, 1}, {1, 2, 3, 4}));
    EXPECT_EQ(CornersOf(doc.Lines[1]), (linoria::Corners{10, 20, 60, 20}));
}

} // namespace
