#pragma once
// Rendering the drawing onto the canvas bitmap. The full picture is rebuilt
// from the tables; gestures draw their transient figures straight onto the
// canvas in between. The order of the tables and the marker's shape live
// here once, for the canvas and for the vector exports.

#include "Canvas.h"
#include "Document.h"

namespace linoria {

// The end-point marker is a plus sign in MarkerColour whose arms reach
// MarkerReach pixels either side of its centre pixel: 5 x 5 pixels.
constexpr int MarkerReach = 2;
constexpr core::Colour MarkerColour = core::clRed;
// Lines, ellipses and circles.
constexpr core::Colour FigureColour = core::clBlack;

// The red end-point marker centred on (x, y), in the current pen mode. The
// pen position is left at (x, y) so that a segment drawn next starts at the
// marked point.
void DrawCross(core::Canvas& canvas, int x, int y);

// Visits the drawing in the order it is laid down: the ellipses, the
// circles, then the lines, each table in index order. figure(x1, y1, x2,
// y2) gets the corners of each ellipse and circle, line(record) each line.
// `unfinished` names a table whose newest entry is left out: a gesture in
// progress has not given it its second point yet.
template <class Figure, class Line>
void ForEachInDrawingOrder(const Document& doc, ObjectKind unfinished, Figure&& figure,
                           Line&& line) {
    auto drawn = [&](ObjectKind kind) { return doc.Count(kind) - (kind == unfinished ? 1 : 0); };
    for (int i = 1; i <= drawn(ObjectKind::Ellipse); ++i) {
        const EllipseRecord& e = doc.Ellipses[i];
        figure(e.X1, e.Y1, e.X2, e.Y2);
    }
    for (int i = 1; i <= drawn(ObjectKind::Circle); ++i) {
        const CircleRecord& c = doc.Circles[i];
        figure(c.X1, c.Y1, c.X2, c.Y2);
    }
    for (int i = 1; i <= drawn(ObjectKind::Line); ++i)
        line(doc.Lines[i]);
}

// Clears the width x height area to white, then draws in mask mode (so
// figures are transparent and black wins over red) every object in drawing
// order, each line with its two markers. The pen stays in mask mode with
// the colour of the last thing drawn.
void RedrawAll(core::Canvas& canvas, const Document& doc, int width, int height,
               ObjectKind unfinished = ObjectKind::None);

} // namespace linoria
