// Snapping: every kind of key point taken by every input style, the points
// that stay free, undo, and the index against a plain scan of the drawing.
#include "EditorFixture.h"

#include "Rounding.h"
#include "Snapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>
#include <vector>

using linoria::KeyPoint;
using linoria::KeyPointKind;
using linoria::MouseButton;
using linoria::ObjectKind;
using linoria::Style;
using linoria::Tool;

namespace {

bool HasEnd(const linoria::LineRecord& l, Point p) {
    return (l.X1 == p.x && l.Y1 == p.y) || (l.X2 == p.x && l.Y2 == p.y);
}

// A drawing with one key point of each kind, apart from each other; the
// first click of the line tools starts at `Free`, far from all of them, and
// the point-and-centre style ends its lines at the target circle's centre.
struct KindCase {
    const char* tag;
    Point key;
    bool needsFirstPoint; // a foot exists only for a line being drawn
};
const KindCase Kinds[] = {
    {"line end", {150, 260}, false},
    {"perpendicular end, its foot on the base", {140, 40}, false},
    {"ellipse centre", {130, 120}, false},
    {"circle centre", {220, 80}, false},
    {"two lines crossing", {70, 200}, false},
    {"foot of the perpendicular from the first point", {250, 200}, true},
};
constexpr Point Free{250, 150};
constexpr Point TargetEdge{320, 230}; // on the target circle, centre (320, 250)

void FillKinds(linoria::Document& doc) {
    using linoria::AddObject;
    AddObject(doc, ObjectKind::Line, {50, 200, 150, 260});
    AddObject(doc, ObjectKind::Line, {40, 40, 240, 40});   // base line
    AddObject(doc, ObjectKind::Line, {140, 40, 140, 100}); // its perpendicular
    AddObject(doc, ObjectKind::Ellipse, {100, 100, 160, 140});
    AddObject(doc, ObjectKind::Circle, {200, 60, 240, 100});
    AddObject(doc, ObjectKind::Line, {20, 150, 120, 250});
    AddObject(doc, ObjectKind::Line, {20, 250, 120, 150});
    AddObject(doc, ObjectKind::Line, {180, 200, 340, 200}); // under Free
    AddObject(doc, ObjectKind::Circle, {300, 230, 340, 270});
}

class SnapStyleTest : public EditorTest, public ::testing::WithParamInterface<Style> {
protected:
    // The line tool's gesture in the style, its first point at `first`
    // and its second near `second` (one pixel off each way); the
    // point-and-centre style ends at the target circle's centre instead.
    void DrawLine(Point first, Point second) {
        const Style style = GetParam();
        Choose(Tool::Line, style);
        const Point near{second.x + 1, second.y - 1};
        if (style == Style::Drag) {
            Drag(Tool::Line, first, {near}, near);
        } else if (style == Style::TwoPoints) {
            Click(Tool::Line, style, first);
            Click(Tool::Line, style, near);
        } else {
            Click(Tool::Line, style, first);
            Click(Tool::Line, style, TargetEdge);
        }
    }
};

TEST_P(SnapStyleTest, EachKindOfKeyPointIsTaken) {
    const Style style = GetParam();
    for (const bool snapping : {false, true}) {
        for (const KindCase& k : Kinds) {
            if (style == Style::PointCentre && k.needsFirstPoint)
                continue;
            SCOPED_TRACE(std::string(k.tag) + (snapping ? ", snapping" : ", free"));
            doc.Clear();
            FillKinds(doc);
            editor.RedrawAll();
            editor.Snapping = snapping;
            const int lines = doc.LineCount;
            const Point near{k.key.x + 1, k.key.y - 1};
            if (style == Style::PointCentre) {
                // The first click is a point; the second picks a figure.
                Choose(Tool::Line, style);
                Click(Tool::Line, style, near);
                Click(Tool::Line, style, TargetEdge);
            } else {
                DrawLine(Free, k.key);
            }
            ASSERT_EQ(doc.LineCount, lines + 1);
            const linoria::LineRecord& made = doc.Lines[doc.LineCount];
            EXPECT_EQ(HasEnd(made, k.key), snapping);
            EXPECT_EQ(HasEnd(made, near), !snapping);
            EXPECT_TRUE(HasEnd(made, style == Style::PointCentre ? Point{320, 250} : Free));
        }
    }
}

TEST_P(SnapStyleTest, FirstPointIsTakenToo) {
    FillKinds(doc);
    editor.Snapping = true;
    DrawLine({131, 119}, Free); // one pixel from the ellipse's centre
    EXPECT_TRUE(HasEnd(doc.Lines[doc.LineCount], {130, 120}));
}

TEST_P(SnapStyleTest, NothingWithinReachLeavesTheGestureAsItWas) {
    // Free of snapping and snapping far from every key point give the same
    // document and the same pixels.
    core::Bitmap freeBitmap(Width, Height);
    for (const bool snapping : {false, true}) {
        doc.Clear();
        FillKinds(doc);
        editor.RedrawAll();
        editor.Snapping = snapping;
        DrawLine({300, 100}, {330, 140});
        if (!snapping) {
            freeBitmap = bitmap;
        }
    }
    EXPECT_TRUE(HasEnd(doc.Lines[doc.LineCount], {300, 100}));
    if (GetParam() != Style::PointCentre) {
        EXPECT_TRUE(HasEnd(doc.Lines[doc.LineCount], {331, 139}));
    }
    EXPECT_TRUE(bitmap == freeBitmap);
}

std::string StyleName(const ::testing::TestParamInfo<Style>& info) {
    switch (info.param) {
    case Style::Drag:
        return "Drag";
    case Style::TwoPoints:
        return "TwoPoints";
    case Style::PointCentre:
        break;
    }
    return "PointCentre";
}

INSTANTIATE_TEST_SUITE_P(Styles, SnapStyleTest,
                         ::testing::Values(Style::Drag, Style::TwoPoints, Style::PointCentre),
                         StyleName);

class SnappingTest : public EditorTest {
protected:
    SnappingTest() {
        FillKinds(doc);
        editor.RedrawAll();
        editor.Snapping = true;
    }
};

TEST_F(SnappingTest, FiguresTakeKeyPoints) {
    // An ellipse dragged from near a line end to near a circle's centre.
    Choose(Tool::Ellipse);
    Drag(Tool::Ellipse, {151, 259}, {{219, 81}}, {219, 81});
    const linoria::EllipseRecord& e = doc.Ellipses[doc.EllipseCount];
    EXPECT_EQ(CornersOf(e), (linoria::Corners{150, 260, 220, 80}));
    // A circle from a centre and a point, both snapped.
    Choose(Tool::Circle, Style::TwoPoints);
    Click(Tool::Circle, Style::TwoPoints, {131, 121});
    Click(Tool::Circle, Style::TwoPoints, {141, 101}); // the perpendicular's end (140, 100)
    const linoria::CircleRecord& c = doc.Circles[doc.CircleCount];
    // Radius: the distance from (130, 120) to (140, 100), 22.36, rounded.
    EXPECT_EQ(CornersOf(c), (linoria::Corners{108, 98, 152, 142}));
}

TEST_F(SnappingTest, MovedObjectLandsOnAKeyPoint) {
    // The target circle grabbed on its top point and dropped near the line
    // end: the grabbed point lands on it.
    const linoria::CircleRecord before = doc.Circles[2];
    Choose(Tool::Move);
    Drag(Tool::Move, TargetEdge, {{200, 200}, {151, 261}}, {151, 261});
    const linoria::CircleRecord& after = doc.Circles[2];
    EXPECT_EQ(after.X1 - before.X1, 150 - TargetEdge.x);
    EXPECT_EQ(after.Y1 - before.Y1, 260 - TargetEdge.y);
}

TEST_F(SnappingTest, ClicksThatPickAreNotSnapped) {
    // Next to the perpendicular's end (140, 40) on the base line, and next
    // to the line end (150, 260): the clicks there pick an object.
    EXPECT_EQ(editor.SnapTarget(141, 41, Tool::Move, Style::Drag), std::nullopt);
    EXPECT_EQ(editor.SnapTarget(141, 41, Tool::Delete, Style::Drag), std::nullopt);
    EXPECT_EQ(editor.SnapTarget(141, 41, Tool::Perpendicular, Style::Drag), std::nullopt);
    Choose(Tool::Perpendicular, Style::TwoPoints);
    EXPECT_TRUE(editor.SnapTarget(141, 41, Tool::Perpendicular, Style::TwoPoints));
    Click(Tool::Perpendicular, Style::TwoPoints, {100, 80});
    EXPECT_EQ(editor.SnapTarget(141, 41, Tool::Perpendicular, Style::TwoPoints), std::nullopt);
    Choose(Tool::Line, Style::PointCentre);
    Click(Tool::Line, Style::PointCentre, {100, 80});
    EXPECT_EQ(editor.SnapTarget(151, 259, Tool::Line, Style::PointCentre), std::nullopt);
}

TEST_F(SnappingTest, ToleranceZeroNeverSnaps) {
    while (state.Tolerance > 0)
        editor.ToleranceDown();
    Choose(Tool::Line, Style::TwoPoints);
    Click(Tool::Line, Style::TwoPoints, {151, 259});
    Click(Tool::Line, Style::TwoPoints, Free);
    EXPECT_TRUE(HasEnd(doc.Lines[doc.LineCount], {151, 259}));
}

TEST_F(SnappingTest, SnappedGestureIsOneUndoStep) {
    const linoria::Document before = doc;
    const std::size_t steps = editor.History.UndoSteps();
    Choose(Tool::Line);
    Drag(Tool::Line, {131, 119}, {{200, 200}, {221, 79}}, {221, 79});
    EXPECT_EQ(editor.History.UndoSteps(), steps + 1);
    EXPECT_TRUE(HasEnd(doc.Lines[doc.LineCount], {220, 80}));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(doc.LineCount, before.LineCount);
    EXPECT_TRUE(bitmap == Redrawn());
}

TEST_F(SnappingTest, MarkedPointIsTheOneTaken) {
    Choose(Tool::Line, Style::TwoPoints);
    EXPECT_EQ(editor.SnapTarget(71, 199, Tool::Line, Style::TwoPoints),
              (KeyPoint{70, 200, KeyPointKind::Crossing}));
    EXPECT_EQ(editor.SnapTarget(Free.x, Free.y, Tool::Line, Style::TwoPoints), std::nullopt);
    // The move tool's press picks: nothing to mark until it holds an object.
    EXPECT_EQ(editor.SnapTarget(151, 259, Tool::Move, Style::Drag), std::nullopt);
    editor.Snapping = false;
    EXPECT_EQ(editor.SnapTarget(71, 199, Tool::Line, Style::TwoPoints), std::nullopt);
}

TEST_F(SnappingTest, CrossingOutsideTheCanvasIsNoKeyPoint) {
    doc.Clear();
    linoria::AddObject(doc, ObjectKind::Line, {-40, -20, 20, 40}); // crosses at (-10, 10)
    linoria::AddObject(doc, ObjectKind::Line, {-40, 40, 20, -20});
    linoria::AddObject(doc, ObjectKind::Line, {360, 280, 380, 300}); // ends at the corner
    linoria::AddObject(doc, ObjectKind::Line, {360, 300, 380, 280});
    linoria::KeyPointIndex index;
    index.Build(doc, Width, Height);
    EXPECT_EQ(index.Nearest(-10, 11, 5), std::nullopt);
    EXPECT_EQ(index.Nearest(371, 289, 5), (KeyPoint{370, 290, KeyPointKind::Crossing}));
}

// The index against a scan of every object and every pair of lines.
std::optional<KeyPoint> Scan(const linoria::Document& doc, int x, int y, int tolerance,
                             std::optional<linoria::PixelPoint> from) {
    std::vector<KeyPoint> all;
    for (int i = 1; i <= doc.LineCount; ++i) {
        const auto& l = doc.Lines[i];
        all.push_back({l.X1, l.Y1, KeyPointKind::End});
        all.push_back({l.X2, l.Y2, KeyPointKind::End});
        const long double ax = l.X1, ay = l.Y1, rx = l.X2 - ax, ry = l.Y2 - ay;
        if (from && (rx != 0 || ry != 0)) {
            const long double t = (rx * (from->X - ax) + ry * (from->Y - ay)) / (rx * rx + ry * ry);
            const KeyPoint f{core::roundHalfEven(ax + t * rx), core::roundHalfEven(ay + t * ry),
                             KeyPointKind::Foot};
            if (t >= 0 && t <= 1 && f.X >= 0 && f.X < Width && f.Y >= 0 && f.Y < Height)
                all.push_back(f);
        }
        for (int j = i + 1; j <= doc.LineCount; ++j) {
            const auto& m = doc.Lines[j];
            const long double wx = m.X2 - (long double)m.X1, wy = m.Y2 - (long double)m.Y1;
            const long double d = rx * wy - ry * wx;
            if (d == 0)
                continue;
            const long double qx = m.X1 - ax, qy = m.Y1 - ay;
            const long double s = (qx * wy - qy * wx) / d, u = (qx * ry - qy * rx) / d;
            if (s < 0 || s > 1 || u < 0 || u > 1)
                continue;
            const KeyPoint c{core::roundHalfEven(ax + s * rx), core::roundHalfEven(ay + s * ry),
                             KeyPointKind::Crossing};
            if (c.X >= 0 && c.X < Width && c.Y >= 0 && c.Y < Height)
                all.push_back(c);
        }
    }
    for (int i = 1; i <= doc.EllipseCount; ++i) {
        const auto& e = doc.Ellipses[i];
        all.push_back({linoria::FigureCentre(e.X1, e.X2), linoria::FigureCentre(e.Y1, e.Y2),
                       KeyPointKind::Centre});
    }
    for (int i = 1; i <= doc.CircleCount; ++i) {
        const auto& c = doc.Circles[i];
        all.push_back({linoria::FigureCentre(c.X1, c.X2), linoria::FigureCentre(c.Y1, c.Y2),
                       KeyPointKind::Centre});
    }
    std::optional<KeyPoint> best;
    auto rank = [&](const KeyPoint& p) {
        const long long dx = p.X - x, dy = p.Y - y;
        const int late = p.Kind == KeyPointKind::Crossing || p.Kind == KeyPointKind::Foot;
        return std::make_tuple(dx * dx + dy * dy, late, p.Y, p.X);
    };
    for (const KeyPoint& p : all)
        if (std::abs(p.X - x) < tolerance && std::abs(p.Y - y) < tolerance &&
            (!best || rank(p) < rank(*best)))
            best = p;
    return best;
}

TEST(KeyPointIndexTest, FindsWhatAScanFinds) {
    std::mt19937 random(28);
    auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int drawing = 0; drawing < 40; ++drawing) {
        linoria::Document doc;
        for (int n = between(0, 60); n > 0; --n) {
            // Mostly on the canvas, some far off it, some lines across it.
            const int reach = between(0, 4) == 0 ? 5000 : 40;
            const int x = between(-20, Width + 20), y = between(-20, Height + 20);
            const linoria::Corners c{x, y, x + between(-reach, reach), y + between(-reach, reach)};
            const ObjectKind kind = ObjectKind(between(1, 3));
            if (kind == ObjectKind::Line && c[0] == c[2] && c[1] == c[3])
                continue;
            linoria::AddObject(doc, kind, c);
        }
        linoria::KeyPointIndex index;
        index.Build(doc, Width, Height);
        for (int query = 0; query < 60; ++query) {
            const int x = between(-10, Width + 10), y = between(-10, Height + 10);
            const int tolerance = between(0, 20);
            std::optional<linoria::PixelPoint> from;
            if (query % 2)
                from = linoria::PixelPoint{between(0, Width), between(0, Height)};
            SCOPED_TRACE(testing::Message() << "drawing " << drawing << " query " << query);
            EXPECT_EQ(index.Nearest(x, y, tolerance, from), Scan(doc, x, y, tolerance, from));
        }
    }
}

} // namespace
