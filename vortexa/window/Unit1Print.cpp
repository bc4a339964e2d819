// File > Print...: the view rendered anew for the page, at the printer's
// resolution across the page's printable width (never the screen's pixels
// scaled up), by the batch renderer in the background with the export's
// gauge and Cancel; one background render at a time, export or print.

#include "Unit1.h"

#include "BatchRender.h"
#include "ExportJob.h"
#include "ParamFile.h"
#include "Platform.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vortexa {

namespace {

// A PDF file has no resolution of its own: print quality for it.
constexpr int PdfResolution = 300;

// The picture's size in printer pixels: the printable width, unless the
// picture's shape makes it too tall for the page.
QSize printSize(QSize page, int width, int height) {
    const double scale = std::min(double(page.width()) / width, double(page.height()) / height);
    return {std::max(1, int(std::lround(width * scale))),
            std::max(1, int(std::lround(height * scale)))};
}

} // namespace

void TForm1::Tisk1Click() {
    if (Export) {
        SetStatus(ExportBusyText->text());
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(windowTitle());
    if (!ui::askPrint(this, *printer))
        return;
    if (printer->outputFormat() == QPrinter::PdfFormat && printer->resolution() > PdfResolution)
        printer->setResolution(PdfResolution);
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const QSize size = printSize(page.size(), ImageWidth, ImageHeight);

    auto folder = std::make_shared<QTemporaryDir>();
    if (!folder->isValid()) {
        SetStatus(PrintFailedText->text() + QLatin1Char(' ') + folder->errorString());
        return;
    }
    const QString picture = folder->filePath(QStringLiteral("print.png"));
    BatchOptions options;
    options.output = ui::localPath(picture);
    options.width = size.width();
    options.height = size.height();
    options.palette = ChosenPalette;
    options.format = PictureFormat::Png;
    Export = new ExportJob(options, writeParamFile(ViewParams()), this);
    connect(Export, &ExportJob::progressed, ExportGauge, &QProgressBar::setValue);
    connect(
        Export, &ExportJob::finished, this,
        [this, printer, folder, picture, page](ExportJob::Outcome outcome, const QString& reason) {
            Export->deleteLater();
            Export = nullptr;
            ShowExportBar(false);
            if (outcome == ExportJob::Outcome::Cancelled) {
                SetStatus(PrintCancelledText->text());
                return;
            }
            QImage image;
            if (outcome == ExportJob::Outcome::Failed || !image.load(picture)) {
                SetStatus(PrintFailedText->text() + QLatin1Char(' ') + reason);
                return;
            }
            QPainter painter;
            if (!painter.begin(printer.get())) {
                SetStatus(PrintFailedText->text());
                return;
            }
            // Centred across the page, at the top of its printable area.
            painter.drawImage(QPoint((page.width() - image.width()) / 2, 0), image);
            painter.end();
        });
    ShowExportBar(true);
}

} // namespace vortexa
