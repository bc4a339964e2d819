/*
 * Checks the drawing's tables and the values derived from object corners, without an editor or a
 * canvas. Objects go in through AddObject, or through Append with their fields set by hand, and
 * are then read back from tables numbered from 1. Finishing a line may exchange its ends before
 * the slopes are worked out, while ellipses and circles keep their corners as given, so their half
 * sizes may be negative. Expected coefficients pass through storeReal48 first, because the
 * document keeps them in that rounded form.
 */
#include "Document.h"
#include "Objects.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using linoria::Document;
using linoria::ObjectKind;

namespace {

// Returns the number of the new line, which is its index in doc.Lines.
int AddLine(Document& doc, int x1, int y1, int x2, int y2) {
    return linoria::AddObject(doc, ObjectKind::Line, {x1, y1, x2, y2});
}

// Corners are listed as x1, y1, x2, y2. Orientation is 2 for a vertical line, whose slopes stay 0,
// and 1 for the others. The slopes are given exactly and rounded by the test.
struct FinishCase {
    const char* tag;
    int in[4];
    int stored[4];
    int orientation;
    long double slope, normalSlope;
};

class FinishLineTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishLineTest, OrdersEndsAndSetsCoefficients) {
    const FinishCase& c = GetParam();
    Document doc;
    const int i = AddLine(doc, c.in[0], c.in[1], c.in[2], c.in[3]);
    const auto& l = doc.Lines[i];
    EXPECT_EQ(l.X1, c.stored[0]);
    EXPECT_EQ(l.Y1, c.stored[1]);
    EXPECT_EQ(l.X2, c.stored[2]);
    EXPECT_EQ(l.Y2, c.stored[3]);
    EXPECT_EQ(l.Orientation, c.orientation);
    EXPECT_EQ(l.Slope.value(), core::storeReal48(c.slope));
    EXPECT_EQ(l.NormalSlope.value(), core::storeReal48(c.normalSlope));
}

// The ends are exchanged at most once. (60,70)-(10,20) runs leftwards and becomes (10,20)-(60,70),
// slope 50/50 = 1. (60,20)-(10,70) becomes (10,70)-(60,20), which now runs upwards but is not
// turned back. The normal slope is the negated slope, so 2 goes with -2, not -1/2.
INSTANTIATE_TEST_SUITE_P(
    Lines, FinishLineTest,
    ::testing::Values(
        FinishCase{"vertical", {10, 5, 10, 40}, {10, 5, 10, 40}, 2, 0, 0},
        FinishCase{"verticalUpwardsExchanged", {30, 80, 30, 10}, {30, 10, 30, 80}, 2, 0, 0},
        FinishCase{"horizontal", {5, 10, 40, 10}, {5, 10, 40, 10}, 1, 0, 0},
        FinishCase{"slopeTwo", {0, 0, 10, 20}, {0, 0, 10, 20}, 1, 2, -2},
        FinishCase{"leftwardsExchanged", {60, 70, 10, 20}, {10, 20, 60, 70}, 1, 1, -1},
        FinishCase{"upwardsExchanged", {10, 70, 60, 20}, {60, 20, 10, 70}, 1, -1, 1},
        FinishCase{"exchangedOnlyOnce", {60, 20, 10, 70}, {10, 70, 60, 20}, 1, -1, 1},
        FinishCase{"thirdIsRounded", {0, 0, 3, 1}, {0, 0, 3, 1}, 1, 1.0L / 3, -1.0L / 3}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST(DocumentTest, ZeroLengthLineIsDropped) {
    Document doc;
    AddLine(doc, 1, 1, 5, 5);
    // The second line is appended by hand and both its ends set to (7,9). FinishLine works on the
    // last entry, so the count falls from 2 to 1 and the first line stays.
    ASSERT_TRUE(doc.Append(ObjectKind::Line));
    doc.Lines[2].X1 = doc.Lines[2].X2 = 7;
    doc.Lines[2].Y1 = doc.Lines[2].Y2 = 9;
    EXPECT_TRUE(doc.FinishLine());
    EXPECT_EQ(doc.LineCount, 1);
}

// Each coefficient is stored in the 6-byte form before the next formula
// reads it: the expected values are rounded to that form, and a quotient that
// it cannot hold differs from the exact one.
TEST(DocumentTest, FigureCoefficients) {
    struct Row {
        const char* tag;
        ObjectKind kind;
        linoria::Corners corners;
        // Ellipse: HalfWidth, HalfHeight, HalfWidthSquared, HalfHeightSquared,
        // ArcFactor; circle: Radius, RadiusSquared.
        std::vector<long double> coefficients;
        bool lastIsRounded; // the last one differs from its exact value
    };
    // Half sizes keep their sign: from (100,50) to (40,90) they are (40-100)/2 = -30 and (90-50)/2
    // = 20. The squares are 900 and 400, and the arc factor is -(400/900) = -4/9. Sides of 7 and
    // -3 must give 3.5 and -1.5, not whole numbers.
    const Row rows[] = {
        {"ellipse from reversed corners",
         ObjectKind::Ellipse,
         {100, 50, 40, 90},
         {-30, 20, 900, 400, -4.0L / 9.0L},
         true},
        {"ellipse with odd sides gives halves",
         ObjectKind::Ellipse,
         {0, 0, 7, -3},
         {3.5, -1.5, 12.25, 2.25, -(2.25L / 12.25L)},
         true},
        {"circle from reversed corners", ObjectKind::Circle, {60, 60, 20, 20}, {-20, 400}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        Document doc;
        const int i = linoria::AddObject(doc, row.kind, row.corners);
        std::vector<double> stored;
        // The order here must match the order of the coefficients in Row.
        if (row.kind == ObjectKind::Ellipse) {
            const auto& e = doc.Ellipses[i];
            stored = {e.HalfWidth.value(), e.HalfHeight.value(), e.HalfWidthSquared.value(),
                      e.HalfHeightSquared.value(), e.ArcFactor.value()};
        } else {
            const auto& c = doc.Circles[i];
            stored = {c.Radius.value(), c.RadiusSquared.value()};
        }
        std::vector<double> expected;
        for (long double v : row.coefficients)
            expected.push_back(core::storeReal48(v));
        EXPECT_EQ(stored, expected);
        // Proves that rounding takes place: a quotient such as -4/9 kept as a plain double would
        // equal the exact value here. The circle's 400 fits exactly, so its row skips this.
        if (row.lastIsRounded) {
            EXPECT_NE(stored.back(), double(row.coefficients.back()));
        }
    }
}

TEST(DocumentTest, TranslateRecomputesFiguresButKeepsLineCoefficients) {
    Document doc;
    AddLine(doc, 0, 0, 10, 20);
    ASSERT_TRUE(doc.Append(ObjectKind::Ellipse));
    auto& moved = doc.Ellipses[1];
    moved.X1 = 100;
    moved.Y1 = 50;
    moved.X2 = 40;
    moved.Y2 = 90;
    doc.SetEllipseCoefficients(1);

    // A shift leaves the slope as it was, so the line keeps 2 while its corners move to
    // (-200,5)-(-190,25). Negative coordinates are allowed.
    doc.Translate(ObjectKind::Line, 1, -200, 5);
    const auto& l = doc.Lines[1];
    EXPECT_EQ((std::array{l.X1, l.Y1, l.X2, l.Y2}), (std::array{-200, 5, -190, 25}));
    EXPECT_EQ(l.Slope.value(), 2.0);
    EXPECT_EQ(l.Orientation, 1);

    doc.Translate(ObjectKind::Ellipse, 1, 10, -5);
    const auto& e = doc.Ellipses[1];
    EXPECT_EQ((std::array{e.X1, e.Y1, e.X2, e.Y2}), (std::array{110, 45, 50, 85}));
    EXPECT_EQ(e.HalfWidth.value(), -30.0);
    EXPECT_EQ(e.HalfHeight.value(), 20.0);
}

TEST(DocumentTest, RemoveMatchingRenumbersSurvivorsWhole) {
    Document doc;
    AddLine(doc, 0, 0, 10, 20);
    AddLine(doc, 0, 0, 10, 10);
    AddLine(doc, 5, 0, 5, 9);
    // The predicate gets the numbers from before the removal; otherwise the third line, which
    // becomes number 2, would go as well. Its X1 and orientation must arrive together in the new
    // place.
    EXPECT_EQ(doc.RemoveMatching(ObjectKind::Line, [](int i) { return i == 2; }), 1);
    ASSERT_EQ(doc.LineCount, 2);
    EXPECT_EQ(doc.Lines[1].Slope.value(), 2.0);
    EXPECT_EQ(doc.Lines[2].X1, 5);
    EXPECT_EQ(doc.Lines[2].Orientation, 2);
}

TEST(DocumentTest, AppendRefusesBeyondCapacityAndClearEmpties) {
    Document doc;
    for (int i = 0; i < linoria::TableCapacity; ++i)
        ASSERT_TRUE(doc.Append(ObjectKind::Circle));
    EXPECT_TRUE(doc.IsFull(ObjectKind::Circle));
    // A refused Append leaves the count alone. The kinds have separate tables, so a line still
    // fits beside the full circles.
    EXPECT_FALSE(doc.Append(ObjectKind::Circle));
    EXPECT_EQ(doc.CircleCount, linoria::TableCapacity);
    EXPECT_TRUE(doc.Append(ObjectKind::Line));
    doc.Clear();
    EXPECT_EQ(doc.LineCount + doc.EllipseCount + doc.CircleCount, 0);
}

} // namespace
