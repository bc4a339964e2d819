// "Uložit"'s context menu beyond saving: the drawing copied to the clipboard
// and printed as vectors, with the same routine as the SVG and PDF exports.
#include "Unit1.h"

#include "Export.h"

#include "Clipboard.h"
#include "Dialogs.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace linoria {

namespace {

// The PDF export's scale: one canvas pixel is one point.
constexpr double PointsPerInch = 72.0;

} // namespace

void TForm1::CopyPicture() {
    const std::string svg = ExportBytes(SaveFormat::Svg, Image3->picture(), Editor.Doc);
    ui::copyToClipboard({Image3->picture(), {}, QByteArray(svg.data(), qsizetype(svg.size()))});
}

void TForm1::PaintPages(QPrinter& printer, bool TrueSize) const {
    const core::Bitmap& picture = Image3->picture();
    const int width = picture.width();
    const int height = picture.height();
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = TrueSize ? printer.resolution() / PointsPerInch
                                  : std::min(page.width() / width, page.height() / height);
    QPainter painter(&printer);
    painter.translate((page.width() - width * scale) / 2, (page.height() - height * scale) / 2);
    painter.scale(scale, scale);
    PaintDrawing(painter, Editor.Doc, width, height);
}

void TForm1::PrintDrawing(bool TrueSize) {
    EndDrag();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    if (!ui::askPrint(this, printer))
        return;
    PaintPages(printer, TrueSize);
}

void TForm1::PreviewDrawing() {
    EndDrag();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    ui::showPrintPreview(this, printer, [this](QPrinter& pages) { PaintPages(pages, false); });
}

} // namespace linoria
