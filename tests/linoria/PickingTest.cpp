/*
 * Checks when a point counts as lying on a stored line, ellipse or circle, which point of a line
 * it meets, and how the tolerance steps and prints. Each hit case builds a document with one
 * object, completed through AddObject, and asks HitTest about index 1. The distance is measured to
 * the endless line or continued curve, not just to the drawn part, and must be strictly below the
 * tolerance.
 */
#include "Picking.h"
#include "Objects.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>

using linoria::Document;
using linoria::ObjectKind;

namespace {

// One object of `kind` with corners (x1, y1), (x2, y2), completed as the
// gestures complete it.
Document WithObject(ObjectKind kind, int x1, int y1, int x2, int y2) {
    Document doc;
    linoria::AddObject(doc, kind, {x1, y1, x2, y2});
    return doc;
}

// The tag also becomes the name of the generated test, so it must be unique and made of letters,
// digits or underscores.
struct HitCase {
    const char* tag;
    ObjectKind kind;
    int corners[4];
    int tolerance;
    int x, y;
    bool hit;
};

class HitTestTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestTest, ComparesWithTheCurveAboveOrBelow) {
    const HitCase& c = GetParam();
    const Document doc = WithObject(c.kind, c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
    EXPECT_EQ(linoria::HitTest(doc, c.kind, 1, c.x, c.y, c.tolerance), c.hit);
}

constexpr ObjectKind L = ObjectKind::Line;
constexpr ObjectKind E = ObjectKind::Ellipse;
constexpr ObjectKind C = ObjectKind::Circle;

// Distance is vertical, except for upright lines, where it is horizontal. The steep line has y =
// 40 at x = 4, so 39 hits and 38, two away, misses with tolerance 2. Tolerance 0 misses even on
// the curve. Beyond a circle's sides the root is taken of the absolute value: with centre 20 and
// radius 20, x = 70 gives 20 + sqrt(|400 - 2500|), about 65.8, so y = 65 hits.
INSTANTIATE_TEST_SUITE_P(
    Objects, HitTestTest,
    ::testing::Values(
        HitCase{"lineExtensionHits", L, {10, 10, 50, 10}, 2, 200, 11, true},
        HitCase{"lineAtToleranceMisses", L, {10, 10, 50, 10}, 2, 30, 12, false},
        HitCase{"lineInsideTolerance", L, {10, 10, 50, 10}, 2, 30, 11, true},
        HitCase{"lineExactlyOnToleranceZero", L, {10, 10, 50, 10}, 0, 30, 10, false},
        HitCase{"verticalLineExtension", L, {40, 10, 40, 90}, 2, 41, 300, true},
        HitCase{"verticalLineBesideMisses", L, {40, 10, 40, 90}, 2, 42, 50, false},
        // The foot 3 * (1/3 in the 6-byte form) is stored as exactly 1.
        HitCase{"lineFootStoredBeforeCompare", L, {0, 0, 3, 1}, 2, 3, 3, false},
        HitCase{"steepLineMeasuredVertically", L, {0, 0, 10, 100}, 2, 4, 39, true},
        HitCase{"steepLineBesideMisses", L, {0, 0, 10, 100}, 2, 4, 38, false},
        // Differences beyond 32 bits: the line lies at y = 12 for x = 50.
        HitCase{"farApartLineHit", L, {INT32_MIN, 10, INT32_MAX, 14}, 2, 50, 12, true},
        HitCase{"farApartLineMiss", L, {INT32_MIN, 10, INT32_MAX, 14}, 2, 50, 8, false},
        HitCase{"farApartEllipseTop", E, {INT32_MIN, 0, INT32_MAX, 40}, 2, 0, 1, true},
        HitCase{"circleTop", C, {0, 0, 40, 40}, 2, 20, 1, true},
        HitCase{"circleBottom", C, {0, 0, 40, 40}, 2, 20, 39, true},
        HitCase{"circleCentreMisses", C, {0, 0, 40, 40}, 2, 20, 20, false},
        HitCase{"circleMirroredCurveOutside", C, {0, 0, 40, 40}, 2, 70, 65, true},
        HitCase{"circleToleranceZero", C, {0, 0, 40, 40}, 0, 20, 0, false},
        HitCase{"ellipseTopFromReversedCorners", E, {100, 50, 40, 90}, 2, 70, 51, true},
        HitCase{"ellipseNearTopMisses", E, {100, 50, 40, 90}, 2, 70, 52, false},
        // At the side u^2 = 900 and the stored -4/9 leaves a small root:
        // both curves lie just off 70.
        HitCase{"ellipseSideUsesStoredArcFactor", E, {100, 50, 40, 90}, 2, 100, 72, true},
        HitCase{"ellipseSideBelow", E, {100, 50, 40, 90}, 2, 40, 68, true},
        HitCase{"ellipseSideOutside", E, {100, 50, 40, 90}, 2, 100, 73, false},
        HitCase{"ellipseMirroredCurveOutside", E, {100, 50, 40, 90}, 2, 130, 104, true},
        HitCase{"ellipseBetweenMirroredCurves", E, {100, 50, 40, 90}, 2, 130, 70, false},
        HitCase{"ellipseToleranceZero", E, {100, 50, 40, 90}, 0, 70, 50, false}),
    [](const auto& info) { return std::string(info.param.tag); });

// The foot is the line's point at the pointer's x, not the nearest one: for (40, 21) it is (40,
// 20), not (40.4, 20.2). On an upright line it takes the pointer's y instead, even 300, far past
// the end at 90.
TEST(PickingTest, FootPointOfLines) {
    linoria::FootPoint foot;
    const Document slanted = WithObject(L, 0, 0, 100, 50);
    EXPECT_TRUE(linoria::HitTest(slanted, L, 1, 40, 21, 2, &foot));
    EXPECT_EQ(foot.X, 40.0L);
    EXPECT_EQ(foot.Y, 20.0L);

    const Document vertical = WithObject(L, 40, 10, 40, 90);
    EXPECT_TRUE(linoria::HitTest(vertical, L, 1, 41, 300, 2, &foot));
    EXPECT_EQ(foot.X, 40.0L);
    EXPECT_EQ(foot.Y, 300.0L);
}

TEST(PickingTest, ToleranceSteps) {
    struct Case {
        const char* tag;
        int start;
        int ups, downs;
        const char* text;
    };
    // The tolerance stays within 0 to 20, and a step beyond either end changes nothing. Three
    // steps up from the start value give 05, so that value is 2.
    const Case cases[] = {
        {"downAtZeroStays", 0, 0, 1, "00"},
        {"upAtTwentyStays", 20, 1, 0, "20"},
        {"threeUpsFromStart", linoria::StartTolerance, 3, 0, "05"},
        {"singleDigitPadded", 10, 0, 1, "09"},
        {"twoDigits", 9, 1, 0, "10"},
    };
    for (const Case& c : cases) {
        int t = c.start;
        for (int i = 0; i < c.ups; ++i)
            t = linoria::ToleranceUp(t);
        for (int i = 0; i < c.downs; ++i)
            t = linoria::ToleranceDown(t);
        EXPECT_EQ(linoria::ToleranceText(t), c.text) << c.tag;
    }
}

} // namespace
