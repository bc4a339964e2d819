/*
 * Draws onto small bitmaps and compares the pixels that result. A test builds a Bitmap, wraps it
 * in a Canvas, sets the pen and brush fields, draws, and then reads the bitmap itself, because the
 * Canvas paints straight into it. Expected shapes are given as sets of non-white pixels, as counts
 * or as single colours. Rectangles and ellipses leave out their right and bottom edges, and lines
 * leave out their end pixel; much of the arithmetic below rests on that.
 */
#include "Canvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace core;

namespace {
using Pixels = std::set<std::pair<int, int>>;

// The pixels that differ from white.
Pixels painted(const Bitmap& b) {
    Pixels p;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != clWhite)
                p.insert({x, y});
    return p;
}

// Multiplying by odd constants and keeping the low 24 bits gives neighbours in a row or column
// different colours, so a pixel restored wrongly is unlikely to pass unnoticed. The unsigned
// factors make the overflow wrap instead of being undefined.
Bitmap patterned(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Colour((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF);
    return b;
}
} // namespace

TEST(Canvas, SegmentsLeaveTheirEndPixel) {
    // In the clipped row the line runs from x = -3 to 2: -3 to -1 fall outside the bitmap and 2 is
    // the end pixel, which leaves 0 and 1.
    const struct {
        const char* tag;
        int x0, y0, x1, y1;
        Pixels expected;
    } rows[] = {
        {"horizontal", 1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {"leftwards", 4, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}},
        {"vertical", 2, 0, 2, 3, {{2, 0}, {2, 1}, {2, 2}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"single point", 2, 2, 2, 2, {}},
        {"clipped", -3, 1, 2, 1, {{0, 1}, {1, 1}}},
    };
    for (const auto& row : rows) {
        Bitmap b(6, 6);
        Canvas c(b);
        c.moveTo(row.x0, row.y0);
        c.lineTo(row.x1, row.y1);
        EXPECT_EQ(painted(b), row.expected) << row.tag;
        // The pen moves to the end point even though that pixel stays unpainted, so the next
        // segment can start there without painting a joint twice.
        EXPECT_EQ(c.penX(), row.x1);
        EXPECT_EQ(c.penY(), row.y1);
    }
}

TEST(Canvas, SteepLinesAreConnectedAndSymmetricInLength) {
    Bitmap b(50, 50);
    Canvas c(b);
    c.moveTo(3, 40);
    c.lineTo(20, 2);
    const Pixels p = painted(b);
    EXPECT_EQ(p.size(), 38u); // one pixel per row, the end row excluded
    // The line falls 38 rows but crosses only 17 columns, so it must step by rows. Rows 40 down to
    // 3 get one pixel each; row 2 belongs to the end point.
    for (int y = 3; y <= 40; ++y) {
        int inRow = 0;
        for (auto [px, py] : p)
            inRow += py == y;
        EXPECT_EQ(inRow, 1) << y;
    }
}

TEST(Canvas, LinesFarOutsideTheBitmapAreCheap) {
    Bitmap b(10, 10);
    Canvas c(b);
    // The distance of 4,000,000,000 does not fit a 32-bit int, and stepping through it pixel by
    // pixel would take very long; only columns 0 to 9 can be painted.
    c.moveTo(-2000000000, 5);
    c.lineTo(2000000000, 5);
    EXPECT_EQ(painted(b).size(), 10u);
}

TEST(Canvas, PenModes) {
    // Mask combines pen and pixel with AND, NotXor with the inverse of XOR. For the last row
    // 0x0000FF ^ 0x123456 is 0x1234A9, whose low 24 bits inverted are 0xEDCB56.
    const struct {
        const char* tag;
        PenMode mode;
        Colour pen, before, after;
    } rows[] = {
        {"copy", PenMode::Copy, 0x0000FF, 0x123456, 0x0000FF},
        {"white", PenMode::White, 0x000000, 0x123456, 0xFFFFFF},
        {"mask keeps black", PenMode::Mask, 0x0000FF, 0x000000, 0x000000},
        {"mask red on white", PenMode::Mask, 0x0000FF, 0xFFFFFF, 0x0000FF},
        {"not xor", PenMode::NotXor, 0x0000FF, 0x123456, ~(0x0000FFu ^ 0x123456u) & 0xFFFFFF},
    };
    for (const auto& row : rows) {
        Bitmap b(3, 1, row.before);
        Canvas c(b);
        c.penMode = row.mode;
        c.penColour = row.pen;
        c.moveTo(0, 0);
        c.lineTo(3, 0);
        EXPECT_EQ(b.pixel(1, 0), row.after) << row.tag;
    }
}

TEST(Canvas, DottedNotXorFrameDrawnTwiceRestoresEveryPixel) {
    // The corners cover a usual frame, one without width, one of a single pixel, one given in
    // reverse order and one round the whole bitmap.
    for (auto [x1, y1, x2, y2] : {std::tuple{3, 4, 30, 30},
                                  {10, 10, 10, 20},
                                  {5, 5, 6, 6},
                                  {20, 20, 5, 8},
                                  {0, 0, 40, 40}}) {
        const Bitmap original = patterned(40, 40);
        Bitmap b = original;
        Canvas c(b);
        c.penColour = clRed;
        c.penStyle = PenStyle::Dot;
        c.penMode = PenMode::NotXor;
        c.brushStyle = BrushStyle::Clear;
        c.rectangle(x1, y1, x2, y2);
        // Without this check a rectangle call that drew nothing would pass the test.
        EXPECT_NE(b, original);
        // The inverse of XOR with the same pen undoes itself, but only if the dots fall on the
        // same pixels again, so the dot pattern must not carry on from the first frame.
        c.rectangle(x1, y1, x2, y2);
        EXPECT_EQ(b, original) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST(Canvas, DottedFrameLeavesGapsAndExcludesRightAndBottom) {
    Bitmap b(20, 20);
    Canvas c(b);
    c.penColour = clRed;
    c.penStyle = PenStyle::Dot;
    c.brushStyle = BrushStyle::Clear;
    c.rectangle(2, 2, 12, 8);
    const Pixels p = painted(b);
    EXPECT_TRUE(p.count({2, 2}));
    EXPECT_FALSE(p.count({3, 2}));
    EXPECT_TRUE(p.count({4, 2}));
    for (auto [x, y] : p) {
        // The box 2, 2, 12, 8 covers columns 2 to 11 and rows 2 to 7, which makes 2 * 10 + 2 * 4 =
        // 28 frame pixels.
        EXPECT_TRUE(x == 2 || x == 11 || y == 2 || y == 7) << x << "," << y;
        EXPECT_EQ(b.pixel(x, y), clRed);
    }
    EXPECT_EQ(p.size(), 14u); // half of the 28 frame pixels
}

TEST(Canvas, FilledRectangleAndChangedArea) {
    Bitmap b(10, 10, clBlack);
    Canvas c(b);
    c.penMode = PenMode::White;
    c.rectangle(0, 0, 10, 10);
    EXPECT_TRUE(painted(b).empty());
    const Rect r = c.takeChanged();
    EXPECT_EQ((std::tuple{r.left, r.top, r.right, r.bottom}), (std::tuple{0, 0, 10, 10}));
    // Taking the changed area also resets it, so a second call without drawing in between is
    // empty.
    EXPECT_TRUE(c.takeChanged().empty());
}

TEST(Canvas, EllipseIsInscribedSymmetricAndFilledWithTheBrush) {
    Bitmap b(40, 30, 0x00FF00);
    Canvas c(b);
    c.penColour = clBlack;
    c.brushColour = clWhite;
    c.ellipse(30, 25, 4, 5); // corners in any order
    // The starting values lie beyond the bitmap on the wrong side, so the first black pixel
    // replaces all four.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (b.pixel(x, y) == clBlack) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                // The outline spans columns 4 to 29 and rows 5 to 24, so x mirrors to 33 - x and y
                // to 29 - y: column 4 pairs with 29, row 5 with 24.
                EXPECT_EQ(b.pixel(4 + 29 - x, y), clBlack) << "mirror " << x << "," << y;
                EXPECT_EQ(b.pixel(x, 5 + 24 - y), clBlack) << "mirror " << x << "," << y;
            }
    EXPECT_EQ((std::tuple{minX, maxX, minY, maxY}), (std::tuple{4, 29, 5, 24}));
    EXPECT_EQ(b.pixel(17, 15), clWhite) << "inside painted by the brush";
    EXPECT_EQ(b.pixel(4, 5), 0x00FF00u) << "corner outside untouched";
    // Closed outline: every row between the extremes has outline pixels.
    for (int y = 5; y <= 24; ++y) {
        int n = 0;
        for (int x = 0; x < 40; ++x)
            n += b.pixel(x, y) == clBlack;
        EXPECT_GE(n, 2) << y;
    }
}

TEST(Canvas, MaskModeFigureIsTransparent) {
    Bitmap b(20, 20);
    Canvas c(b);
    c.penColour = clBlack;
    c.moveTo(0, 10);
    c.lineTo(20, 10);
    // Under AND a black pixel stays black whatever the brush colour, where an opaque fill would
    // have covered the line.
    c.penMode = PenMode::Mask;
    c.ellipse(2, 2, 18, 18);
    EXPECT_EQ(b.pixel(10, 10), clBlack) << "the line inside the figure still shows";
}

TEST(Canvas, FlatFiguresShowAsLines) {
    Bitmap b(20, 20);
    Canvas c(b);
    c.ellipse(2, 5, 12, 5);
    // Equal top and bottom leave the box no height, yet columns 2 to 11 are still drawn: 12 - 2 =
    // 10 pixels.
    EXPECT_EQ(painted(b).size(), 10u);
}

TEST(Bitmap, ResizeKeepsTheTopLeftAndWhitensTheRest) {
    Bitmap b(2, 2, clBlack);
    // The width grows while the height shrinks, so both the kept part and the new column are seen
    // in the one remaining row.
    b.setSize(3, 1);
    EXPECT_EQ(b.pixel(1, 0), clBlack);
    EXPECT_EQ(b.pixel(2, 0), clWhite);
}
