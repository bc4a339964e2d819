// The gesture core: the canvas event cycle that dispatches the three mouse
// events to the gestures of the selected tool and style, the tool and style
// choices with their messages, and the two
// drawing steps every gesture uses.
#include "Editor.h"

#include "Drawing.h"
#include "Properties.h"
#include "Rounding.h"

#include <cmath>
#include <utility>

namespace linoria {

bool StyleSet::Has(Style style) const {
    switch (style) {
    case Style::Drag:
        return Drag;
    case Style::TwoPoints:
        return TwoPoints;
    case Style::PointCentre:
        return PointCentre;
    }
    return false;
}

// A style missing here keeps StyleChosen from changing the message for that tool.
StyleSet StylesOf(Tool tool) {
    switch (tool) {
    case Tool::Line:
        return {true, true, true};
    case Tool::Circle:
    case Tool::Perpendicular:
        return {true, true, false};
    case Tool::Ellipse:
    case Tool::Move:
        return {true, false, false};
    case Tool::Delete:
        break;
    }
    return {};
}

std::string PointerText(int x, int y) {
    return "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

// The size is taken from the bitmap once. Later changes to these two members are noticed by
// NearestKeyPoint, which compares them with the size its points were built for.
Editor::Editor(core::Canvas& canvas)
    : CanvasWidth(canvas.bitmap().width()), CanvasHeight(canvas.bitmap().height()),
      canvas_(canvas) {}

// The entry a running drag has appended is left out of the picture, as its second point is not set
// yet.
void Editor::RedrawAll() {
    ForgetKeyPoints();
    const ObjectKind unfinished = State.DragActive ? dragAppended_ : ObjectKind::None;
    linoria::RedrawAll(canvas_, Doc, CanvasWidth, CanvasHeight, unfinished);
}

// Works on a copy, so the drag can go on in Doc while the copy holds finished objects only.
Document Editor::CompletedDocument() const {
    Document completed = Doc;
    if (State.DragActive && dragAppended_ != ObjectKind::None) {
        const int newest = completed.Count(dragAppended_);
        completed.RemoveMatching(dragAppended_, [newest](int i) { return i == newest; });
    }
    return completed;
}

// The kind stored here together with that table's count identifies the drag's entry. This holds
// only while that entry stays the newest in its table.
void Editor::DragStarted(ObjectKind appended) {
    State.DragActive = true;
    dragAppended_ = appended;
}

void Editor::DragEnded() {
    State.DragActive = false;
    dragAppended_ = ObjectKind::None;
}

// The unfinished entry must go before DragEnded, which forgets the table it was in.
// AwaitingFirstPoint is not touched; callers that want a fresh first click set it themselves.
void Editor::AbandonGesture() {
    ForgetKeyPoints();
    if (State.DragActive && dragAppended_ != ObjectKind::None) {
        const int newest = Doc.Count(dragAppended_);
        Doc.RemoveMatching(dragAppended_, [newest](int i) { return i == newest; });
    }
    DragEnded();
    State.MoveActive = false;
    State.PerpendicularActive = false;
}

void Editor::MouseDown(MouseButton button, int x, int y, Tool tool, Style style) {
    canvas_.penMode = core::PenMode::Copy;
    if (button != MouseButton::Left)
        return;
    // A drag still running here lost its release (the pointer left the
    // window while the button was held): its entry has no second point.
    if (State.DragActive)
        AbandonGesture();
    // Delete works from the raw pointer position in whatever style is passed, so it is handled
    // before Snap and the style test.
    if (tool == Tool::Delete) {
        DeletePress(x, y);
        ForgetKeyPoints();
        return;
    }
    // This comes after a lost drag is abandoned, because the choice of snap target depends on
    // DragActive and on the drag's entry.
    Snap(x, y, tool, style);
    // The two click styles do their work in MouseUp; their press has no effect beyond the pen
    // mode.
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
    Snap(x, y, tool, style);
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
        // DragActive alone is not enough for this tool or for Move: each also needs its own flag
        // before there is anything to drag.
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
    // Cancel does not clear DragActive, so a left drag that is under way continues after a right
    // release.
    if (button == MouseButton::Right)
        Cancel();
    if (button == MouseButton::Left) {
        Snap(x, y, tool, style);
        // A release completes at most the objects it appends, and a drag's
        // own entry, appended at its press, counts as appended here.
        TableCounts before = CountsOf(Doc);
        // If a line drag raised the count from 6 to 7 at its press, before.Lines is set back to 6.
        // A completed line is then seen as new, while one removed again in the release leaves 6
        // and nothing to record.
        if (State.DragActive && dragAppended_ == ObjectKind::Line)
            --before.Lines;
        else if (State.DragActive && dragAppended_ == ObjectKind::Ellipse)
            --before.Ellipses;
        else if (State.DragActive && dragAppended_ == ObjectKind::Circle)
            --before.Circles;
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
        // While a drag is still active its entry is unfinished and must not reach the history.
        if (!State.DragActive)
            History.Record(AppendedSince(Doc, before));
        // A release can change positions without changing any count, which the check in
        // NearestKeyPoint would not notice.
        ForgetKeyPoints();
    }
    // Runs for either button, and clears away the rubber figures that a drag drew straight onto
    // the canvas.
    if (style == Style::Drag || tool == Tool::Delete)
        RedrawAll();
}

// An even message number steps back to the odd one before it: 4 becomes 3, while 3 stays. The drag
// flags and the drag's entry are left alone.
void Editor::Cancel() {
    State.AwaitingFirstPoint = true;
    RedrawAll();
    if (CurrentMessage % 2 == 0)
        --CurrentMessage;
}

// During a gesture the request is spent on cancelling it, and the history is not touched. False
// means there was nothing to undo.
bool Editor::Undo() {
    if (GestureInProgress()) {
        Cancel();
        return true;
    }
    if (!History.Undo(Doc))
        return false;
    RedrawAll();
    return true;
}

// The gesture test comes first, so History.Redo cannot change Doc under a running gesture.
bool Editor::Redo() {
    if (GestureInProgress() || !History.Redo(Doc))
        return false;
    RedrawAll();
    return true;
}

// False tells the caller that no gesture was running and nothing was redrawn.
bool Editor::Escape() {
    if (!GestureInProgress())
        return false;
    Cancel();
    return true;
}

// The edit has to be filled before Doc.Clear, while the counts still cover the entries. Every
// counted entry is taken, including one that a drag has not finished, so a gesture should be ended
// beforehand. Nothing is redrawn here.
void Editor::NewDocument() {
    DocumentEdit edit;
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::Ellipse, ObjectKind::Circle})
        for (int i = 1; i <= Doc.Count(kind); ++i)
            edit.AddLeaving(Doc, kind, i);
    Doc.Clear();
    History.Record(std::move(edit));
    ForgetKeyPoints();
}

void Editor::OpenDocument(Document opened) {
    // Both drawings are needed to work out the edit, so this comes before opened is moved into
    // Doc. As in NewDocument, redrawing is left to the caller.
    DocumentEdit edit = Replacement(Doc, opened);
    Doc = std::move(opened);
    History.Record(std::move(edit));
    ForgetKeyPoints();
}

void Editor::ToolChosen(Tool tool) {
    AbandonGesture();
    // Every tool but delete starts in the drag style.
    CurrentMessage = ReadyMessage(tool, Style::Drag);
    if (tool != Tool::Delete)
        State.AwaitingFirstPoint = true;
    RedrawAll();
}

// The gesture is dropped and the next click is a first point even when the tool lacks the style;
// only the message then stays as it was.
void Editor::StyleChosen(Tool tool, Style style) {
    AbandonGesture();
    State.AwaitingFirstPoint = true;
    if (StylesOf(tool).Has(style))
        CurrentMessage = ReadyMessage(tool, style);
    RedrawAll();
}

int Editor::ReadyMessage(Tool tool, Style style) {
    switch (tool) {
    case Tool::Line:
        return style == Style::PointCentre ? PointReady : LineReady;
    case Tool::Ellipse:
        return FigureReady;
    case Tool::Circle:
        return style == Style::TwoPoints ? CircleCentreReady : FigureReady;
    case Tool::Perpendicular:
        return style == Style::TwoPoints ? PointReady : PerpendicularReady;
    case Tool::Move:
        return MoveReady;
    case Tool::Delete:
        break;
    }
    return DeleteReady;
}

// Tells whether the pointer position itself becomes a point of the drawing, and so whether
// snapping may shift it. Where a press or click picks an object instead, as with Move or the start
// of a perpendicular drag, the answer is false and the raw position is used.
bool Editor::TakesPoint(Tool tool, Style style) const {
    if (State.DragActive) {
        switch (tool) {
        case Tool::Line:
        case Tool::Ellipse:
        case Tool::Circle:
            return style == Style::Drag;
        case Tool::Perpendicular:
            return style == Style::Drag && State.PerpendicularActive;
        case Tool::Move:
            return style == Style::Drag && State.MoveActive;
        case Tool::Delete:
            break;
        }
        return false;
    }
    switch (style) {
    case Style::Drag:
        return tool == Tool::Line || tool == Tool::Ellipse || tool == Tool::Circle;
    case Style::TwoPoints:
        // The perpendicular's second click picks its base line.
        return tool == Tool::Line || tool == Tool::Circle ||
               (tool == Tool::Perpendicular && State.AwaitingFirstPoint);
    case Style::PointCentre:
        // The second click picks the object whose centre ends the line.
        return tool == Tool::Line && State.AwaitingFirstPoint;
    }
    return false;
}

// Key points go before the grid: one that is found wins even if a grid crossing lies closer. The
// grid is tried only when no key point is found or Snapping is off.
std::optional<KeyPoint> Editor::SnapTarget(int x, int y, Tool tool, Style style) {
    if ((!Snapping && !Grid) || !TakesPoint(tool, style))
        return std::nullopt;
    if (Snapping) {
        if (auto key = NearestKeyPoint(x, y, tool, style))
            return key;
    }
    if (Grid)
        return NearestGridCrossing(x, y, GridSpacing, State.Tolerance);
    return std::nullopt;
}

std::optional<KeyPoint> Editor::NearestKeyPoint(int x, int y, Tool tool, Style style) {
    // The object a gesture is making or moving gives no key points to itself.
    ObjectRef leftOut;
    // A moved object is named by the picked kind and index, a drawn one by the newest entry of its
    // table.
    if (State.MoveActive)
        leftOut = {State.PickedKind, State.PickedIndex};
    else if (State.DragActive && dragAppended_ != ObjectKind::None)
        leftOut = {dragAppended_, Doc.Count(dragAppended_)};
    const TableCounts counts = CountsOf(Doc);
    // The built points are kept between mouse events and rebuilt when a count, the left-out object
    // or the canvas size differs. An edit that changes none of these, such as new corners for an
    // existing object, must call ForgetKeyPoints or old points would still attract the pointer.
    if (!keyPointsValid_ || counts.Lines != keyPointCounts_.Lines ||
        counts.Ellipses != keyPointCounts_.Ellipses || counts.Circles != keyPointCounts_.Circles ||
        !(leftOut == keyPointsLeftOut_) || keyPointsWidth_ != CanvasWidth ||
        keyPointsHeight_ != CanvasHeight) {
        keyPoints_.Build(Doc, CanvasWidth, CanvasHeight, leftOut);
        keyPointsValid_ = true;
        keyPointCounts_ = counts;
        keyPointsLeftOut_ = leftOut;
        keyPointsWidth_ = CanvasWidth;
        keyPointsHeight_ = CanvasHeight;
    }
    // A line being drawn from a first point also meets other lines square.
    std::optional<PixelPoint> from;
    // During a drag the first point is in the newest line entry; between two clicks there is no
    // entry yet, so it comes from the anchor.
    if (tool == Tool::Line && State.DragActive && dragAppended_ == ObjectKind::Line) {
        const LineRecord& l = Doc.Lines[Doc.LineCount];
        from = PixelPoint{l.X1, l.Y1};
    } else if (tool == Tool::Line && style == Style::TwoPoints && !State.AwaitingFirstPoint) {
        from = PixelPoint{State.AnchorX, State.AnchorY};
    }
    return keyPoints_.Nearest(x, y, State.Tolerance, from);
}

// Overwrites x and y only when a target is found; otherwise the caller goes on with the raw
// position.
void Editor::Snap(int& x, int& y, Tool tool, Style style) {
    if (!Snapping && !Grid)
        return;
    if (const auto target = SnapTarget(x, y, tool, style)) {
        x = target->X;
        y = target->Y;
    }
}

// Describes what the current gesture would produce, trying a move, then a drag, then the second of
// two clicks, and last the bare pointer. It changes neither the drawing nor the gesture state,
// though the key points may be rebuilt on the way.
Measurement Editor::Measure(int x, int y, Tool tool, Style style) {
    Measurement m;
    auto set = [&m](MeasureKind kind, double x1, double y1, double x2, double y2) {
        m.Kind = kind;
        m.X1 = x1;
        m.Y1 = y1;
        m.X2 = x2;
        m.Y2 = y2;
    };
    // A move is tested before the general drag because DragActive is set during a move as well.
    // The table keeps the old corners until then, so the offset is added to them here.
    if (State.MoveActive) {
        const int dx = State.OffsetX, dy = State.OffsetY, i = State.PickedIndex;
        switch (State.PickedKind) {
        case ObjectKind::Line: {
            const LineRecord& l = Doc.Lines[i];
            set(MeasureKind::Line, l.X1 + dx, l.Y1 + dy, l.X2 + dx, l.Y2 + dy);
            return m;
        }
        case ObjectKind::Ellipse: {
            const EllipseRecord& e = Doc.Ellipses[i];
            set(MeasureKind::Ellipse, e.X1 + dx, e.Y1 + dy, e.X2 + dx, e.Y2 + dy);
            return m;
        }
        case ObjectKind::Circle: {
            const CircleRecord& c = Doc.Circles[i];
            set(MeasureKind::Circle, c.X1 + dx, c.Y1 + dy, c.X2 + dx, c.Y2 + dy);
            return m;
        }
        case ObjectKind::None:
            break;
        }
    }
    if (State.DragActive) {
        // The entry has only its first point so far; for a line or an ellipse the other end is the
        // anchor.
        switch (dragAppended_) {
        case ObjectKind::Line: {
            const LineRecord& l = Doc.Lines[Doc.LineCount];
            set(State.PerpendicularActive ? MeasureKind::Perpendicular : MeasureKind::Line, l.X1,
                l.Y1, State.AnchorX, State.AnchorY);
            return m;
        }
        case ObjectKind::Ellipse: {
            const EllipseRecord& e = Doc.Ellipses[Doc.EllipseCount];
            set(MeasureKind::Ellipse, e.X1, e.Y1, State.AnchorX, State.AnchorY);
            return m;
        }
        case ObjectKind::Circle: {
            // A circle keeps its free corner as an offset from the first one. The sum is made in
            // double, so it cannot overflow an int.
            const CircleRecord& c = Doc.Circles[Doc.CircleCount];
            set(MeasureKind::Circle, c.X1, c.Y1, double(c.X1) + State.OffsetX,
                double(c.Y1) + State.OffsetY);
            return m;
        }
        case ObjectKind::None:
            break;
        }
    }
    // The point the next click would take.
    if (const auto target = SnapTarget(x, y, tool, style)) {
        x = target->X;
        y = target->Y;
    }
    if (!State.AwaitingFirstPoint && style == Style::TwoPoints && tool == Tool::Line) {
        set(MeasureKind::Line, State.AnchorX, State.AnchorY, x, y);
        return m;
    }
    // With the anchor at (10,10) and the pointer at (13,14) the radius is 5, which gives the
    // corners (5,5) and (15,15).
    if (!State.AwaitingFirstPoint && style == Style::TwoPoints && tool == Tool::Circle) {
        // The radius the second click gives, rounded as the gesture rounds it.
        const double r =
            core::roundHalfEven(std::hypot(double(x) - State.AnchorX, double(y) - State.AnchorY));
        set(MeasureKind::Circle, State.AnchorX - r, State.AnchorY - r, State.AnchorX + r,
            State.AnchorY + r);
        return m;
    }
    set(MeasureKind::Pointer, x, y, x, y);
    return m;
}

bool Editor::SetProperties(ObjectRef object, const std::vector<double>& values) {
    // Count is 0 for ObjectKind::None, so an empty reference is refused here whatever its index.
    if (GestureInProgress() || object.Index < 1 || object.Index > Doc.Count(object.Kind))
        return false;
    DocumentEdit edit;
    // The old values must be taken before PlaceObject overwrites them and the new ones after it.
    // If PlaceObject refuses, the half-filled edit is dropped and the history stays unchanged.
    edit.AddLeaving(Doc, object.Kind, object.Index);
    if (!PlaceObject(Doc, object, values))
        return false;
    edit.AddEntering(Doc, object.Kind, object.Index);
    History.Record(std::move(edit));
    RedrawAll();
    return true;
}

// Draws in whatever pen mode is set; MouseDown and MouseMove choose copy mode before they call a
// gesture. The end pixel (x2, y2) is not painted.
void Editor::Segment(core::Colour colour, int x1, int y1, int x2, int y2) {
    canvas_.penColour = colour;
    canvas_.moveTo(x1, y1);
    canvas_.lineTo(x2, y2);
}

// The pen and brush colours stay changed afterwards, so later drawing has to set its own.
void Editor::Figure(core::Colour colour, int x1, int y1, int x2, int y2) {
    canvas_.penColour = colour;
    canvas_.brushColour = core::clWhite;
    canvas_.ellipse(x1, y1, x2, y2);
}

} // namespace linoria
