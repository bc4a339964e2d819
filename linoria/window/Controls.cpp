/*
 * Widgets for the main window: two overlays that lie on the canvas and two controls that turn
 * mouse or key input into signals. The overlays are children of the canvas, let mouse events
 * through and filter the canvas's events, the marker to hide when the pointer leaves, the grid to
 * follow the canvas's size. The spin button passes on its arrows' clicks, whether they come from
 * the mouse or the keyboard, and the picture reports a full left click.
 */
#include "Controls.h"

#include "Canvas.h"
#include "Export.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace linoria {

namespace {
constexpr int FocusRim = 1;
// The snap marker: a square 9 x 9 pixels around the key point.
constexpr int SnapMarkerReach = 4;
} // namespace

SnapMarker::SnapMarker(QWidget* canvas) : QWidget(canvas) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(2 * SnapMarkerReach + 1, 2 * SnapMarkerReach + 1);
    hide();
    canvas->installEventFilter(this);
}

void SnapMarker::showAt(int x, int y) {
    move(x - SnapMarkerReach, y - SnapMarkerReach);
    show();
    // Brings the marker above its siblings on the canvas, such as the grid.
    raise();
}

void SnapMarker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Blue, unlike anything the drawing holds, with a white rim inside so it
    // shows on black lines too.
    painter.setPen(QColor(0, 0, 255));
    // An outline drawn with a one-pixel pen covers one pixel more than its size: 8 here fills
    // pixels 0 to 8 of the 9, and 6 below fills 1 to 7.
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.setPen(Qt::white);
    painter.drawRect(1, 1, width() - 3, height() - 3);
}

bool SnapMarker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Leave)
        hide();
    // The base class returns false, so the canvas still gets the event.
    return QWidget::eventFilter(watched, event);
}

// The bitmap is held by reference and read at each repaint, so it must outlive the overlay.
GridOverlay::GridOverlay(QWidget* canvas, const core::Bitmap& picture)
    : QWidget(canvas), picture_(picture) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(canvas->rect());
    hide();
    canvas->installEventFilter(this);
}

void GridOverlay::setSpacing(int spacing) {
    // At least 1, since paintEvent divides by it.
    spacing_ = std::max(spacing, 1);
    update();
}

void GridOverlay::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect().intersected(QRect(0, 0, picture_.width(), picture_.height()));
    if (area.isEmpty())
        return;
    std::vector<QPoint> points;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Whole rows of the grid, else its columns only.
        const int step = y % spacing_ == 0 ? 1 : spacing_;
        // The first grid column at or after the left edge: for 23 and a spacing of 10, (23 + 9) /
        // 10 * 10 = 30.
        const int first =
            step == 1 ? area.left() : (area.left() + spacing_ - 1) / spacing_ * spacing_;
        for (int x = first; x <= area.right(); x += step)
            if (picture_.pixel(x, y) == core::clWhite)
                points.emplace_back(x, y);
    }
    const core::Colour c = GridColour;
    QPainter painter(this);
    painter.setPen(QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)));
    painter.drawPoints(points.data(), int(points.size()));
}

bool GridOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(watched)->rect());
    return QWidget::eventFilter(watched, event);
}

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &SpinButton::upClick);
    connect(down_, &QToolButton::clicked, this, &SpinButton::downClick);
    // Reached with Tab, not by clicking the arrows.
    setFocusPolicy(Qt::TabFocus);
}

void SpinButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A one-pixel rim around the arrows shows the focus.
    const QRect inner = rect().adjusted(FocusRim, FocusRim, -FocusRim, -FocusRim);
    // An odd pixel goes to the lower arrow: a height of 25 leaves 23 inside the rim, split into 11
    // and 12.
    const int upHeight = inner.height() / 2;
    up_->setGeometry(inner.left(), inner.top(), inner.width(), upHeight);
    down_->setGeometry(inner.left(), inner.top() + upHeight, inner.width(),
                       inner.height() - upHeight);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        up_->click();
        break;
    case Qt::Key_Down:
        down_->click();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
}

void SpinButton::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), FocusRim));
    // Half a pixel in, so that the one-pixel pen covers exactly the rim that resizeEvent leaves
    // free.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void SpinButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void SpinButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

ImageControl::ImageControl(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    // Pressing another button meanwhile cancels the left press.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending the mouse to the widget that was pressed, so the release can come from
    // outside it; that is no click.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace linoria
