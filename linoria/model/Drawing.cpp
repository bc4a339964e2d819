#include "Drawing.h"

namespace linoria {

void DrawCross(core::Canvas& canvas, int x, int y) {
    // The arms of a marker at the edge of the 32-bit range stop there; the
    // end of a canvas segment is not painted, hence one more.
    auto arm = [](int v, int d) { return Saturate32(std::int64_t(v) + d); };
    canvas.penColour = MarkerColour;
    canvas.moveTo(arm(x, -MarkerReach), y);
    canvas.lineTo(arm(x, MarkerReach + 1), y);
    canvas.moveTo(x, arm(y, -MarkerReach));
    canvas.lineTo(x, arm(y, MarkerReach + 1));
    canvas.moveTo(x, y);
}

void RedrawAll(core::Canvas& canvas, const Document& doc, int width, int height,
               ObjectKind unfinished) {
    canvas.penMode = core::PenMode::White;
    canvas.penColour = core::clWhite;
    canvas.brushColour = core::clWhite;
    canvas.rectangle(0, 0, width, height);
    canvas.penMode = core::PenMode::Mask;
    ForEachInDrawingOrder(
        doc, unfinished,
        [&](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
            canvas.penColour = FigureColour;
            canvas.ellipse(x1, y1, x2, y2);
        },
        [&](const LineRecord& l) {
            DrawCross(canvas, l.X1, l.Y1);
            canvas.penColour = FigureColour;
            canvas.lineTo(l.X2, l.Y2);
            DrawCross(canvas, l.X2, l.Y2);
        });
}

} // namespace linoria
