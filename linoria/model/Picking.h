#pragma once
// Finding the object under the pointer. The test is not a distance: it
// compares the pointer with the point of the object's curve straight above or
// below it (beside it for a vertical line), inside an open square window of
// +-tolerance pixels, so a tolerance of 0 never hits. Lines are picked along
// their whole infinite line; ellipses and circles also along the mirrored
// curves outside their horizontal extent (the absolute value under the root).

#include "Document.h"

#include <string>

namespace linoria {

// The point of a line straight above or below the pointer (beside it for a
// vertical line); the computed coordinate is in the 6-byte form.
struct FootPoint {
    long double X = 0;
    long double Y = 0;
};

// True when entry `index` of the table of `kind` is hit by the pointer at
// (x, y) with the given tolerance. For a line, `foot` (if given) receives the
// foot point whether or not the line is hit.
bool HitTest(const Document& doc, ObjectKind kind, int index, int x, int y, int tolerance,
             FootPoint* foot = nullptr);

// Two digits with a leading zero: "00" ... "20".
std::string ToleranceText(int tolerance);

// One spin step, held inside MinTolerance..MaxTolerance.
int ToleranceUp(int tolerance);
int ToleranceDown(int tolerance);

} // namespace linoria
