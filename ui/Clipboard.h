#pragma once
// A picture put on the clipboard in the forms other programs paste: PNG
// ("image/png") and Qt's image (which the platform offers as its own
// picture types), and beside it what the program adds (a text, an SVG).

#include "Canvas.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ui {

// A copy of a core bitmap as an RGB image.
QImage imageOf(const core::Bitmap& picture);

struct ClipboardPicture {
    core::Bitmap picture;
    QString text;   // "text/plain"; empty: none
    QByteArray svg; // "image/svg+xml"; empty: none
};

void copyToClipboard(const ClipboardPicture& content);

} // namespace ui
