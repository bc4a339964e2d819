/*
 * Colours its text through the palette and turns a left-button release inside the label into
 * clicked().
 */
#include "LinkLabel.h"

#include <QMouseEvent>

namespace ui {

namespace {
const QColor LinkBlue(0, 0, 255);
const QColor LinkRed(255, 0, 0);
} // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, LinkBlue);
    setPalette(p);
}

void LinkLabel::setRed(bool red) {
    // An unchanged state returns early, so repeated calls while the mouse moves do not set the
    // palette again.
    if (red == red_)
        return;
    red_ = red;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, red ? LinkRed : LinkBlue);
    setPalette(p);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the label, after dragging off it, emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace ui
