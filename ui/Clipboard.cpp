/*
 * Turns a core bitmap into a Qt image and offers it on the clipboard as PNG and as image data,
 * with a text and an SVG beside it when they are not empty.
 */
#include "Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

QImage imageOf(const core::Bitmap& picture) {
    // 0x00BBGGRR words lie in memory as R, G, B, 0.
    const QImage view(reinterpret_cast<const uchar*>(picture.data()), picture.width(),
                      picture.height(), picture.width() * int(sizeof(core::Colour)),
                      QImage::Format_RGBX8888);
    // The view only borrows the bitmap's pixels; converting to another format makes a copy that
    // outlives them.
    return view.convertToFormat(QImage::Format_RGB888);
}

void copyToClipboard(const ClipboardPicture& content) {
    auto* data = new QMimeData;
    const QImage image = imageOf(content.picture);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(image);
    if (!content.text.isEmpty())
        data->setText(content.text);
    if (!content.svg.isEmpty())
        data->setData(QStringLiteral("image/svg+xml"), content.svg);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace ui
