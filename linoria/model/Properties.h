#pragma once
// The defining numbers of one object, as the Properties box shows and takes
// them, in canvas pixels:
//   a line (a perpendicular too): its ends X1, Y1, X2, Y2;
//   an ellipse: the corners of its box X1, Y1, X2, Y2;
//   a circle: its centre x, y and its radius (halves where the box's side
//   is odd).
// Typed values are read with the user's separator by the project's number
// reader; each must lie within +-CoordinateLimit (a radius within 0 and
// CoordinateLimit), so every corner stays well inside the 32-bit range.
// The values are then rounded to whole pixels as every computed coordinate
// is (halves to even): a line's ends and an ellipse's corners one by one, a
// circle's first corner from centre - radius and its side from twice the
// radius, so that it stays a square.

#include "Document.h"
#include "Snapping.h"

#include <string_view>
#include <vector>

namespace linoria {

constexpr double CoordinateLimit = 1e9;

// The number of fields of an object of `kind` (4 or 3; 0 for None).
int PropertyCount(ObjectKind kind);

// The values of an object of the document.
std::vector<double> PropertiesOf(const Document& doc, ObjectRef object);

enum class FieldReading { Valid, NotANumber, OutOfRange };
// Field `field` (0-based) of an object of `kind`, as typed.
FieldReading ReadProperty(std::string_view text, char separator, ObjectKind kind, int field,
                          double& value);
// The smallest and largest value field `field` takes.
double PropertyLow(ObjectKind kind, int field);
double PropertyHigh(ObjectKind kind, int field);

// The entry of `object` rebuilt from valid values, its coefficients computed
// as a gesture computes them (a line's ends ordered as FinishLine orders
// them). False, and the document untouched, when the object would have no
// size: a line whose ends meet, an ellipse without width.
bool PlaceObject(Document& doc, ObjectRef object, const std::vector<double>& values);

} // namespace linoria
