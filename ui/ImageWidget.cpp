#include "ImageWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <bit>
#include <cmath>

namespace ui {

// The bitmap's 0x00BBGGRR words lie in memory as R, G, B, 0: the byte order
// of QImage::Format_RGBX8888, so the picture is painted without a copy.
static_assert(std::endian::native == std::endian::little,
              "the bitmap is wrapped as RGBX bytes, which needs a little-endian word");

namespace {

QPoint pixelOf(const QMouseEvent* event) {
    const QPointF p = event->position();
    return QPoint(int(std::floor(p.x())), int(std::floor(p.y())));
}

} // namespace

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    // Movements without a pressed button are reported too.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(0, 0);
}

void ImageWidget::setPictureSize(int width, int height) {
    picture_.setSize(width, height);
    canvas_.takeChanged();
    setFixedSize(width, height);
    update();
}

void ImageWidget::refresh() {
    const core::Rect r = canvas_.takeChanged();
    if (!r.empty())
        update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
}

void ImageWidget::refreshAll() {
    canvas_.takeChanged();
    update();
}

void ImageWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect pictureRect(0, 0, picture_.width(), picture_.height());
    const QRect area = event->rect() & pictureRect;
    if (!area.isEmpty()) {
        const QImage image(reinterpret_cast<const uchar*>(picture_.data()), picture_.width(),
                           picture_.height(), picture_.width() * int(sizeof(core::Colour)),
                           QImage::Format_RGBX8888);
        painter.drawImage(area, image, area);
    }
    // Only while a resize is still on its way can the widget outgrow its picture.
    const QRegion rest = QRegion(event->rect()) - QRegion(pictureRect);
    for (const QRect& r : rest)
        painter.fillRect(r, palette().window());
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = pixelOf(event);
    emit mouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void ImageWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = pixelOf(event);
    emit mouseMove(event->modifiers(), p.x(), p.y());
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = pixelOf(event);
    emit mouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

} // namespace ui
