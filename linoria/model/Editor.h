#pragma once
// The gesture engine of the drawing canvas, free of any window: it owns the
// document and the editor state, draws on the canvas it is given and selects
// the status message by number. The window reads its tool and style buttons
// at every event and passes them in; it keeps the buttons, the panels and
// the message texts itself (StatusText := Messages[CurrentMessage] after each
// call).
//
// Transient figures (rubber lines, rubber figures, a grabbed object) are
// drawn straight onto the canvas in copy mode, black over the white erase of
// their previous position; a pointer movement draws nothing else, so its cost
// does not depend on the size of the drawing. Canvas::takeChanged() tells the
// window what to repaint.
//
// Every completed change of the document (a new object, a move, a delete,
// "New", an opened file) is kept in History for Undo and Redo; the entries a
// drag gesture appends at its press belong to the step of its release.

#include "Canvas.h"
#include "Document.h"
#include "History.h"
#include "Measurement.h"
#include "Picking.h"
#include "Snapping.h"

#include <optional>
#include <string>
#include <vector>

namespace linoria {

enum class Tool { Line, Ellipse, Circle, Perpendicular, Move, Delete };
enum class Style { Drag, TwoPoints, PointCentre };
enum class MouseButton { Left, Right, Middle };

// Pixels between the lines of the grid, unless the user chose otherwise.
constexpr int DefaultGridSpacing = 10;

// The input styles a tool offers; the delete tool offers none. The window
// shows a style button only for these, and a style the tool does not offer
// leaves the message as it was.
struct StyleSet {
    bool Drag = false, TwoPoints = false, PointCentre = false;
    bool Has(Style style) const;
};
StyleSet StylesOf(Tool tool);

// The pointer position as the second status panel shows it: "[120,45]".
std::string PointerText(int x, int y);

class Editor {
public:
    // The canvas size starts as the canvas bitmap's size.
    explicit Editor(core::Canvas& canvas);

    Document Doc;
    UndoHistory History; // the completed changes of Doc
    EditorState State;
    int CurrentMessage = 1; // 1..14, see the message list of the language files
    int CanvasWidth = 0;
    int CanvasHeight = 0;
    // While on, every point a gesture takes (a drag's ends, the clicks of
    // the two-point style, the first click of the point-and-centre style,
    // the move tool's target) is replaced by the nearest key point of the
    // drawing within the tolerance (Snapping.h); clicks that pick an object
    // are left as they are. Off, gestures are exactly as without it.
    bool Snapping = false;
    // While on, the same points are replaced by the nearest crossing of a
    // grid of GridSpacing pixels within the tolerance; a key point within
    // reach wins when Snapping is on too. Off, gestures are unchanged.
    bool Grid = false;
    int GridSpacing = DefaultGridSpacing;

    // The three canvas mouse events with the tool and style selected at the
    // time. Coordinates are canvas pixels and may lie outside the canvas.
    void MouseDown(MouseButton button, int x, int y, Tool tool, Style style);
    void MouseMove(int x, int y, Tool tool, Style style);
    void MouseUp(MouseButton button, int x, int y, Tool tool, Style style);

    // The key point the pointer at (x, y) is replaced by if the current step
    // of the gesture takes it: what the window marks. None while snapping
    // and the grid are off, nothing is within reach, or the step picks an
    // object.
    std::optional<KeyPoint> SnapTarget(int x, int y, Tool tool, Style style);

    // What the status line measures after the last event with the pointer
    // at (x, y): the object being drawn, moved or grabbed, the circle or line
    // a two-click style would make there, else the point a click would take.
    Measurement Measure(int x, int y, Tool tool, Style style);

    // The object the move tool grabs at (x, y) with the current tolerance:
    // the first circle hit, else the first ellipse, else the first line.
    ObjectRef ObjectAt(int x, int y) const;

    // The Properties box's change of an object (Properties.h): one undo step,
    // then a redraw. False, with nothing changed, during a gesture, for an
    // entry not in the document, or for values that leave the object no size.
    bool SetProperties(ObjectRef object, const std::vector<double>& values);

    // A tool button was chosen. When the drag style was not selected, the
    // window selects it first and calls StyleChosen(tool, Style::Drag) before
    // this, so this message wins.
    void ToolChosen(Tool tool);
    // A style button became selected.
    void StyleChosen(Tool tool, Style style);

    // The tolerance spin button; the window shows ToleranceText(State.Tolerance).
    void ToleranceUp() { State.Tolerance = linoria::ToleranceUp(State.Tolerance); }
    void ToleranceDown() { State.Tolerance = linoria::ToleranceDown(State.Tolerance); }

    // Rebuilds the canvas from the document (resize, New, Open).
    void RedrawAll();

    // "Nový" empties the drawing and an opened project replaces it, each as
    // one change that Undo takes back. The caller redraws.
    void NewDocument();
    void OpenDocument(Document opened);

    // The document without the entry a running drag has appended, which
    // has no second point yet: what a save of the moment should hold.
    Document CompletedDocument() const;

    // A drag gesture is running, or a two-click style holds its first point.
    bool GestureInProgress() const { return State.DragActive || !State.AwaitingFirstPoint; }
    // The right button's cancel: the first point of a two-click style is
    // forgotten, the canvas redrawn and an even message steps back to the
    // odd one before it. A drag keeps running.
    void Cancel();
    // The editing keys; each returns false when it did nothing.
    // Ctrl+Z: during a gesture the same cancel; otherwise takes back the
    // newest change and redraws.
    bool Undo();
    // Ctrl+Y and Ctrl+Shift+Z: makes the newest change taken back again and
    // redraws. Nothing happens during a gesture, whose unfinished entry may
    // already stand in the document.
    bool Redo();
    // Esc: cancels a gesture in progress as the right button does.
    bool Escape();

    // Ends a drag gesture that is still running without completing it: its
    // unfinished entry is dropped and the flags are cleared. Tool and style
    // choices do this themselves; the window calls it before it replaces or
    // clears the document while a button may be held.
    void AbandonGesture();

private:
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

    // The current step of the gesture takes the pointer's position as a
    // point (rather than picking an object or doing nothing with it).
    bool TakesPoint(Tool tool, Style style) const;
    // The key point SnapTarget takes while Snapping is on.
    std::optional<KeyPoint> NearestKeyPoint(int x, int y, Tool tool, Style style);
    // (x, y) replaced by SnapTarget's point, if there is one.
    void Snap(int& x, int& y, Tool tool, Style style);
    // The document may have changed: the key points are indexed again when
    // next asked for.
    void ForgetKeyPoints() { keyPointsValid_ = false; }

    // The message that asks for the first point of a tool in a style it
    // offers.
    static int ReadyMessage(Tool tool, Style style);
    // A drag gesture that appended an entry to the table of `appended` runs
    // from its press to its release; an abandoned one drops that entry.
    void DragStarted(ObjectKind appended);
    void DragEnded();
    // Drawn in copy mode: black to draw, white to erase.
    void Segment(core::Colour colour, int x1, int y1, int x2, int y2);
    void Figure(core::Colour colour, int x1, int y1, int x2, int y2);

    // Lines and perpendiculars (EditorLines.cpp).
    void FinishLine();
    void LineDragPress(int x, int y);
    void LineDragMove(int x, int y);
    void LineDragRelease(int x, int y);
    void LineTwoPointsRelease(int x, int y);
    void LinePointCentreRelease(int x, int y);
    void PerpendicularDragPress(int x, int y);
    void PerpendicularDragMove(int x, int y);
    void PerpendicularDragRelease();
    void PerpendicularTwoPointsRelease(int x, int y);

    // Ellipses and circles (EditorEllipses.cpp).
    void EllipseDragPress(int x, int y);
    void EllipseDragMove(int x, int y);
    void EllipseDragRelease(int x, int y);
    void CircleDragPress(int x, int y);
    void CircleDragMove(int x, int y);
    void CircleDragRelease();
    void CircleTwoPointsRelease(int x, int y);

    // Move and delete (EditorMoveDelete.cpp).
    void DrawDisplaced(core::Colour colour);
    void MovePress(int x, int y);
    void MoveMove(int x, int y);
    void MoveRelease();
    void DeletePress(int x, int y);

    core::Canvas& canvas_;
    // The table a running drag gesture appended to, so that an abandoned
    // gesture can drop its entry.
    ObjectKind dragAppended_ = ObjectKind::None;
    // The key points of the document as it was when they were indexed.
    KeyPointIndex keyPoints_;
    bool keyPointsValid_ = false;
    TableCounts keyPointCounts_;
    ObjectRef keyPointsLeftOut_;
    int keyPointsWidth_ = 0, keyPointsHeight_ = 0;
};

} // namespace linoria
