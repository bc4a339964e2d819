// Zoom and rubber-band selection over the image.

#include "Unit1.h"

#include "DeepNavigation.h"
#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Navigation.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace vortexa {

void TForm1::Zoom1Click() {
    const Frame frame = zoomInFrame(ImageWidth, ImageHeight);
    if (isPlaneSet(ChosenSet())) {
        if (!MoveDeepView([&](const deep::DeepView& v) {
                return deep::deepSelect(v, frame, ImageWidth, ImageHeight);
            }))
            SetPlaneView(selectPlane(CurrentPlaneView(), frame, ImageWidth, ImageHeight));
        if (Pocitat1->isChecked())
            SpeedButton4Click();
        SetStatus(Label18->text());
    }
    if (ChosenSet() == SetKind::Newton) {
        SetNewtonView(selectNewton(CurrentNewtonView(), frame, ImageWidth));
        if (Pocitat1->isChecked())
            SpeedButton4Click();
        SetStatus(Label18->text());
    }
}

void TForm1::Zoom2Click() {
    if (isPlaneSet(ChosenSet())) {
        if (!MoveDeepView([](const deep::DeepView& v) { return deep::deepZoomOut(v); }))
            SetPlaneView(zoomOutPlane(CurrentPlaneView(), AspectRatio.value()));
        if (Pocitat1->isChecked())
            SpeedButton4Click();
        SetStatus(Label19->text());
    }
    if (ChosenSet() == SetKind::Newton) {
        const Frame frame = zoomOutFrame(ImageWidth, ImageHeight);
        SetNewtonView(selectNewton(CurrentNewtonView(), frame, ImageWidth));
        if (Pocitat1->isChecked())
            SpeedButton4Click();
        SetStatus(Label19->text());
    }
}

void TForm1::Image1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    if (Button != Qt::LeftButton)
        return;
    Selecting = true;
    SelectionStart = QPoint(X, Y);
    SelectionEnd = QPoint(X, Y);
}

void TForm1::Image1MouseMove(Qt::KeyboardModifiers, int X, int Y) {
    Label12->setRed(false);
    if (!Selecting)
        return;
    const Corner corner = dragCorner({SelectionStart.x(), SelectionStart.y()}, {X, Y},
                                     AspectRatio.value(), Image1->width(), Image1->height());
    DrawSelectionFrame(SelectionStart, SelectionEnd, true);
    SelectionEnd = QPoint(corner.x, corner.y);
    DrawSelectionFrame(SelectionStart, SelectionEnd, true);
}

void TForm1::Image1MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (!Selecting)
        return;
    DrawSelectionFrame(SelectionStart, SelectionEnd, false);
    Selecting = false;
    const Frame frame{SelectionStart.x(), SelectionStart.y(), SelectionEnd.x(), SelectionEnd.y()};
    if (!frameApplies(frame))
        return; // the frame stays on the picture until the next render
    if (isPlaneSet(ChosenSet()) && !MoveDeepView([&](const deep::DeepView& v) {
            return deep::deepSelect(v, frame, ImageWidth, ImageHeight);
        }))
        SetPlaneView(selectPlane(CurrentPlaneView(), frame, ImageWidth, ImageHeight));
    if (ChosenSet() == SetKind::Newton)
        SetNewtonView(selectNewton(CurrentNewtonView(), frame, ImageWidth));
    SpeedButton4Click();
    SetStatus(Label18->text());
}

// A red dotted frame without fill on the shown picture. Inverting (not-XOR)
// frames vanish when drawn twice, so the frame moves without a re-render; the
// final frame is painted plain red.
void TForm1::DrawSelectionFrame(QPoint First, QPoint Second, bool Inverting) {
    // A frame whose corners coincide (a press not yet dragged) is empty: a
    // click leaves no dot on the picture.
    if (First == Second)
        return;
    core::Canvas& canvas = Image1->canvas();
    canvas.penColour = core::clRed;
    canvas.penStyle = core::PenStyle::Dot;
    canvas.penMode = Inverting ? core::PenMode::NotXor : core::PenMode::Copy;
    canvas.brushStyle = core::BrushStyle::Clear;
    canvas.rectangle(First.x(), First.y(), Second.x(), Second.y());
    Image1->refresh();
}

} // namespace vortexa
