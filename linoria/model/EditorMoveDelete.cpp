// The move tool grabs one object and translates it; the delete tool removes
// every object under the pointer.
#include "Editor.h"

#include <cstdint>
#include <utility>

namespace linoria {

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

ObjectRef Editor::ObjectAt(int x, int y) const {
    // The first hit of each table; a later table's hit replaces an earlier
    // one, so circles win over ellipses and ellipses over lines.
    ObjectRef found;
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::Ellipse, ObjectKind::Circle}) {
        for (int i = 1; i <= Doc.Count(kind); ++i) {
            if (HitTest(Doc, kind, i, x, y, State.Tolerance)) {
                found = {kind, i};
                break;
            }
        }
    }
    return found;
}

void Editor::MovePress(int x, int y) {
    const ObjectRef hit = ObjectAt(x, y);
    if (hit.Kind == ObjectKind::None)
        return;
    State.AnchorX = x;
    State.AnchorY = y;
    State.OffsetX = 0;
    State.OffsetY = 0;
    State.PickedIndex = hit.Index;
    State.DragActive = true;
    State.MoveActive = true;
    State.PickedKind = hit.Kind;
    CurrentMessage = MoveGrabbed;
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
    // A move by nothing (or one that recomputes the same coefficients)
    // changes nothing and is not kept.
    DocumentEdit edit;
    edit.AddLeaving(Doc, State.PickedKind, State.PickedIndex);
    Doc.Translate(State.PickedKind, State.PickedIndex, State.OffsetX, State.OffsetY);
    edit.AddEntering(Doc, State.PickedKind, State.PickedIndex);
    History.Record(std::move(edit));
    State.DragActive = false;
    State.MoveActive = false;
    CurrentMessage = MoveReady;
}

void Editor::DeletePress(int x, int y) {
    DocumentEdit edit;
    for (ObjectKind kind : {ObjectKind::Line, ObjectKind::Ellipse, ObjectKind::Circle}) {
        // Every test runs on the table as it was, so each hit is kept with
        // its number before the removal.
        const int removed = Doc.RemoveMatching(kind, [&](int i) {
            const bool hit = HitTest(Doc, kind, i, x, y, State.Tolerance);
            if (hit)
                edit.AddLeaving(Doc, kind, i);
            return hit;
        });
        if (removed > 0)
            CurrentMessage = DeleteReady;
    }
    History.Record(std::move(edit));
}

} // namespace linoria
