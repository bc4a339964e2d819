// Zoom with the mouse wheel about the pixel under the cursor.

#include "Unit1.h"

#include "DeepNavigation.h"
#include "Handler.h"
#include "ImageWidget.h"

#include <QLabel>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace vortexa {

namespace {

// Hands the image's wheel turns to the window, with the pixel under the
// cursor.
class WheelForwarder : public QObject {
public:
    explicit WheelForwarder(TForm1* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int x = int(std::floor(wheel->position().x()));
        const int y = int(std::floor(wheel->position().y()));
        const int delta = wheel->angleDelta().y();
        ui::guarded(form_, [this, delta, x, y] { form_->Image1MouseWheel(delta, x, y); });
        return true;
    }

private:
    TForm1* form_;
};

} // namespace

void TForm1::CreateWheel() {
    Image1->installEventFilter(new WheelForwarder(this));
    // Notches that arrive before the render (a quick turn, or turns queued
    // while a render runs) are drawn together by one render.
    WheelTimer = new QTimer(this);
    WheelTimer->setSingleShot(true);
    WheelTimer->setInterval(0);
    ui::connectGuarded(WheelTimer, &QTimer::timeout, this, &TForm1::ApplyWheelZoom);
}

void TForm1::Image1MouseWheel(int AngleDelta, int X, int Y) {
    // A frame being dragged belongs to the picture as it is.
    if (Selecting)
        return;
    if (X < 0 || Y < 0 || X >= ImageWidth || Y >= ImageHeight)
        return;
    const int notches = WheelTurn.add(AngleDelta);
    if (notches == 0)
        return;
    PendingWheelSteps += notches;
    WheelPoint = QPoint(X, Y);
    WheelTimer->start();
}

// Like the zoom commands, the new view starts from the numeric fields.
void TForm1::ApplyWheelZoom() {
    const int steps = std::exchange(PendingWheelSteps, 0);
    if (steps == 0)
        return;
    const int x = WheelPoint.x();
    const int y = WheelPoint.y();
    if (isPlaneSet(ChosenSet()) && !MoveDeepView([&](const deep::DeepView& v) {
            return deep::deepWheelZoom(v, steps, x, y, ImageWidth, ImageHeight);
        }))
        SetPlaneView(wheelZoomPlane(CurrentPlaneView(), steps, x, y, ImageWidth, ImageHeight));
    if (ChosenSet() == SetKind::Newton)
        SetNewtonView(wheelZoomNewton(CurrentNewtonView(), steps, x, y, ImageWidth, ImageHeight));
    SpeedButton4Click();
    SetStatus((steps > 0 ? Label18 : Label19)->text());
}

} // namespace vortexa
