// Lines by dragging, with two points and from a point to an object's
// centre; perpendiculars by dragging and from a point to a line.
#include "Editor.h"

#include "Drawing.h"
#include "Rounding.h"

#include <algorithm>
#include <cstdint>

namespace linoria {

namespace {

// The midpoint of a line's ends along one axis, rounded down from the
// smaller end; 64 bits hold the difference of any two ends.
int Midpoint(std::int32_t a, std::int32_t b) {
    return static_cast<int>(std::min(a, b) + (std::max<std::int64_t>(a, b) - std::min(a, b)) / 2);
}

} // namespace

void Editor::FinishLine() {
    const LineRecord& l = Doc.Lines[Doc.LineCount];
    const int x2 = l.X2;
    const int y2 = l.Y2;
    if (Doc.FinishLine()) {
        RedrawAll(); // wipes the markers and rubber lines of the dropped line
        return;
    }
    DrawCross(canvas_, x2, y2);
}

void Editor::LineDragPress(int x, int y) {
    if (!Doc.Append(ObjectKind::Line))
        return;
    LineRecord& l = Doc.Lines[Doc.LineCount];
    l.X1 = x;
    l.Y1 = y;
    DrawCross(canvas_, x, y);
    DragStarted(ObjectKind::Line);
    State.AnchorX = x;
    State.AnchorY = y;
    CurrentMessage = LineStarted;
}

void Editor::LineDragMove(int x, int y) {
    const LineRecord& l = Doc.Lines[Doc.LineCount];
    Segment(core::clWhite, l.X1, l.Y1, State.AnchorX, State.AnchorY);
    State.AnchorX = x;
    State.AnchorY = y;
    Segment(core::clBlack, l.X1, l.Y1, x, y);
}

void Editor::LineDragRelease(int x, int y) {
    LineRecord& l = Doc.Lines[Doc.LineCount];
    l.X2 = x;
    l.Y2 = y;
    FinishLine();
    DragEnded();
    CurrentMessage = LineReady;
}

void Editor::LineTwoPointsRelease(int x, int y) {
    if (Doc.IsFull(ObjectKind::Line))
        return;
    if (State.AwaitingFirstPoint) {
        State.AnchorX = x;
        State.AnchorY = y;
        DrawCross(canvas_, x, y);
        State.AwaitingFirstPoint = false;
        CurrentMessage = LineStarted;
        return;
    }
    Segment(core::clBlack, State.AnchorX, State.AnchorY, x, y);
    DrawCross(canvas_, x, y);
    Doc.Append(ObjectKind::Line);
    LineRecord& l = Doc.Lines[Doc.LineCount];
    l.X1 = State.AnchorX;
    l.Y1 = State.AnchorY;
    l.X2 = x;
    l.Y2 = y;
    State.AwaitingFirstPoint = true;
    FinishLine();
    CurrentMessage = LineReady;
}

void Editor::LinePointCentreRelease(int x, int y) {
    if (State.AwaitingFirstPoint) {
        if (Doc.IsFull(ObjectKind::Line))
            return;
        State.AnchorX = x;
        State.AnchorY = y;
        DrawCross(canvas_, x, y);
        State.AwaitingFirstPoint = false;
        CurrentMessage = PointGiven;
        return;
    }
    const int tolerance = State.Tolerance;
    // Appends the line from the first point to (cx, cy) and draws it.
    auto joinTo = [this](int cx, int cy) {
        if (!Doc.Append(ObjectKind::Line))
            return false;
        LineRecord& l = Doc.Lines[Doc.LineCount];
        l.X1 = State.AnchorX;
        l.Y1 = State.AnchorY;
        l.X2 = cx;
        l.Y2 = cy;
        Segment(core::clBlack, l.X1, l.Y1, cx, cy);
        return true;
    };

    for (int i = 1, count = Doc.LineCount; i <= count; ++i) {
        if (!HitTest(Doc, ObjectKind::Line, i, x, y, tolerance))
            continue;
        const LineRecord& hit = Doc.Lines[i];
        if (joinTo(Midpoint(hit.X1, hit.X2), Midpoint(hit.Y1, hit.Y2))) {
            State.AwaitingFirstPoint = true;
            CurrentMessage = PointReady;
            FinishLine();
            RedrawAll();
        }
        break;
    }
    for (int j = 1, count = Doc.EllipseCount; j <= count; ++j) {
        if (!HitTest(Doc, ObjectKind::Ellipse, j, x, y, tolerance))
            continue;
        const EllipseRecord& hit = Doc.Ellipses[j];
        if (joinTo(FigureCentre(hit.X1, hit.X2), FigureCentre(hit.Y1, hit.Y2))) {
            FinishLine();
            State.AwaitingFirstPoint = true;
            CurrentMessage = PointReady;
        }
        break;
    }
    for (int k = 1, count = Doc.CircleCount; k <= count; ++k) {
        if (!HitTest(Doc, ObjectKind::Circle, k, x, y, tolerance))
            continue;
        const CircleRecord& hit = Doc.Circles[k];
        if (joinTo(FigureCentre(hit.X1, hit.X2), FigureCentre(hit.Y1, hit.Y2))) {
            FinishLine();
            State.AwaitingFirstPoint = true;
            CurrentMessage = PointReady;
        }
        break;
    }
}

void Editor::PerpendicularDragPress(int x, int y) {
    for (int k = 1; k <= Doc.LineCount; ++k) {
        FootPoint foot;
        if (!HitTest(Doc, ObjectKind::Line, k, x, y, State.Tolerance, &foot))
            continue;
        if (!Doc.Append(ObjectKind::Line))
            return;
        LineRecord& l = Doc.Lines[Doc.LineCount];
        l.X1 = core::roundHalfEven(foot.X);
        l.Y1 = core::roundHalfEven(foot.Y);
        DrawCross(canvas_, l.X1, l.Y1);
        State.AnchorX = l.X1;
        State.AnchorY = l.Y1;
        DragStarted(ObjectKind::Line);
        State.PerpendicularActive = true;
        State.PickedIndex = k;
        CurrentMessage = PerpendicularStarted;
        return;
    }
}

void Editor::PerpendicularDragMove(int x, int y) {
    const LineRecord& l = Doc.Lines[Doc.LineCount];
    const LineRecord& base = Doc.Lines[State.PickedIndex];
    const int px = l.X1;
    const int py = l.Y1;
    const long double s = base.NormalSlope;
    Segment(core::clWhite, px, py, State.AnchorX, State.AnchorY);
    // The free end runs along the base line's normal through the foot and
    // follows the pointer's y (its x for a vertical base line).
    if (base.Orientation == 1) {
        const core::Real48 ex = (static_cast<long double>(y) - py) * s + px;
        State.AnchorX = core::roundHalfEven(ex);
        State.AnchorY = y;
    } else {
        const core::Real48 ey = (static_cast<long double>(x) - px) * s + py;
        State.AnchorX = x;
        State.AnchorY = core::roundHalfEven(ey);
    }
    Segment(core::clBlack, px, py, State.AnchorX, State.AnchorY);
}

void Editor::PerpendicularDragRelease() {
    LineRecord& l = Doc.Lines[Doc.LineCount];
    l.X2 = State.AnchorX;
    l.Y2 = State.AnchorY;
    FinishLine();
    DragEnded();
    State.PerpendicularActive = false;
    CurrentMessage = PerpendicularReady;
}

void Editor::PerpendicularTwoPointsRelease(int x, int y) {
    if (Doc.IsFull(ObjectKind::Line))
        return;
    if (State.AwaitingFirstPoint) {
        State.AnchorX = x;
        State.AnchorY = y;
        State.AwaitingFirstPoint = false;
        DrawCross(canvas_, x, y);
        CurrentMessage = PointGiven;
        return;
    }
    for (int i = 1; i <= Doc.LineCount; ++i) {
        if (!HitTest(Doc, ObjectKind::Line, i, x, y, State.Tolerance))
            continue;
        const LineRecord base = Doc.Lines[i];
        // The foot of the perpendicular on the infinite base line, found
        // before the new line is appended: a base line of zero length from a
        // file faults here and must not leave half a line behind. Extended
        // precision throughout, so that a base line whose ends lie further
        // apart than 32 bits hold is not wrapped round.
        const long double dx = static_cast<long double>(base.X2) - base.X1;
        const long double dy = static_cast<long double>(base.Y2) - base.Y1;
        const core::Real48 t = (dx * (static_cast<long double>(State.AnchorX) - base.X1) +
                                dy * (static_cast<long double>(State.AnchorY) - base.Y1)) /
                               (dx * dx + dy * dy);
        const int footX = core::roundHalfEven(t * dx + base.X1);
        const int footY = core::roundHalfEven(t * dy + base.Y1);
        Doc.Append(ObjectKind::Line);
        LineRecord& l = Doc.Lines[Doc.LineCount];
        l.X1 = State.AnchorX;
        l.Y1 = State.AnchorY;
        l.X2 = footX;
        l.Y2 = footY;
        Segment(core::clBlack, l.X1, l.Y1, l.X2, l.Y2);
        State.AwaitingFirstPoint = true;
        FinishLine();
        RedrawAll();
        CurrentMessage = PointReady;
        return;
    }
}

} // namespace linoria
