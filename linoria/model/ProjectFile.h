#pragma once
// Project files ("*.lnr"): the whole document, one value per line, CR LF.
//   LineCount, then per line X1 Y1 X2 Y2 Orientation Slope NormalSlope;
//   EllipseCount, then per ellipse X1 Y1 X2 Y2 HalfWidth HalfHeight
//     HalfWidthSquared HalfHeightSquared ArcFactor;
//   CircleCount, then per circle X1 Y1 X2 Y2 Radius RadiusSquared.
// Integers are plain decimal; reals the 23-character E-form of their stored
// 6-byte value, so a saved file reads back to the identical document.

#include "Document.h"

#include <string>

namespace core {
class TextReader;
}

namespace linoria {

// The bytes of the project file that holds doc.
std::string writeProject(const Document& doc);

// Reads a whole project: the three counts, and for each the entries 1 to
// that count with their coefficients taken as they are. Values are read as
// the run-time does (one per line, the rest of a line ignored, 0 at the end
// of the file), reals in any decimal form rounded to the 6-byte form.
// All or nothing: the caller applies the document only when it is returned.
// Errors: InOutError(InvalidNumericInput) for a value that is not a number or
// a count outside 0..TableCapacity, FloatError(Overflow) for a real beyond
// the 6-byte range.
Document readProject(core::TextReader& reader);

} // namespace linoria
