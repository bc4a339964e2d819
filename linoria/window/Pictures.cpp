/*
 * Paints two flags and a program icon in code, so no image file has to be found or loaded. Each
 * painting function starts from a transparent pixmap and draws on it with its own painter, later
 * shapes covering earlier ones. Nothing is cached, so each call paints anew. A QPixmap needs the
 * QGuiApplication to exist, so call these only after it has been made.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace linoria {

namespace {

constexpr int FlagWidth = 30;
constexpr int FlagHeight = 20;
constexpr int IconSize = 32;

// A new QPixmap holds undefined pixels, so it must be filled before anything is painted on part of
// it.
QPixmap blankPixmap(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap czechFlag() {
    QPixmap pixmap = blankPixmap(FlagWidth, FlagHeight);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, FlagWidth, FlagHeight / 2, Qt::white);
    // The lower band starts at y = 20 / 2 = 10, where the upper one ends.
    painter.fillRect(0, FlagHeight / 2, FlagWidth, FlagHeight / 2, QColor(0xD7, 0x14, 0x1A));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x11, 0x45, 0x7E));
    // The wedge reaches half the flag's length.
    painter.drawPolygon(QPolygonF{{0, 0}, {FlagWidth / 2.0, FlagHeight / 2.0}, {0, FlagHeight}});
    return pixmap;
}

QPixmap unitedKingdomFlag() {
    QPixmap pixmap = blankPixmap(FlagWidth, FlagHeight);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in the flag's own 60 x 30 units, squeezed to the picture's size.
    painter.scale(FlagWidth / 60.0, FlagHeight / 30.0);
    const QColor blue(0x01, 0x21, 0x69);
    const QColor red(0xC8, 0x10, 0x2E);
    painter.fillRect(QRectF(0, 0, 60, 30), blue);

    painter.setClipRect(QRectF(0, 0, 60, 30));
    painter.setPen(QPen(Qt::white, 6));
    painter.drawLine(QPointF(0, 0), QPointF(60, 30));
    painter.drawLine(QPointF(60, 0), QPointF(0, 30));
    // The red saltire is offset anticlockwise in each arm.
    painter.setPen(QPen(red, 2));
    // Each red arm lies one unit beside its white diagonal: on y = x / 2 it runs at + 1 up to the
    // centre, (30, 16), and at - 1 after it, from (30, 14).
    painter.drawLine(QPointF(0, 1), QPointF(30, 16));
    painter.drawLine(QPointF(30, 14), QPointF(60, 29));
    painter.drawLine(QPointF(60, 1), QPointF(30, 16));
    painter.drawLine(QPointF(30, 14), QPointF(0, 29));

    painter.setPen(Qt::NoPen);
    // The cross comes after the diagonals because it must cover them. White from 25 to 35 under
    // red from 27 to 33 leaves an edge of 2 units on each side.
    painter.fillRect(QRectF(25, 0, 10, 30), Qt::white);
    painter.fillRect(QRectF(0, 10, 60, 10), Qt::white);
    painter.fillRect(QRectF(27, 0, 6, 30), red);
    painter.fillRect(QRectF(0, 12, 60, 6), red);
    return pixmap;
}

QPixmap programIconPixmap() {
    QPixmap pixmap = blankPixmap(IconSize, IconSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A sheet with an ellipse and a line whose ends carry red markers.
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    // An outline centred on 1.5 with a pen of 1 fills the pixels from 1 to 2, so its straight
    // edges stay sharp.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x20, 0x50, 0xA0), 1.6));
    painter.drawEllipse(QRectF(6, 9, 20, 14));
    painter.setPen(QPen(Qt::black, 1.6));
    painter.drawLine(QPointF(7, 25), QPointF(25, 7));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0xE0, 0, 0), 1));
    for (const QPoint end : {QPoint(7, 25), QPoint(25, 7)}) {
        painter.drawLine(end.x() - 3, end.y(), end.x() + 3, end.y());
        painter.drawLine(end.x(), end.y() - 3, end.x(), end.y() + 3);
    }
    return pixmap;
}

QIcon programIcon() {
    return QIcon(programIconPixmap());
}

} // namespace linoria
