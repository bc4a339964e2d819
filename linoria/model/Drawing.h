#pragma once
// Rendering the drawing onto the canvas bitmap. The full picture is rebuilt
// from the tables; gestures draw their transient figures straight onto the
// canvas in between.

#include "Canvas.h"
#include "Document.h"

namespace linoria {

// The red end-point marker: a plus sign 5 x 5 pixels centred on (x, y), in
// the current pen mode. The pen position is left at (x, y) so that a segment
// drawn next starts at the marked point.
void DrawCross(core::Canvas& canvas, int x, int y);

// Clears the width x height area to white, then draws in mask mode (so
// figures are transparent and black wins over red) the ellipses, the circles
// and last the lines with their markers, each table in index order. The pen
// stays in mask mode with the colour of the last thing drawn.
// `unfinished` names a table whose newest entry is left out: a gesture in
// progress has not given it its second point yet.
void RedrawAll(core::Canvas& canvas, const Document& doc, int width, int height,
               ObjectKind unfinished = ObjectKind::None);

} // namespace linoria
