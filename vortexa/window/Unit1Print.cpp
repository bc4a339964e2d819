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
#include <QImageReader>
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
// Beyond this the picture of a page outgrows what Qt reads into one image
// (256 MB); the printer scales it up itself.
constexpr int MaxResolution = 600;

// The picture's size in printer pixels: the printable width, unless the
// picture's shape makes it too tall for the page.
QSize printSize(QSize page, int width, int height) {
    const double scale = std::min(double(page.width()) / width, double(page.height()) / height);
    return {std::max(1, int(std::lround(width * scale))),
            std::max(1, int(std::lround(height * scale)))};
}

} // namespace

void TForm1::Tisk1Click() {
    StartPrint(false);
}

void TForm1::Nhledtisku1Click() {
    StartPrint(true);
}

void TForm1::StartPrint(bool Preview) {
    if (Export) {
        SetStatus(ExportBusyText->text());
        return;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(windowTitle());
    // The preview uses the default printer; its own button prints.
    if (!Preview && !ui::askPrint(this, *printer))
        return;
    // No printer at all: Qt's PDF printer, as its dialog offers.
    if (printer->outputFormat() == QPrinter::NativeFormat && !printer->isValid())
        printer->setOutputFormat(QPrinter::PdfFormat);
    const int resolution =
        printer->outputFormat() == QPrinter::PdfFormat ? PdfResolution : MaxResolution;
    if (printer->resolution() > resolution)
        printer->setResolution(resolution);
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
    options.style = ChosenStyle;
    options.format = PictureFormat::Png;
    Export = new ExportJob(options, writeParamFile(ViewParams()), this);
    connect(Export, &ExportJob::progressed, ExportGauge, &QProgressBar::setValue);
    connect(Export, &ExportJob::finished, this,
            [this, printer, folder, picture, page, Preview](ExportJob::Outcome outcome,
                                                            const QString& reason) {
                Export->deleteLater();
                Export = nullptr;
                ShowExportBar(false);
                if (outcome == ExportJob::Outcome::Cancelled) {
                    SetStatus(PrintCancelledText->text());
                    return;
                }
                if (outcome == ExportJob::Outcome::Failed) {
                    SetStatus(PrintFailedText->text() + QLatin1Char(' ') + reason);
                    return;
                }
                QImageReader reader(picture);
                const QImage image = reader.read();
                if (image.isNull()) {
                    SetStatus(PrintFailedText->text() + QLatin1Char(' ') + reader.errorString());
                    return;
                }
                // Centred across the page, at the top of its printable area.
                const QPoint at((page.width() - image.width()) / 2, 0);
                const auto paint = [this, image, at](QPrinter& pages) {
                    QPainter painter;
                    if (!painter.begin(&pages)) {
                        SetStatus(PrintFailedText->text());
                        return;
                    }
                    painter.drawImage(at, image);
                };
                if (Preview)
                    ui::showPrintPreview(this, *printer, paint);
                else
                    paint(*printer);
            });
    ShowExportBar(true);
}

} // namespace vortexa
