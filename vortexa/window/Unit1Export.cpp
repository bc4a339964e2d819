// The picture exported at any size, into a PNG or BMP file, by the batch
// renderer on a worker thread: the file is the one `vortexa-render` makes of
// the view saved as a parameter file. Meanwhile the window stays usable; the
// export's gauge and Cancel button sit on the status line. One export runs at
// a time: a second one is refused with a word on the status line.

#include "Unit1.h"

#include "BatchRender.h"
#include "ExportJob.h"
#include "ExportSizeDialog.h"
#include "Handler.h"
#include "Language.h"
#include "ParamFile.h"
#include "Platform.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace vortexa {

namespace {

// Their texts are set with the other later texts (Unit1Language.cpp).
constexpr int GaugeWidth = 120;
constexpr int CancelWidth = 64;
// The status line is 19 pixels high, its sunken frame one of them each side.
constexpr int BarControlHeight = 17;

// The menu item's caption as a window title: no accelerator, no dots.
QString titleOf(const QAction* item) {
    QString title = item->text();
    title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    title.remove(QLatin1Char('&'));
    title.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    while (title.endsWith(QLatin1Char('.')) || title.endsWith(QChar(0x2026)))
        title.chop(1);
    return title.trimmed();
}

// The message Save as BMP shows: first part, the quoted path, closing part.
QString savedMessage(const TForm1& f, const QString& path) {
    return f.Label8->text() + QStringLiteral(" \"") + path + QStringLiteral("\" ") +
           f.Label9->text();
}

} // namespace

void TForm1::CreateExport() {
    const QList<QAction*> items = Soubor1->actions();
    Exportovatobrzek1 = new QAction(Soubor1);
    Exportovatobrzek1->setShortcutContext(Qt::WindowShortcut);
    Soubor1->insertAction(items.value(items.indexOf(UloitjakoBMP1) + 1), Exportovatobrzek1);
    ui::connectGuarded(Exportovatobrzek1, ui::MenuChosen, this, &TForm1::Exportovatobrzek1Click);

    ExportSizeText = messageLabel(Client);
    ExportCancelledText = messageLabel(Client);
    ExportFailedText = messageLabel(Client);
    ExportBusyText = messageLabel(Client);
    ExportSamplesText = messageLabel(Client);

    // At the status line's right end, over its text; it keeps its place
    // through every resize.
    auto* bar = new QHBoxLayout(StatusBar1);
    bar->setSizeConstraint(QLayout::SetNoConstraint);
    bar->setContentsMargins(0, 1, 1, 1);
    bar->setSpacing(2);
    bar->addStretch();
    ExportGauge = new QProgressBar(StatusBar1);
    ExportGauge->setRange(0, 100);
    ExportGauge->setTextVisible(true);
    ExportGauge->setAlignment(Qt::AlignCenter);
    ExportGauge->setFixedSize(GaugeWidth, BarControlHeight);
    bar->addWidget(ExportGauge);
    ExportCancel = new QPushButton(StatusBar1);
    ExportCancel->setFixedSize(CancelWidth, BarControlHeight);
    ExportCancel->setFocusPolicy(Qt::NoFocus); // a click leaves the focus where it was
    bar->addWidget(ExportCancel);
    ui::connectGuarded(ExportCancel, &QPushButton::clicked, this, &TForm1::ExportCancelClick);
    ShowExportBar(false);

    SaveDialog3.DefaultExt = QStringLiteral("png");
    SaveDialog3.FilterName = SaveDialog3.FilterPattern = QStringLiteral("*.png");
    SaveDialog3.MoreTypes = {
        {QStringLiteral("*.bmp"), QStringLiteral("*.bmp"), QStringLiteral("bmp")}};
    SaveDialog3.OverwritePrompt = true;
}

void TForm1::ShowExportBar(bool shown) {
    ExportGauge->setValue(0);
    ExportGauge->setVisible(shown);
    ExportCancel->setEnabled(true);
    ExportCancel->setVisible(shown);
}

void TForm1::Exportovatobrzek1Click() {
    if (Export) {
        SetStatus(ExportBusyText->text());
        return;
    }
    const QString title = titleOf(Exportovatobrzek1);
    ExportSizeDialog size(this, title, ExportSizeText->text(), ExportSamplesText->text(),
                          ExportCancel->text(), ImageWidth, ImageHeight);
    ui::showModal(size);
    if (size.result() != QDialog::Accepted)
        return;
    SaveDialog3.Title = title;
    if (!SaveDialog3.Execute(this))
        return;

    BatchOptions options;
    options.output = ui::localPath(SaveDialog3.FileName);
    options.width = size.Width->value();
    options.height = size.Height->value();
    options.supersample = size.samples();
    options.palette = ChosenPalette;
    options.style = ChosenStyle;
    // The typed extension, else the type selected.
    options.format = pictureFormatOf(options.output);
    if (!options.format)
        options.format = SaveDialog3.TypeIndex == 0 ? PictureFormat::Png : PictureFormat::Bmp;
    // A deep view goes through the job vortexa-render runs for it.
    const std::optional<deep::DeepView> deepView = ShownDeepView();
    Export = deepView ? new ExportJob(options, DeepExport(*deepView), this)
                      : new ExportJob(options, writeParamFile(ViewParams()), this);
    connect(Export, &ExportJob::progressed, ExportGauge, &QProgressBar::setValue);
    connect(Export, &ExportJob::finished, this,
            [this, path = SaveDialog3.FileName](ExportJob::Outcome outcome, const QString& reason) {
                Export->deleteLater();
                Export = nullptr;
                ShowExportBar(false);
                switch (outcome) {
                case ExportJob::Outcome::Done:
                    SetStatus(savedMessage(*this, path));
                    break;
                case ExportJob::Outcome::Cancelled:
                    SetStatus(ExportCancelledText->text());
                    break;
                case ExportJob::Outcome::Failed:
                    SetStatus(ExportFailedText->text() + QLatin1Char(' ') + reason);
                    break;
                }
            });
    ShowExportBar(true);
}

void TForm1::ExportCancelClick() {
    if (!Export)
        return;
    Export->cancel();
    ExportCancel->setEnabled(false);
}

void TForm1::StopExport() {
    if (!Export)
        return;
    delete Export; // cancels and waits; its news die with it
    Export = nullptr;
    ShowExportBar(false);
}

} // namespace vortexa
