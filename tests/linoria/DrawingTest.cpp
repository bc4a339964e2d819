#include "Drawing.h"
#include "Objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using linoria::Document;
using linoria::ObjectKind;

namespace {

constexpr int Width = 372;
constexpr int Height = 300;

// The pixels of a rectangle as rows of '.' white, '#' black, 'r' red.
std::vector<std::string> Picture(const core::Bitmap& b, int left, int top, int right, int bottom) {
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) {
            const core::Colour c = b.pixel(x, y);
            row += c == core::clWhite   ? '.'
                   : c == core::clBlack ? '#'
                   : c == core::clRed   ? 'r'
                                        : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

int CountColour(const core::Bitmap& b, core::Colour colour) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            n += b.pixel(x, y) == colour;
    return n;
}

void AddLine(Document& doc, int x1, int y1, int x2, int y2) {
    linoria::AddObject(doc, ObjectKind::Line, {x1, y1, x2, y2});
}

void AddFigure(Document& doc, ObjectKind kind, int x1, int y1, int x2, int y2) {
    linoria::AddObject(doc, kind, {x1, y1, x2, y2});
}

class DrawingTest : public ::testing::Test {
protected:
    core::Bitmap bitmap{Width, Height, core::clBlack};
    core::Canvas canvas{bitmap};
    Document doc;
};

TEST_F(DrawingTest, EmptyDocumentIsAWhiteCanvas) {
    linoria::RedrawAll(canvas, doc, Width, Height);
    EXPECT_EQ(CountColour(bitmap, core::clWhite), Width * Height);
    EXPECT_EQ(canvas.penMode, core::PenMode::Mask);
    EXPECT_EQ(canvas.penColour, core::clWhite);
}

TEST_F(DrawingTest, LineWithEndMarkers) {
    AddLine(doc, 10, 10, 40, 10);
    linoria::RedrawAll(canvas, doc, Width, Height);
    // x from 6 to 44, y from 7 to 13: red arms; black from the start marker's
    // centre up to, not including, the end marker's centre.
    const std::vector<std::string> expected = {
        ".......................................", "....r.............................r....",
        "....r.............................r....", "..rr##############################rrr..",
        "....r.............................r....", "....r.............................r....",
        ".......................................",
    };
    EXPECT_EQ(Picture(bitmap, 6, 7, 44, 13), expected);
    EXPECT_EQ(CountColour(bitmap, core::clBlack), 30);
    EXPECT_EQ(canvas.penColour, core::clRed);
    EXPECT_EQ(canvas.penX(), 40);
    EXPECT_EQ(canvas.penY(), 10);
}

TEST_F(DrawingTest, FiguresAreTransparent) {
    // The big ellipse is drawn after the small figures and the line lies
    // inside it; none of them may disappear under its white inside.
    AddLine(doc, 100, 150, 200, 150);
    AddFigure(doc, ObjectKind::Ellipse, 130, 130, 170, 170);
    AddFigure(doc, ObjectKind::Ellipse, 20, 20, 300, 280);
    AddFigure(doc, ObjectKind::Circle, 60, 60, 80, 80);
    linoria::RedrawAll(canvas, doc, Width, Height);

    for (int x = 103; x < 198; ++x)
        ASSERT_EQ(bitmap.pixel(x, 150), core::clBlack) << x;
    auto blackIn = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += bitmap.pixel(x, y) == core::clBlack;
        return n;
    };
    EXPECT_GT(blackIn(130, 130, 169, 145), 20); // small ellipse, above the line
    EXPECT_GT(blackIn(60, 60, 79, 79), 40);     // circle
    EXPECT_GT(blackIn(20, 20, 299, 25), 50);    // big ellipse, top
}

} // namespace
