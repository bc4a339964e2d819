#pragma once
// Snapping: the key points of a drawing that a gesture's point can be
// replaced by. A key point is an end of a line (so both ends of a
// perpendicular, its foot on the base line too), the centre of an ellipse
// or circle, and, inside the canvas, the point where two drawn lines cross
// and, while a line is being drawn from a first point, the foot of the
// perpendicular from that point onto a drawn line. Positions are canvas
// pixels; computed ones are rounded to the nearest.
//
// The index sorts the points into square cells and notes in which cells of
// the canvas each line runs, so a query looks only at the few cells within
// reach of the pointer, whatever the drawing holds.

#include "Document.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace linoria {

enum class KeyPointKind { End, Centre, Crossing, Foot, GridCrossing };

struct KeyPoint {
    std::int32_t X = 0, Y = 0;
    KeyPointKind Kind = KeyPointKind::End;
    bool operator==(const KeyPoint&) const = default;
};

// One entry of a table, or none.
struct ObjectRef {
    ObjectKind Kind = ObjectKind::None;
    int Index = 0;
    bool operator==(const ObjectRef&) const = default;
};

struct PixelPoint {
    std::int32_t X = 0, Y = 0;
};

// The crossing of the grid of `spacing` pixels (lines through the canvas's
// origin) nearest to (x, y) inside the picking window, as Nearest takes
// its points; none for a tolerance or spacing below 1.
std::optional<KeyPoint> NearestGridCrossing(int x, int y, int spacing, int tolerance);

class KeyPointIndex {
public:
    // The key points of doc on a width x height canvas, without those of
    // `leftOut` (the entry a drag has appended, the object being moved).
    void Build(const Document& doc, int width, int height, ObjectRef leftOut = {});

    // The key point nearest to (x, y) inside the picking window (|dx| and
    // |dy| below the tolerance, so 0 finds none); `from` adds the feet of
    // the perpendiculars from it. Among points at the same distance, ends
    // and centres come before crossings and feet, then the upper, then the
    // left one.
    std::optional<KeyPoint> Nearest(int x, int y, int tolerance,
                                    std::optional<PixelPoint> from = std::nullopt) const;

private:
    static constexpr int CellSize = 16;
    struct Segment {
        long double X1, Y1, X2, Y2;
    };
    using CellKey = std::pair<std::int64_t, std::int64_t>;

    static std::int64_t CellOf(std::int64_t v);
    void AddSegment(int line, const Segment& s);

    // Ends and centres, sorted by cell.
    std::vector<std::pair<CellKey, KeyPoint>> points_;
    // Per canvas cell (row by row), the drawn lines that run through it.
    std::vector<Segment> segments_;
    std::vector<std::vector<int>> lineCells_;
    int cellsX_ = 0, cellsY_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace linoria
