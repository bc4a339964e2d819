#include "Drawing.h"

namespace linoria {

void DrawCross(core::Canvas& canvas, int x, int y) {
    // The arms of a marker at the edge of the 32-bit range stop there.
    auto arm = [](int v, int d) { return Saturate32(std::int64_t(v) + d); };
    canvas.penColour = core::clRed;
    canvas.moveTo(arm(x, -2), y);
    canvas.lineTo(arm(x, 3), y);
    canvas.moveTo(x, arm(y, -2));
    canvas.lineTo(x, arm(y, 3));
    canvas.moveTo(x, y);
}

void RedrawAll(core::Canvas& canvas, const Document& doc, int width, int height,
               ObjectKind unfinished) {
    auto drawn = [&](ObjectKind kind) { return doc.Count(kind) - (kind == unfinished ? 1 : 0); };
    canvas.penMode = core::PenMode::White;
    canvas.penColour = core::clWhite;
    canvas.brushColour = core::clWhite;
    canvas.rectangle(0, 0, width, height);
    canvas.penMode = core::PenMode::Mask;
    for (int i = 1; i <= drawn(ObjectKind::Ellipse); ++i) {
        const EllipseRecord& e = doc.Ellipses[i];
        canvas.penColour = core::clBlack;
        canvas.ellipse(e.X1, e.Y1, e.X2, e.Y2);
    }
    for (int i = 1; i <= drawn(ObjectKind::Circle); ++i) {
        const CircleRecord& c = doc.Circles[i];
        canvas.penColour = core::clBlack;
        canvas.ellipse(c.X1, c.Y1, c.X2, c.Y2);
    }
    for (int i = 1; i <= drawn(ObjectKind::Line); ++i) {
        const LineRecord& l = doc.Lines[i];
        DrawCross(canvas, l.X1, l.Y1);
        canvas.penColour = core::clBlack;
        canvas.lineTo(l.X2, l.Y2);
        DrawCross(canvas, l.X2, l.Y2);
    }
}

} // namespace linoria
