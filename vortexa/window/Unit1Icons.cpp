/*
 * Paints the tool bar pictures and the program icon in memory. speedButtonIcon gives draw an
 * antialiased painter on a transparent pixmap, and draw picks the shapes by enum value, with one
 * floppy and one magnifier routine serving two icons each. The painter keeps its pen and brush
 * between shapes, so a shape that needs other colours sets them first. vortexaIcon works
 * differently: it renders a Mandelbrot picture for each size and copies it pixel by pixel into a
 * QImage.
 */
#include "Unit1Icons.h"

#include "Render.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vortexa {

namespace {

constexpr int IconSize = 20;

QPen outline(const QColor& colour, qreal width = 1.2) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawMagnifier(QPainter& p, bool plus) {
    p.setPen(outline(QColor(40, 40, 40), 1.6));
    p.setBrush(QColor(210, 230, 255));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setPen(outline(QColor(90, 60, 30), 3));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(outline(QColor(20, 20, 20), 1.6));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    if (plus)
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
}

void drawFloppy(QPainter& p) {
    p.setPen(outline(QColor(20, 30, 80)));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(2.5, 2.5, 15, 15));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(5.5, 11.5, 9, 6));
}

void draw(QPainter& p, SpeedIcon which) {
    switch (which) {
    case SpeedIcon::Open: {
        p.setPen(outline(QColor(120, 90, 20)));
        p.setBrush(QColor(250, 210, 90));
        // The back of the folder goes first, because the lighter front flap is painted over its
        // lower part.
        QPainterPath back;
        back.moveTo(2.5, 16.5);
        back.lineTo(2.5, 4.5);
        back.lineTo(7.5, 4.5);
        back.lineTo(9.5, 6.5);
        back.lineTo(15.5, 6.5);
        back.lineTo(15.5, 16.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(255, 230, 140));
        QPainterPath front;
        front.moveTo(2.5, 16.5);
        front.lineTo(5.5, 9.5);
        front.lineTo(18.5, 9.5);
        front.lineTo(15.5, 16.5);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case SpeedIcon::Save:
        drawFloppy(p);
        break;
    case SpeedIcon::SaveBitmap:
        drawFloppy(p);
        // drawFloppy leaves its outline pen set, so it is switched off here to keep the dot
        // borderless.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 32, 240));
        p.drawEllipse(QRectF(11, 11, 8, 8));
        break;
    case SpeedIcon::Compute: {
        p.setPen(outline(QColor(20, 90, 20)));
        p.setBrush(QColor(60, 190, 60));
        QPolygonF play;
        play << QPointF(5, 3) << QPointF(17, 10) << QPointF(5, 17);
        p.drawPolygon(play);
        break;
    }
    case SpeedIcon::Reset: {
        p.setPen(outline(QColor(30, 60, 140), 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at 100 and spans 290, ending at 390, which is 30 degrees, so the gap lies
        // between 30 and 100 at the upper right, where the arrowhead points.
        p.drawArc(QRectF(3.5, 3.5, 13, 13), 100 * 16, 290 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 140));
        QPolygonF head;
        head << QPointF(7.5, 0.5) << QPointF(12.5, 3.8) << QPointF(7.5, 7);
        p.drawPolygon(head);
        break;
    }
    case SpeedIcon::ZoomIn:
        drawMagnifier(p, true);
        break;
    case SpeedIcon::ZoomOut:
        drawMagnifier(p, false);
        break;
    case SpeedIcon::About: {
        p.setPen(outline(QColor(20, 40, 120)));
        p.setBrush(QColor(70, 110, 210));
        p.drawEllipse(QRectF(2.5, 2.5, 15, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(9, 5, 2.2, 2.2));
        p.drawRect(QRectF(9, 8.5, 2.2, 6.5));
        break;
    }
    case SpeedIcon::Exit:
        p.setPen(outline(QColor(120, 20, 20)));
        p.setBrush(QColor(160, 110, 70));
        p.drawRect(QRectF(4.5, 2.5, 10, 15));
        p.setPen(outline(QColor(200, 30, 30), 2.2));
        p.drawLine(QPointF(8, 7), QPointF(17, 16));
        p.drawLine(QPointF(17, 7), QPointF(8, 16));
        break;
    }
}

} // namespace

QIcon speedButtonIcon(SpeedIcon which) {
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, which);
    // Painting ends before the icon takes the pixmap; the painter's destructor would run only
    // after the return value was built.
    p.end();
    return QIcon(pixmap);
}

QIcon vortexaIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        core::Bitmap bitmap(size, size);
        const PlaneView view{-2.1, -1.3, 0.7, 1.3};
        renderMandelbrot(view, 40, bitmap, {});
        QImage image(size, size, QImage::Format_RGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const core::Colour c = bitmap.pixel(x, y);
                // The renderer's colour holds red in its lowest byte, while qRgb takes red first,
                // so the bytes are picked apart: 0xF020FF gives red 255, green 32 and blue 240.
                image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace vortexa
