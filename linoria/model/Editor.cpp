#include "Editor.h"

#include "Drawing.h"
#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace linoria {

namespace {

// Status messages: odd for the first step of an operation, the next even
// number for its second step.
enum Message {
    LineReady = 1,
    LineStarted = 2,
    PointReady = 3, // point and centre, perpendicular with two points
    PointGiven = 4,
    FigureReady = 5,
    FigureStarted = 6,
    CircleCentreReady = 7,
    CircleCentreGiven = 8,
    PerpendicularReady = 9,
    PerpendicularStarted = 10,
    MoveReady = 11,
    MoveGrabbed = 12,
    DeleteReady = 13,
};

// Sums and products that the formulas take in 32-bit integers wrap as the
// machine's integers do.
std::int32_t Wrap32(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}

// The midpoint of a line's ends along one axis, rounded down from the
// smaller end; 64 bits hold the difference of any two ends.
int Midpoint(std::int32_t a, std::int32_t b) {
    return static_cast<int>(std::min(a, b) + (std::max<std::int64_t>(a, b) - std::min(a, b)) / 2);
}

// The centre of a figure along one axis: half the signed difference, cut
// toward zero, from the first corner.
int Centre(std::int32_t first, std::int32_t second) {
    return static_cast<int>(first + (std::int64_t(second) - first) / 2);
}

} // namespace

std::string PointerText(int x, int y) {
    return "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

Editor::Editor(core::Canvas& canvas)
    : CanvasWidth(canvas.bitmap().width()), CanvasHeight(canvas.bitmap().height()),
      canvas_(canvas) {}

void Editor::RedrawAll() {
    const ObjectKind unfinished = State.DragActive ? dragAppended_ : ObjectKind::None;
    linoria::RedrawAll(canvas_, Doc, CanvasWidth, CanvasHeight, unfinished);
}

void Editor::AbandonGesture() {
    if (State.DragActive && dragAppended_ != ObjectKind::None) {
        const int newest = Doc.Count(dragAppended_);
        Doc.RemoveMatching(dragAppended_, [newest](int i) { return i == newest; });
    }
    State.DragActive = false;
    State.MoveActive = false;
    State.PerpendicularActive = false;
    dragAppended_ = ObjectKind::None;
}

void Editor::MouseDown(MouseButton button, int x, int y, Tool tool, Style style) {
    canvas_.penMode = core::PenMode::Copy;
    if (button != MouseButton::Left)
        return;
    // A drag still running here lost its release (the pointer left the
    // window while the button was held): its entry has no second point.
    if (State.DragActive)
        AbandonGesture();
    if (tool == Tool::Delete) {
        DeletePress(x, y);
        return;
    }
    if (style != Style::Drag)
        return;
    switch (tool) {
    case Tool::Line:
        LineDragPress(x, y);
        break;
    case Tool::Ellipse:
        EllipseDragPress(x, y);
        break;
    case Tool::Circle:
        CircleDragPress(x, y);
        break;
    case Tool::Perpendicular:
        PerpendicularDragPress(x, y);
        break;
    case Tool::Move:
        MovePress(x, y);
        break;
    case Tool::Delete:
        break;
    }
}

void Editor::MouseMove(int x, int y, Tool tool, Style style) {
    if (!State.DragActive || style != Style::Drag)
        return;
    // Rubber figures are drawn in copy mode even after a redraw during the
    // drag (a right-button release) has left the pen in mask mode.
    canvas_.penMode = core::PenMode::Copy;
    switch (tool) {
    case Tool::Line:
        LineDragMove(x, y);
        break;
    case Tool::Ellipse:
        EllipseDragMove(x, y);
        break;
    case Tool::Circle:
        CircleDragMove(x, y);
        break;
    case Tool::Perpendicular:
        if (State.PerpendicularActive)
            PerpendicularDragMove(x, y);
        break;
    case Tool::Move:
        if (State.MoveActive)
            MoveMove(x, y);
        break;
    case Tool::Delete:
        break;
    }
}

void Editor::MouseUp(MouseButton button, int x, int y, Tool tool, Style style) {
    if (button == MouseButton::Right) {
        State.AwaitingFirstPoint = true;
        RedrawAll();
        if (CurrentMessage % 2 == 0)
            --CurrentMessage;
    }
    if (button == MouseButton::Left) {
        const bool drag = style == Style::Drag;
        switch (tool) {
        case Tool::Line:
            if (drag && State.DragActive)
                LineDragRelease(x, y);
            else if (style == Style::TwoPoints)
                LineTwoPointsRelease(x, y);
            else if (style == Style::PointCentre)
                LinePointCentreRelease(x, y);
            break;
        case Tool::Ellipse:
            if (drag && State.DragActive)
                EllipseDragRelease(x, y);
            break;
        case Tool::Circle:
            if (drag && State.DragActive)
                CircleDragRelease();
            else if (style == Style::TwoPoints)
                CircleTwoPointsRelease(x, y);
            break;
        case Tool::Perpendicular:
            if (drag && State.PerpendicularActive)
                PerpendicularDragRelease();
            else if (style == Style::TwoPoints)
                PerpendicularTwoPointsRelease(x, y);
            break;
        case Tool::Move:
            if (drag && State.MoveActive)
                MoveRelease();
            break;
        case Tool::Delete:
            break;
        }
    }
    if (style == Style::Drag || tool == Tool::Delete)
        RedrawAll();
}

void Editor::ToolChosen(Tool tool) {
    AbandonGesture();
    switch (tool) {
    case Tool::Line:
        CurrentMessage = LineReady;
        break;
    case Tool::Ellipse:
    case Tool::Circle:
        CurrentMessage = FigureReady;
        break;
    case Tool::Perpendicular:
        CurrentMessage = PerpendicularReady;
        break;
    case Tool::Move:
        CurrentMessage = MoveReady;
        break;
    case Tool::Delete:
        CurrentMessage = DeleteReady;
        break;
    }
    if (tool != Tool::Delete)
        State.AwaitingFirstPoint = true;
    RedrawAll();
}

void Editor::StyleChosen(Tool tool, Style style) {
    AbandonGesture();
    State.AwaitingFirstPoint = true;
    switch (style) {
    case Style::Drag:
        if (tool == Tool::Line)
            CurrentMessage = LineReady;
        else if (tool == Tool::Circle)
            CurrentMessage = FigureReady;
        else if (tool == Tool::Perpendicular)
            CurrentMessage = PerpendicularReady;
        else if (tool == Tool::Move)
            CurrentMessage = MoveReady;
        break;
    case Style::TwoPoints:
        if (tool == Tool::Line)
            CurrentMessage = LineReady;
        else if (tool == Tool::Circle)
            CurrentMessage = CircleCentreReady;
        else if (tool == Tool::Perpendicular)
            CurrentMessage = PointReady;
        break;
    case Style::PointCentre:
        CurrentMessage = PointReady;
        break;
    }
    RedrawAll();
}

void Editor::Segment(core::Colour colour, int x1, int y1, int x2, int y2) {
    canvas_.penColour = colour;
    canvas_.moveTo(x1, y1);
    canvas_.lineTo(x2, y2);
}

void Editor::Figure(core::Colour colour, int x1, int y1, int x2, int y2) {
    canvas_.penColour = colour;
    canvas_.brushColour = core::clWhite;
    canvas_.ellipse(x1, y1, x2, y2);
}

void Editor::DrawDisplaced(core::Colour colour) {
    const int dx = State.OffsetX;
    const int dy = State.OffsetY;
    const int i = State.PickedIndex;
    switch (State.PickedKind) {
    case ObjectKind::Line: {
        const LineRecord& l = Doc.Lines[i];
        Segment(colour, l.X1 + dx, l.Y1 + dy, l.X2 + dx, l.Y2 + dy);
        break;
    }
    case ObjectKind::Ellipse: {
        const EllipseRecord& e = Doc.Ellipses[i];
        Figure(colour, e.X1 + dx, e.Y1 + dy, e.X2 + dx, e.Y2 + dy);
        break;
    }
    case ObjectKind::Circle: {
        const CircleRecord& c = Doc.Circles[i];
        Figure(colour, c.X1 + dx, c.Y1 + dy, c.X2 + dx, c.Y2 + dy);
        break;
    }
    case ObjectKind::None:
        break;
    }
}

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
    State.DragActive = true;
    dragAppended_ = ObjectKind::Line;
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
    State.DragActive = false;
    dragAppended_ = ObjectKind::None;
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
        if (joinTo(Centre(hit.X1, hit.X2), Centre(hit.Y1, hit.Y2))) {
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
        if (joinTo(Centre(hit.X1, hit.X2), Centre(hit.Y1, hit.Y2))) {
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
        State.DragActive = true;
        State.PerpendicularActive = true;
        dragAppended_ = ObjectKind::Line;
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
    State.DragActive = false;
    State.PerpendicularActive = false;
    dragAppended_ = ObjectKind::None;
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

void Editor::EllipseDragPress(int x, int y) {
    if (!Doc.Append(ObjectKind::Ellipse))
        return;
    EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
    e.X1 = x;
    e.Y1 = y;
    State.DragActive = true;
    dragAppended_ = ObjectKind::Ellipse;
    State.AnchorX = x;
    State.AnchorY = y;
    CurrentMessage = FigureStarted;
}

void Editor::EllipseDragMove(int x, int y) {
    const EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
    Figure(core::clWhite, e.X1, e.Y1, State.AnchorX, State.AnchorY);
    State.AnchorX = x;
    State.AnchorY = y;
    Figure(core::clBlack, e.X1, e.Y1, x, y);
}

void Editor::EllipseDragRelease(int x, int y) {
    EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
    e.X2 = x;
    e.Y2 = y;
    // No width, no arc: dropped like a line of zero length.
    if (e.X1 == e.X2)
        --Doc.EllipseCount;
    else
        Doc.SetEllipseCoefficients(Doc.EllipseCount);
    State.DragActive = false;
    dragAppended_ = ObjectKind::None;
    CurrentMessage = FigureReady;
}

void Editor::CircleDragPress(int x, int y) {
    if (!Doc.Append(ObjectKind::Circle))
        return;
    CircleRecord& c = Doc.Circles[Doc.CircleCount];
    c.X1 = x;
    c.Y1 = y;
    State.DragActive = true;
    dragAppended_ = ObjectKind::Circle;
    State.CircleSide = 0;
    State.OffsetX = 0;
    State.OffsetY = 0;
    CurrentMessage = FigureStarted;
}

void Editor::CircleDragMove(int x, int y) {
    const CircleRecord& c = Doc.Circles[Doc.CircleCount];
    Figure(core::clWhite, c.X1, c.Y1, Saturate32(std::int64_t(c.X1) + State.OffsetX),
           Saturate32(std::int64_t(c.Y1) + State.OffsetY));
    // The free corner lies in the pointer's quadrant.
    const std::int64_t side = std::min(std::int64_t(x) - c.X1, std::int64_t(y) - c.Y1);
    State.CircleSide = Saturate32(side);
    State.OffsetX = Saturate32(side);
    State.OffsetY = Saturate32(side);
    if (x > c.X1 && y < c.Y1)
        State.OffsetX = Saturate32(-side);
    if (x < c.X1 && y > c.Y1)
        State.OffsetY = Saturate32(-side);
    Figure(core::clBlack, c.X1, c.Y1, Saturate32(std::int64_t(c.X1) + State.OffsetX),
           Saturate32(std::int64_t(c.Y1) + State.OffsetY));
}

void Editor::CircleDragRelease() {
    const int i = Doc.CircleCount;
    CircleRecord& c = Doc.Circles[i];
    c.X2 = Saturate32(std::int64_t(c.X1) + State.OffsetX);
    c.Y2 = Saturate32(std::int64_t(c.Y1) + State.OffsetY);
    // Keep X2 - X1 = Y2 - Y1 for the squares drawn up-right or down-left.
    if (State.OffsetX < 0 && State.OffsetY > 0)
        std::swap(c.X1, c.X2);
    if (State.OffsetX > 0 && State.OffsetY < 0)
        std::swap(c.Y1, c.Y2);
    Doc.SetCircleCoefficients(i);
    State.DragActive = false;
    dragAppended_ = ObjectKind::None;
    CurrentMessage = FigureReady;
}

void Editor::CircleTwoPointsRelease(int x, int y) {
    if (Doc.IsFull(ObjectKind::Circle))
        return;
    if (State.AwaitingFirstPoint) {
        State.AnchorX = x;
        State.AnchorY = y;
        DrawCross(canvas_, x, y);
        State.AwaitingFirstPoint = false;
        CurrentMessage = CircleCentreGiven;
        return;
    }
    const std::int32_t dx = Wrap32(std::int64_t(State.AnchorX) - x);
    const std::int32_t dy = Wrap32(std::int64_t(State.AnchorY) - y);
    const std::int32_t sum = Wrap32(std::int64_t(dx) * dx + std::int64_t(dy) * dy);
    const std::int32_t r = core::roundHalfEven(std::sqrt(static_cast<long double>(sum)));
    Doc.Append(ObjectKind::Circle);
    const int i = Doc.CircleCount;
    CircleRecord& c = Doc.Circles[i];
    c.X1 = Saturate32(std::int64_t(State.AnchorX) - r);
    c.Y1 = Saturate32(std::int64_t(State.AnchorY) - r);
    c.X2 = Saturate32(std::int64_t(State.AnchorX) + r);
    c.Y2 = Saturate32(std::int64_t(State.AnchorY) + r);
    State.AwaitingFirstPoint = true;
    Doc.SetCircleCoefficients(i);
    RedrawAll();
    CurrentMessage = CircleCentreReady;
}

void Editor::MovePress(int x, int y) {
    // The first hit of each table; a later table's hit replaces an earlier
    // one, so circles win over ellipses and ellipses over lines.
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::Ellipse, ObjectKind::Circle}) {
        for (int i = 1; i <= Doc.Count(kind); ++i) {
            if (!HitTest(Doc, kind, i, x, y, State.Tolerance))
                continue;
            State.AnchorX = x;
            State.AnchorY = y;
            State.OffsetX = 0;
            State.OffsetY = 0;
            State.PickedIndex = i;
            State.DragActive = true;
            State.MoveActive = true;
            State.PickedKind = kind;
            CurrentMessage = MoveGrabbed;
            break;
        }
    }
}

void Editor::MoveMove(int x, int y) {
    DrawDisplaced(core::clWhite);
    // Near the edge of the 32-bit range the object stops whole.
    const Shift reach =
        Doc.ReachableShift(State.PickedKind, State.PickedIndex, std::int64_t(x) - State.AnchorX,
                           std::int64_t(y) - State.AnchorY);
    State.OffsetX = reach.dx;
    State.OffsetY = reach.dy;
    DrawDisplaced(core::clBlack);
}

void Editor::MoveRelease() {
    Doc.Translate(State.PickedKind, State.PickedIndex, State.OffsetX, State.OffsetY);
    State.DragActive = false;
    State.MoveActive = false;
    CurrentMessage = MoveReady;
}

void Editor::DeletePress(int x, int y) {
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::Ellipse, ObjectKind::Circle}) {
        const int removed = Doc.RemoveMatching(
            kind, [&](int i) { return HitTest(Doc, kind, i, x, y, State.Tolerance); });
        if (removed > 0)
            CurrentMessage = DeleteReady;
    }
}

} // namespace linoria
