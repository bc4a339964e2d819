#pragma once
// The numbers of the shape a gesture is drawing, moving or has picked, as
// the status line shows them while the gesture is under way. All values are
// canvas pixels (y grows downwards); an angle is in degrees counter-clockwise
// from the x axis as the user sees it, in [0, 360).
//
// The words come from the language file as templates whose %1, %2, ... are
// replaced by the numbers; the numbers are written with the separator the
// caller passes (the user's), lengths to two decimals and angles to one,
// trailing zeros dropped. Nothing here depends on the C library's locale.

#include <array>
#include <string>

namespace linoria {

enum class MeasureKind { Pointer, Line, Circle, Ellipse, Perpendicular };

struct Measurement {
    MeasureKind Kind = MeasureKind::Pointer;
    // Pointer: (X1, Y1). Line: its two ends. Perpendicular: the foot, then
    // the free end. Ellipse and circle: two opposite corners of the box.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// One template per kind, in the order of MeasureKind:
//   Pointer       %1 x, %2 y
//   Line          %1 length, %2 angle
//   Circle        %1 centre x, %2 centre y, %3 radius
//   Ellipse       %1 centre x, %2 centre y, %3 and %4 the semi-axes (x, y)
//   Perpendicular %1 foot x, %2 foot y, %3 length
using MeasureTemplates = std::array<std::string, 5>;

std::string MeasurementText(const Measurement& m, const MeasureTemplates& templates,
                            char separator);

} // namespace linoria
