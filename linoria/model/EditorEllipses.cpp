// Ellipses by dragging; circles by dragging and from the centre and a point.
#include "Editor.h"

#include "Drawing.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace linoria {

namespace {

// Sums and products that the formulas take in 32-bit integers wrap as the
// machine's integers do.
std::int32_t Wrap32(std::int64_t value) {
    // Only the low 32 bits are kept, so 2147483648 becomes -2147483648.
    return static_cast<std::int32_t>(value);
}

} // namespace

void Editor::EllipseDragPress(int x, int y) {
    if (!Doc.Append(ObjectKind::Ellipse))
        return;
    // Append has already raised the count, so the count is the number of the new entry; the move
    // and release steps find the unfinished ellipse the same way.
    EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
    e.X1 = x;
    e.Y1 = y;
    DragStarted(ObjectKind::Ellipse);
    // The anchor holds the free corner as last drawn. Starting it at the press point gives the
    // first move a figure of no size to erase.
    State.AnchorX = x;
    State.AnchorY = y;
    CurrentMessage = FigureStarted;
}

void Editor::EllipseDragMove(int x, int y) {
    const EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
    // The erase needs the old anchor, so it comes before the anchor is overwritten.
    Figure(core::clWhite, e.X1, e.Y1, State.AnchorX, State.AnchorY);
    State.AnchorX = x;
    State.AnchorY = y;
    Figure(core::clBlack, e.X1, e.Y1, x, y);
}

void Editor::EllipseDragRelease(int x, int y) {
    EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
    e.X2 = x;
    e.Y2 = y;
    // No width, no arc: dropped like a line of zero length.
    if (e.X1 == e.X2)
        --Doc.EllipseCount;
    else
        Doc.SetEllipseCoefficients(Doc.EllipseCount);
    DragEnded();
    CurrentMessage = FigureReady;
}

void Editor::CircleDragPress(int x, int y) {
    if (!Doc.Append(ObjectKind::Circle))
        return;
    CircleRecord& c = Doc.Circles[Doc.CircleCount];
    c.X1 = x;
    c.Y1 = y;
    DragStarted(ObjectKind::Circle);
    // A circle keeps its free corner as a signed offset from the pressed corner, not in the
    // anchor.
    State.OffsetX = 0;
    State.OffsetY = 0;
    CurrentMessage = FigureStarted;
}

void Editor::CircleDragMove(int x, int y) {
    const CircleRecord& c = Doc.Circles[Doc.CircleCount];
    Figure(core::clWhite, c.X1, c.Y1, Saturate32(std::int64_t(c.X1) + State.OffsetX),
           Saturate32(std::int64_t(c.Y1) + State.OffsetY));
    // The free corner lies in the pointer's quadrant.
    const std::int64_t side = std::min(std::int64_t(x) - c.X1, std::int64_t(y) - c.Y1);
    // With the pressed corner at (100,100), a pointer at (130,150) gives side 30 and the corner
    // (130,130). A pointer at (130,80) gives side -20, and flipping X below puts the corner at
    // (120,80).
    State.OffsetX = Saturate32(side);
    State.OffsetY = Saturate32(side);
    if (x > c.X1 && y < c.Y1)
        State.OffsetX = Saturate32(-side);
    if (x < c.X1 && y > c.Y1)
        State.OffsetY = Saturate32(-side);
    Figure(core::clBlack, c.X1, c.Y1, Saturate32(std::int64_t(c.X1) + State.OffsetX),
           Saturate32(std::int64_t(c.Y1) + State.OffsetY));
}

// Takes no pointer position: the circle ends where the last move drew it, from the stored offsets.
void Editor::CircleDragRelease() {
    const int i = Doc.CircleCount;
    CircleRecord& c = Doc.Circles[i];
    c.X2 = Saturate32(std::int64_t(c.X1) + State.OffsetX);
    c.Y2 = Saturate32(std::int64_t(c.Y1) + State.OffsetY);
    // Keep X2 - X1 = Y2 - Y1 for the squares drawn up-right or down-left.
    if (State.OffsetX < 0 && State.OffsetY > 0)
        std::swap(c.X1, c.X2);
    // From (100,100) with offsets (20,-20) the corners are (100,100) and (120,80); the swap makes
    // them (100,80) and (120,100), so both differences are 20.
    if (State.OffsetX > 0 && State.OffsetY < 0)
        std::swap(c.Y1, c.Y2);
    Doc.SetCircleCoefficients(i);
    DragEnded();
    CurrentMessage = FigureReady;
}

void Editor::CircleTwoPointsRelease(int x, int y) {
    if (Doc.IsFull(ObjectKind::Circle))
        return;
    if (State.AwaitingFirstPoint) {
        // In this style the anchor is the centre and must survive until the second click.
        State.AnchorX = x;
        State.AnchorY = y;
        DrawCross(canvas_, x, y);
        State.AwaitingFirstPoint = false;
        CurrentMessage = CircleCentreGiven;
        return;
    }
    const std::int32_t dx = Wrap32(std::int64_t(State.AnchorX) - x);
    const std::int32_t dy = Wrap32(std::int64_t(State.AnchorY) - y);
    const std::int32_t sum = Wrap32(std::int64_t(dx) * dx + std::int64_t(dy) * dy);
    const std::int32_t r = core::roundHalfEven(std::sqrt(static_cast<long double>(sum)));
    // The result needs no test because a full table has already returned above.
    Doc.Append(ObjectKind::Circle);
    const int i = Doc.CircleCount;
    CircleRecord& c = Doc.Circles[i];
    // The circle is stored as its bounding square: centre (100,100) and a click at (103,104) give
    // r = 5 and corners (95,95) and (105,105).
    c.X1 = Saturate32(std::int64_t(State.AnchorX) - r);
    c.Y1 = Saturate32(std::int64_t(State.AnchorY) - r);
    c.X2 = Saturate32(std::int64_t(State.AnchorX) + r);
    c.Y2 = Saturate32(std::int64_t(State.AnchorY) + r);
    State.AwaitingFirstPoint = true;
    Doc.SetCircleCoefficients(i);
    // Wipes the centre's cross and shows the new circle, which has not been drawn until now.
    RedrawAll();
    CurrentMessage = CircleCentreReady;
}

} // namespace linoria
