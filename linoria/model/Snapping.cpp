/*
 * Finds the point a gesture snaps to, from an index of the drawing or from the grid. Build copies
 * ends and centres into a list sorted by cell, and lines into segments, noting for each canvas
 * cell the lines that run through it; since these are copies, it has to run again when the drawing
 * or the canvas size changes. Nearest looks at the cells under its window and works out crossings
 * and feet at query time from the lines found there. NearestGridCrossing needs no index.
 */
#include "Snapping.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace linoria {

namespace {

// Ends and centres win a tie over the points computed between two objects.
int Rank(KeyPointKind kind) {
    return kind == KeyPointKind::End || kind == KeyPointKind::Centre ? 0 : 1;
}

// The part of a segment within the rectangle (Liang-Barsky), false when it
// misses it.
bool Clip(long double& x1, long double& y1, long double& x2, long double& y2, long double left,
          long double top, long double right, long double bottom) {
    long double t0 = 0, t1 = 1;
    const long double dx = x2 - x1, dy = y2 - y1;
    const long double edges[4][2] = {
        {-dx, x1 - left}, {dx, right - x1}, {-dy, y1 - top}, {dy, bottom - y1}};
    // A negative p means the line enters across this edge, which raises t0; a positive one means
    // it leaves, which lowers t1. From x = -10 to 30 against 0 to 16, dx is 40, t0 = 10 / 40 =
    // 0.25 and t1 = 26 / 40 = 0.65.
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return false;
            continue;
        }
        const long double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    // The second end still needs the old x1 and y1, so the first is stored last.
    const long double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    return true;
}

} // namespace

std::optional<KeyPoint> NearestGridCrossing(int x, int y, int spacing, int tolerance) {
    if (spacing < 1 || tolerance < 1)
        return std::nullopt;
    // The nearest multiple of the spacing, the lower one on a tie.
    auto nearest = [spacing](std::int64_t v) {
        // Rounded down for negative values too: with spacing 5, -7 gives -(11 / 5) * 5 = -10. It
        // lies 3 from -10 and 2 from -5, so -5 is chosen.
        const std::int64_t below =
            v >= 0 ? v / spacing * spacing : -((-v + spacing - 1) / spacing) * spacing;
        return v - below > below + spacing - v ? below + spacing : below;
    };
    const std::int64_t gx = nearest(x), gy = nearest(y);
    if (gx - x >= tolerance || x - gx >= tolerance || gy - y >= tolerance || y - gy >= tolerance ||
        gx < INT32_MIN || gx > INT32_MAX || gy < INT32_MIN || gy > INT32_MAX)
        return std::nullopt;
    return KeyPoint{std::int32_t(gx), std::int32_t(gy), KeyPointKind::GridCrossing};
}

// Division rounded down, so that cells keep one size across zero: -1 and -16 give -1, -17 gives
// -2. Plain division would put -5 and 5 into one cell.
std::int64_t KeyPointIndex::CellOf(std::int64_t v) {
    return v >= 0 ? v / CellSize : -((-v + CellSize - 1) / CellSize);
}

void KeyPointIndex::Build(const Document& doc, int width, int height, ObjectRef leftOut) {
    points_.clear();
    segments_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    cellsX_ = (width_ + CellSize - 1) / CellSize;
    cellsY_ = (height_ + CellSize - 1) / CellSize;
    lineCells_.assign(std::size_t(cellsX_) * cellsY_, {});

    auto add = [this](std::int32_t x, std::int32_t y, KeyPointKind kind) {
        points_.push_back({{CellOf(x), CellOf(y)}, {x, y, kind}});
    };
    for (int i = 1; i <= doc.LineCount; ++i) {
        if (leftOut == ObjectRef{ObjectKind::Line, i})
            continue;
        const LineRecord& l = doc.Lines[i];
        add(l.X1, l.Y1, KeyPointKind::End);
        add(l.X2, l.Y2, KeyPointKind::End);
        AddSegment(int(segments_.size()),
                   {(long double)l.X1, (long double)l.Y1, (long double)l.X2, (long double)l.Y2});
    }
    for (int i = 1; i <= doc.EllipseCount; ++i) {
        if (leftOut == ObjectRef{ObjectKind::Ellipse, i})
            continue;
        const EllipseRecord& e = doc.Ellipses[i];
        add(FigureCentre(e.X1, e.X2), FigureCentre(e.Y1, e.Y2), KeyPointKind::Centre);
    }
    for (int i = 1; i <= doc.CircleCount; ++i) {
        if (leftOut == ObjectRef{ObjectKind::Circle, i})
            continue;
        const CircleRecord& c = doc.Circles[i];
        add(FigureCentre(c.X1, c.X2), FigureCentre(c.Y1, c.Y2), KeyPointKind::Centre);
    }
    // Nearest searches by this order. Being stable, the sort keeps an end ahead of a centre on the
    // same pixel, and Nearest keeps the first of two equal keys.
    std::stable_sort(points_.begin(), points_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void KeyPointIndex::AddSegment(int line, const Segment& s) {
    // Stored before any return, so that the index Build passed stays the segment's position. A
    // line of no length goes into no cell, so Nearest does not divide by its zero length.
    segments_.push_back(s);
    if (s.X1 == s.X2 && s.Y1 == s.Y2)
        return;
    // A crossing rounds to a pixel of the canvas: a line within half a pixel
    // of it can still give one.
    long double x1 = s.X1, y1 = s.Y1, x2 = s.X2, y2 = s.Y2;
    if (!Clip(x1, y1, x2, y2, -1, -1, width_, height_))
        return;
    const long double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
    auto cell = [](long double v, int cells) {
        return std::clamp(int(std::floor(v / CellSize)), 0, cells - 1);
    };
    // Widened by a pixel because crossings are rounded: one at x = 15.7 lies in cell 0 but becomes
    // pixel 16 of cell 1, where Nearest looks for its lines. The widened range can leave the
    // canvas, hence the clamp.
    const int cx1 = cell(std::min(x1, x2) - 1, cellsX_), cx2 = cell(std::max(x1, x2) + 1, cellsX_);
    const int cy1 = cell(std::min(y1, y2) - 1, cellsY_), cy2 = cell(std::max(y1, y2) + 1, cellsY_);
    for (int cy = cy1; cy <= cy2; ++cy) {
        for (int cx = cx1; cx <= cx2; ++cx) {
            // The line runs through the cell, widened by a pixel, unless
            // all four corners lie on one side of it.
            const long double left = cx * CellSize - 1, right = (cx + 1) * CellSize + 1;
            const long double top = cy * CellSize - 1, bottom = (cy + 1) * CellSize + 1;
            int below = 0, above = 0;
            for (long double px : {left, right})
                for (long double py : {top, bottom}) {
                    // The sign tells on which side of the line a corner lies. For a line from (0,
                    // 0) to (100, 100), the cell in column 2, row 0 spans 31 to 49 by -1 to 17;
                    // all four corners give a negative value, and the cell is skipped.
                    const long double side = dx * (py - s.Y1) - dy * (px - s.X1);
                    below += side < 0;
                    above += side > 0;
                }
            if (below == 4 || above == 4)
                continue;
            lineCells_[std::size_t(cy) * cellsX_ + cx].push_back(line);
        }
    }
}

std::optional<KeyPoint> KeyPointIndex::Nearest(int x, int y, int tolerance,
                                               std::optional<PixelPoint> from) const {
    if (tolerance <= 0)
        return std::nullopt;
    // The window's edges are inclusive: x = 100 and tolerance 5 give 96 to 104. 64 bits keep the
    // sums from overflowing near the ends of int.
    const std::int64_t left = std::int64_t(x) - tolerance + 1,
                       right = std::int64_t(x) + tolerance - 1;
    const std::int64_t top = std::int64_t(y) - tolerance + 1,
                       bottom = std::int64_t(y) + tolerance - 1;
    std::optional<KeyPoint> best;
    auto key = [x, y](const KeyPoint& p) {
        const std::int64_t dx = std::int64_t(p.X) - x, dy = std::int64_t(p.Y) - y;
        return std::make_tuple(dx * dx + dy * dy, Rank(p.Kind), p.Y, p.X);
    };
    auto consider = [&](const KeyPoint& p) {
        if (p.X < left || p.X > right || p.Y < top || p.Y > bottom)
            return;
        if (!best || key(p) < key(*best))
            best = p;
    };

    for (std::int64_t cy = CellOf(top); cy <= CellOf(bottom); ++cy)
        for (std::int64_t cx = CellOf(left); cx <= CellOf(right); ++cx) {
            const CellKey cell{cx, cy};
            auto first = std::lower_bound(
                points_.begin(), points_.end(), cell,
                [](const auto& entry, const CellKey& k) { return entry.first < k; });
            for (auto it = first; it != points_.end() && it->first == cell; ++it)
                consider(it->second);
        }

    // Points computed from lines count only on the canvas, where the lines
    // are indexed.
    auto considerInCanvas = [&](const KeyPoint& p) {
        if (p.X >= 0 && p.X < width_ && p.Y >= 0 && p.Y < height_)
            consider(p);
    };

    // The lines that run through the canvas cells within reach.
    std::vector<int> lines;
    // A window wholly off the canvas leaves the first cell beyond the last, and the loops do
    // nothing.
    const std::int64_t cx1 = std::max<std::int64_t>(CellOf(left), 0);
    const std::int64_t cx2 = std::min<std::int64_t>(CellOf(right), cellsX_ - 1);
    const std::int64_t cy1 = std::max<std::int64_t>(CellOf(top), 0);
    const std::int64_t cy2 = std::min<std::int64_t>(CellOf(bottom), cellsY_ - 1);
    for (std::int64_t cy = cy1; cy <= cy2; ++cy)
        for (std::int64_t cx = cx1; cx <= cx2; ++cx) {
            const auto& in = lineCells_[std::size_t(cy) * cellsX_ + std::size_t(cx)];
            lines.insert(lines.end(), in.begin(), in.end());
        }
    // A line is noted in each cell it runs through; without this it would be tested once per cell.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // A crossing or a foot in the window lies on lines that pass within
    // half a pixel of it: the others of the cells need no pairing.
    std::erase_if(lines, [&](int line) {
        const Segment& s = segments_[line];
        long double x1 = s.X1, y1 = s.Y1, x2 = s.X2, y2 = s.Y2;
        return !Clip(x1, y1, x2, y2, left - 1, top - 1, right + 1, bottom + 1);
    });

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Segment& a = segments_[lines[i]];
        const long double rx = a.X2 - a.X1, ry = a.Y2 - a.Y1;
        if (from) {
            const long double length = rx * rx + ry * ry;
            // t is the place of the foot along the line, 0 at its first end and 1 at its second:
            // from (4, 7) onto (0, 0) to (10, 0) it is 40 / 100 = 0.4, the foot (4, 0). A foot
            // beyond either end is left out.
            const long double t = (rx * (from->X - a.X1) + ry * (from->Y - a.Y1)) / length;
            if (t >= 0 && t <= 1)
                considerInCanvas({core::roundHalfEven(a.X1 + t * rx),
                                  core::roundHalfEven(a.Y1 + t * ry), KeyPointKind::Foot});
        }
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const Segment& b = segments_[lines[j]];
            const long double wx = b.X2 - b.X1, wy = b.Y2 - b.Y1;
            const long double denominator = rx * wy - ry * wx;
            // Parallel lines, even when they overlap, have no single crossing.
            if (denominator == 0)
                continue;
            const long double qx = b.X1 - a.X1, qy = b.Y1 - a.Y1;
            // The places of the crossing along a and b; both must lie within 0 to 1. For (0, 0) to
            // (10, 10) and (0, 10) to (10, 0) both are -100 / -200 = 0.5, which gives (5, 5).
            const long double s = (qx * wy - qy * wx) / denominator;
            const long double u = (qx * ry - qy * rx) / denominator;
            if (s < 0 || s > 1 || u < 0 || u > 1)
                continue;
            const KeyPoint crossing{core::roundHalfEven(a.X1 + s * rx),
                                    core::roundHalfEven(a.Y1 + s * ry), KeyPointKind::Crossing};
            considerInCanvas(crossing);
        }
    }
    return best;
}

} // namespace linoria
