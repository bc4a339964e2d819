#pragma once
// The drawing: three fixed-capacity tables of objects, each entry a row of
// canvas-pixel integers plus coefficients in the 6-byte form that picking
// reads, and the editor state that carries a mouse gesture from one event to
// the next. Entries are numbered from 1; entries above a count hold stale
// values and are never read.

#include "Real48.h"

#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>

namespace linoria {

constexpr int TableCapacity = 10000;

// The numbers are those of PickedKind and of the project file.
enum class ObjectKind { None = 0, Line = 1, Ellipse = 2, Circle = 3 };

// Two end points. Picking uses the whole straight line through them:
// Orientation 1: y = Slope * (x - X1) + Y1, NormalSlope = -Slope;
// Orientation 2 (X1 = X2): x = Slope * (y - Y1) + X1, both coefficients 0.
struct LineRecord {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    std::int32_t Orientation = 0;
    core::Real48 Slope, NormalSlope;
};

// Opposite corners of the bounding rectangle in the order the user gave them
// (differences may be negative). Centre (X1 + HalfWidth, Y1 + HalfHeight);
// (y - cy)^2 = HalfHeightSquared + ArcFactor * (x - cx)^2.
struct EllipseRecord {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    core::Real48 HalfWidth, HalfHeight, HalfWidthSquared, HalfHeightSquared, ArcFactor;
};

// Opposite corners of the bounding square, X2 - X1 = Y2 - Y1 (any sign).
// Centre (X1 + Radius, Y1 + Radius).
struct CircleRecord {
    std::int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    core::Real48 Radius, RadiusSquared;
};

// A table of TableCapacity entries numbered from 1. Storage grows to the
// highest entry ever written, so that an empty or small drawing is cheap to
// make, open and copy (a full one is over a megabyte); a deque keeps every
// reference to an entry valid while it grows. An entry never written reads
// as a fresh record.
template <class Record> class Table {
public:
    Record& operator[](int index) {
        const std::size_t s = slot(index);
        if (s >= rows_.size())
            rows_.resize(s + 1);
        return rows_[s];
    }
    const Record& operator[](int index) const {
        static const Record fresh{};
        const std::size_t s = slot(index);
        return s < rows_.size() ? rows_[s] : fresh;
    }

private:
    static std::size_t slot(int index) {
        assert(index >= 1 && index <= TableCapacity);
        return std::size_t(index - 1);
    }
    std::deque<Record> rows_;
};

constexpr int MinTolerance = 0;
constexpr int MaxTolerance = 20;
constexpr int StartTolerance = 2;

// Values at start-up.
struct EditorState {
    int Tolerance = StartTolerance; // picking window half-size in pixels
    // Two-click styles: true while the next click gives the first point.
    bool AwaitingFirstPoint = true;
    bool DragActive = false;          // a press-drag-release gesture is running
    bool MoveActive = false;          // the move tool holds an object
    bool PerpendicularActive = false; // a perpendicular is dragged from its foot
    ObjectKind PickedKind = ObjectKind::None;
    int PickedIndex = 0; // grabbed object, or base line of the perpendicular
    // Press point, first click, or the current end of a rubber band.
    int AnchorX = 0, AnchorY = 0;
    // Displacement of the grabbed object, or of the free corner of the circle
    // being dragged from its first corner (so also its signed side).
    int OffsetX = 0, OffsetY = 0;
};

struct Shift {
    int dx = 0, dy = 0;
};

// A 64-bit value held to the 32-bit range: coordinates computed from points
// far outside the canvas stay at its edge instead of wrapping round.
constexpr std::int32_t Saturate32(std::int64_t value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : std::int32_t(value);
}

// The centre of an ellipse or a circle along one axis: half the signed
// difference of its corners, cut toward zero, from the first corner.
constexpr std::int32_t FigureCentre(std::int32_t first, std::int32_t second) {
    return static_cast<std::int32_t>(first + (std::int64_t(second) - first) / 2);
}

class Document {
public:
    Table<LineRecord> Lines;
    Table<EllipseRecord> Ellipses;
    Table<CircleRecord> Circles;
    int LineCount = 0;
    int EllipseCount = 0;
    int CircleCount = 0;

    // Empties the three tables (contents are not erased).
    void Clear();

    int Count(ObjectKind kind) const;
    bool IsFull(ObjectKind kind) const { return Count(kind) >= TableCapacity; }

    // Increments the count and resets the new entry (index = the new count),
    // which the caller then fills. A full table is left as it is: false.
    bool Append(ObjectKind kind);

    // Completes the newest line (index LineCount): a line whose two end
    // points are equal is removed again and true is returned (the caller
    // redraws). Otherwise the end points are exchanged once when X1 > X2, or
    // when X1 <= X2 and Y1 > Y2 (so X1 < X2 with Y1 > Y2 can remain), and
    // Orientation, Slope and NormalSlope are set; false is returned.
    bool FinishLine();
    // The ordering and the coefficients of FinishLine for any line whose
    // ends differ.
    void SetLineCoefficients(int index);

    // The coefficients from the corners, in the listed order, each stored in
    // the 6-byte form before the next formula reads it. An ellipse whose
    // corners share an x has no ArcFactor; it gets 0 (such an ellipse can
    // only come from a file).
    void SetEllipseCoefficients(int index);
    void SetCircleCoefficients(int index);

    // The part of a shift by (dx, dy) that keeps both points of an entry
    // inside the 32-bit range: an object moved towards the edge of the range
    // stops there whole, keeping its shape.
    Shift ReachableShift(ObjectKind kind, int index, std::int64_t dx, std::int64_t dy) const;

    // Shifts both points of an entry by (dx, dy), as far as ReachableShift
    // lets them go. Ellipses and circles get their coefficients again; a line
    // keeps its orientation and coefficients.
    void Translate(ObjectKind kind, int index, int dx, int dy);

    // Drops every entry for which matches(index) holds (all tests run on the
    // table as it was) and renumbers the survivors from 1 in their order,
    // each copied whole. Returns how many were dropped.
    int RemoveMatching(ObjectKind kind, const std::function<bool(int index)>& matches);

private:
    int& CountRef(ObjectKind kind);
};

} // namespace linoria
