#include "Picking.h"

#include <cmath>

namespace linoria {

namespace {

bool Within(long double centre, int value, int tolerance) {
    return centre - tolerance < value && value < centre + tolerance;
}

// Shared by ellipses and circles: the curve values c + h and c - h, each
// stored in the 6-byte form, compared with the pointer's y.
bool HitsEitherCurve(long double c, long double underRoot, int y, int tolerance) {
    const core::Real48 h = std::sqrt(std::fabs(underRoot));
    const core::Real48 upper = c + h;
    const core::Real48 lower = c - h;
    return tolerance > 0 && (Within(upper, y, tolerance) || Within(lower, y, tolerance));
}

// Every difference, product and sum is taken in extended precision: a file
// may hold points far enough apart that 32-bit differences would wrap.
bool HitLine(const LineRecord& l, int x, int y, int tolerance, FootPoint* foot) {
    long double fx, fy;
    if (l.Orientation == 1) {
        fx = x;
        fy = core::Real48((static_cast<long double>(x) - l.X1) * l.Slope + l.Y1);
    } else {
        fy = y;
        fx = core::Real48((static_cast<long double>(y) - l.Y1) * l.Slope + l.X1);
    }
    if (foot)
        *foot = {fx, fy};
    return Within(fy, y, tolerance) && Within(fx, x, tolerance);
}

bool HitEllipse(const EllipseRecord& e, int x, int y, int tolerance) {
    const long double u = static_cast<long double>(x) - e.X1 - e.HalfWidth;
    const long double c = e.Y1 + static_cast<long double>(e.HalfHeight);
    return HitsEitherCurve(c, e.HalfHeightSquared + e.ArcFactor * (u * u), y, tolerance);
}

bool HitCircle(const CircleRecord& r, int x, int y, int tolerance) {
    const long double u = static_cast<long double>(x) - r.X1 - r.Radius;
    const long double c = r.Y1 + static_cast<long double>(r.Radius);
    return HitsEitherCurve(c, r.RadiusSquared - u * u, y, tolerance);
}

} // namespace

bool HitTest(const Document& doc, ObjectKind kind, int index, int x, int y, int tolerance,
             FootPoint* foot) {
    switch (kind) {
    case ObjectKind::Line:
        return HitLine(doc.Lines[index], x, y, tolerance, foot);
    case ObjectKind::Ellipse:
        return HitEllipse(doc.Ellipses[index], x, y, tolerance);
    case ObjectKind::Circle:
        return HitCircle(doc.Circles[index], x, y, tolerance);
    case ObjectKind::None:
        break;
    }
    return false;
}

std::string ToleranceText(int tolerance) {
    return {char('0' + tolerance / 10), char('0' + tolerance % 10)};
}

int ToleranceUp(int tolerance) {
    return tolerance < MaxTolerance ? tolerance + 1 : tolerance;
}

int ToleranceDown(int tolerance) {
    return tolerance > MinTolerance ? tolerance - 1 : tolerance;
}

} // namespace linoria
