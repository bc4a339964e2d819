/*
 * Keeps the object tables, their counts and the coefficients derived from the corners. A new
 * object goes through Append, has its corners filled in by the caller, and then needs FinishLine
 * or the ellipse or circle coefficient call before its coefficients mean anything. Moving goes
 * through a clamped shift, and removal packs the survivors to the front. The counts alone decide
 * which entries are live, so shrinking a table only lowers a number.
 */
#include "Document.h"

#include <algorithm>
#include <utility>

namespace linoria {

namespace {

// The single-precision constant of the half-size formulas; the product is
// taken in extended precision.
constexpr float Half = 0.5f;

// All answers are gathered before any entry moves, because matches may read the table by index.
// With 5 entries of which 2 and 4 match, entry 3 is copied to 2 and entry 5 to 3; count becomes 3
// and 2 is returned. Entries 4 and 5 stay behind as stale values.
template <class Record>
int Compact(Table<Record>& table, int& count, const std::function<bool(int)>& matches) {
    std::vector<bool> drop(std::size_t(count) + 1, false);
    for (int i = 1; i <= count; ++i)
        drop[std::size_t(i)] = matches(i);
    int kept = 0;
    for (int i = 1; i <= count; ++i) {
        if (drop[std::size_t(i)])
            continue;
        ++kept;
        if (kept != i)
            table[kept] = table[i];
    }
    const int dropped = count - kept;
    count = kept;
    return dropped;
}

// The part of a step along one axis that keeps both coordinates a and b, and
// the step itself, inside the 32-bit range.
std::int32_t ReachableStep(std::int64_t step, std::int32_t a, std::int32_t b) {
    // With a = INT32_MAX - 10, b = 0 and step 50, high is 10, so the step is cut to 10. Low is at
    // most 0 and high at least 0 for any a and b, which keeps the clamp bounds in order.
    const std::int64_t low =
        std::max<std::int64_t>(INT32_MIN, std::int64_t(INT32_MIN) - std::min(a, b));
    const std::int64_t high =
        std::min<std::int64_t>(INT32_MAX, std::int64_t(INT32_MAX) - std::max(a, b));
    return static_cast<std::int32_t>(std::clamp(step, low, high));
}

} // namespace

void Document::Clear() {
    LineCount = 0;
    EllipseCount = 0;
    CircleCount = 0;
}

int Document::Count(ObjectKind kind) const {
    switch (kind) {
    case ObjectKind::Line:
        return LineCount;
    case ObjectKind::Ellipse:
        return EllipseCount;
    case ObjectKind::Circle:
        return CircleCount;
    case ObjectKind::None:
        break;
    }
    return 0;
}

int& Document::CountRef(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Ellipse:
        return EllipseCount;
    case ObjectKind::Circle:
        return CircleCount;
    default:
        assert(kind == ObjectKind::Line);
        return LineCount;
    }
}

bool Document::Append(ObjectKind kind) {
    if (IsFull(kind))
        return false;
    // The count goes up first because entries start at 1. The reset below is needed since the slot
    // may hold values from before a Clear or a removal.
    const int index = ++CountRef(kind);
    switch (kind) {
    case ObjectKind::Line:
        Lines[index] = LineRecord{};
        break;
    case ObjectKind::Ellipse:
        Ellipses[index] = EllipseRecord{};
        break;
    default:
        Circles[index] = CircleRecord{};
        break;
    }
    return true;
}

bool Document::FinishLine() {
    assert(LineCount > 0);
    const LineRecord& l = Lines[LineCount];
    // Lowering the count is enough, as the line is the last entry. Leaving here also keeps
    // SetLineCoefficients from dividing zero by zero.
    if (l.X1 == l.X2 && l.Y1 == l.Y2) {
        --LineCount;
        return true;
    }
    SetLineCoefficients(LineCount);
    return false;
}

void Document::SetLineCoefficients(int index) {
    LineRecord& l = Lines[index];
    // (4,2)-(1,9) becomes (1,9)-(4,2), and a second call would turn it back. The slopes do not
    // depend on this, since dx and dy change sign together.
    if (l.X1 > l.X2 || (l.X1 <= l.X2 && l.Y1 > l.Y2)) {
        std::swap(l.X1, l.X2);
        std::swap(l.Y1, l.Y2);
    }
    // Differences in extended precision: ends from a file may lie further
    // apart than 32 bits can hold.
    const long double dx = static_cast<long double>(l.X2) - l.X1;
    const long double dy = static_cast<long double>(l.Y2) - l.Y1;
    if (l.X1 != l.X2) {
        l.Slope = dy / dx;
        l.NormalSlope = dy / -dx;
        l.Orientation = 1;
    } else {
        // The ends share an x but differ, so dy is not zero here.
        l.Slope = dx / dy;
        l.NormalSlope = -dx / dy;
        l.Orientation = 2;
    }
}

void Document::SetEllipseCoefficients(int index) {
    EllipseRecord& e = Ellipses[index];
    // Corners (0,0) and (10,4) give halves 5 and 2, squares 25 and 4, and an ArcFactor of about
    // -0.16. Reversed corners give negative halves, which still lead from the first corner to the
    // centre.
    e.HalfWidth = (static_cast<long double>(e.X2) - e.X1) * static_cast<long double>(Half);
    e.HalfHeight = (static_cast<long double>(e.Y2) - e.Y1) * static_cast<long double>(Half);
    e.HalfWidthSquared = static_cast<long double>(e.HalfWidth) * e.HalfWidth;
    e.HalfHeightSquared = static_cast<long double>(e.HalfHeight) * e.HalfHeight;
    if (e.HalfWidthSquared.value() != 0.0)
        e.ArcFactor = -(static_cast<long double>(e.HalfHeightSquared) / e.HalfWidthSquared);
    else
        e.ArcFactor = 0.0L;
}

void Document::SetCircleCoefficients(int index) {
    CircleRecord& c = Circles[index];
    // Only the x corners are read; the bounding box must already be square.
    c.Radius = (static_cast<long double>(c.X2) - c.X1) * static_cast<long double>(Half);
    c.RadiusSquared = static_cast<long double>(c.Radius) * c.Radius;
}

Shift Document::ReachableShift(ObjectKind kind, int index, std::int64_t dx, std::int64_t dy) const {
    auto reachable = [](const auto& r, std::int64_t dx, std::int64_t dy) {
        // Each axis is limited on its own, so an object stopped in x can still move the full
        // distance in y.
        return Shift{ReachableStep(dx, r.X1, r.X2), ReachableStep(dy, r.Y1, r.Y2)};
    };
    switch (kind) {
    case ObjectKind::Line:
        return reachable(Lines[index], dx, dy);
    case ObjectKind::Ellipse:
        return reachable(Ellipses[index], dx, dy);
    case ObjectKind::Circle:
        return reachable(Circles[index], dx, dy);
    case ObjectKind::None:
        break;
    }
    return {};
}

void Document::Translate(ObjectKind kind, int index, int dx, int dy) {
    const Shift s = ReachableShift(kind, index, dx, dy);
    auto shift = [s](auto& r) {
        r.X1 += s.dx;
        r.X2 += s.dx;
        r.Y1 += s.dy;
        r.Y2 += s.dy;
    };
    switch (kind) {
    case ObjectKind::Line:
        shift(Lines[index]);
        break;
    case ObjectKind::Ellipse:
        shift(Ellipses[index]);
        SetEllipseCoefficients(index);
        break;
    case ObjectKind::Circle:
        shift(Circles[index]);
        SetCircleCoefficients(index);
        break;
    case ObjectKind::None:
        break;
    }
}

int Document::RemoveMatching(ObjectKind kind, const std::function<bool(int)>& matches) {
    switch (kind) {
    case ObjectKind::Line:
        return Compact(Lines, LineCount, matches);
    case ObjectKind::Ellipse:
        return Compact(Ellipses, EllipseCount, matches);
    case ObjectKind::Circle:
        return Compact(Circles, CircleCount, matches);
    case ObjectKind::None:
        break;
    }
    return 0;
}

} // namespace linoria
