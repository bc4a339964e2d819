#include "Document.h"

#include <utility>

namespace linoria {

namespace {

// The single-precision constant of the half-size formulas; the product is
// taken in extended precision.
constexpr float Half = 0.5f;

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
    LineRecord& l = Lines[LineCount];
    if (l.X1 == l.X2 && l.Y1 == l.Y2) {
        --LineCount;
        return true;
    }
    if (l.X1 > l.X2 || (l.X1 <= l.X2 && l.Y1 > l.Y2)) {
        std::swap(l.X1, l.X2);
        std::swap(l.Y1, l.Y2);
    }
    if (l.X1 != l.X2) {
        l.Slope = static_cast<long double>(l.Y2 - l.Y1) / (l.X2 - l.X1);
        l.NormalSlope = static_cast<long double>(l.Y2 - l.Y1) / (l.X1 - l.X2);
        l.Orientation = 1;
    } else {
        l.Slope = static_cast<long double>(l.X2 - l.X1) / (l.Y2 - l.Y1);
        l.NormalSlope = static_cast<long double>(l.X1 - l.X2) / (l.Y2 - l.Y1);
        l.Orientation = 2;
    }
    return false;
}

void Document::SetEllipseCoefficients(int index) {
    EllipseRecord& e = Ellipses[index];
    e.HalfWidth = static_cast<long double>(e.X2 - e.X1) * static_cast<long double>(Half);
    e.HalfHeight = static_cast<long double>(e.Y2 - e.Y1) * static_cast<long double>(Half);
    e.HalfWidthSquared = static_cast<long double>(e.HalfWidth) * e.HalfWidth;
    e.HalfHeightSquared = static_cast<long double>(e.HalfHeight) * e.HalfHeight;
    if (e.HalfWidthSquared.value() != 0.0)
        e.ArcFactor = -(static_cast<long double>(e.HalfHeightSquared) / e.HalfWidthSquared);
    else
        e.ArcFactor = 0.0L;
}

void Document::SetCircleCoefficients(int index) {
    CircleRecord& c = Circles[index];
    c.Radius = static_cast<long double>(c.X2 - c.X1) * static_cast<long double>(Half);
    c.RadiusSquared = static_cast<long double>(c.Radius) * c.Radius;
}

void Document::Translate(ObjectKind kind, int index, int dx, int dy) {
    auto shift = [dx, dy](auto& r) {
        r.X1 += dx;
        r.X2 += dx;
        r.Y1 += dy;
        r.Y2 += dy;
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
