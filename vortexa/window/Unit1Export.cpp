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

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace vortexa {

namespace {

// Text IDs after the 0..54 of the language files before the export.
constexpr int MenuTextId = 55;
constexpr int SizeTextId = 56;
constexpr int CancelTextId = 57;
constexpr int CancelledTextId = 58;
constexpr int FailedTextId = 59;
constexpr int BusyTextId = 60;

struct DefaultText {
    int id;
    const char* czech;
    const char* english;
};

// For a language file that does not name them: Czech where the File menu is
// still the design's Czech one, English for any other.
const char* const CzechFile = "&Soubor";
const DefaultText DefaultTexts[] = {
    {MenuTextId, "&Exportovat obrázek...", "&Export picture..."},
    {SizeTextId, "Velikost obrázku v pixelech:", "Picture size in pixels:"},
    {CancelTextId, "Zrušit", "Cancel"},
    {CancelledTextId, "Export zrušen, nic nebylo uloženo.", "Export cancelled; nothing was saved."},
    {FailedTextId, "Export se nezdařil, nic nebylo uloženo:", "Export failed; nothing was saved:"},
    {BusyTextId, "Export už běží. Počkejte na jeho konec, nebo jej zrušte.",
     "An export is already running. Wait for it to end or cancel it."},
};

constexpr int GaugeWidth = 120;
constexpr int CancelWidth = 64;
// The status line is 19 pixels high, its sunken frame one of them each side.
constexpr int BarControlHeight = 17;

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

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
    Exportovatobrzek1 = new QAction(QString::fromUtf8(DefaultTexts[0].czech), Soubor1);
    Exportovatobrzek1->setShortcutContext(Qt::WindowShortcut);
    Soubor1->insertAction(items.value(items.indexOf(UloitjakoBMP1) + 1), Exportovatobrzek1);
    ui::connectGuarded(Exportovatobrzek1, ui::MenuChosen, this, &TForm1::Exportovatobrzek1Click);

    auto message = [this](int id) {
        auto* l = new QLabel(QString::fromUtf8(DefaultTexts[id - MenuTextId].czech), Client);
        l->hide();
        return l;
    };
    ExportSizeText = message(SizeTextId);
    ExportCancelledText = message(CancelledTextId);
    ExportFailedText = message(FailedTextId);
    ExportBusyText = message(BusyTextId);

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
    ExportCancel = new QPushButton(QString::fromUtf8(DefaultTexts[CancelTextId - MenuTextId].czech),
                                   StatusBar1);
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
    ExportSizeDialog size(this, title, ExportSizeText->text(), ExportCancel->text(), ImageWidth,
                          ImageHeight);
    ui::showModal(size);
    if (size.result() != QDialog::Accepted)
        return;
    SaveDialog3.Title = title;
    if (!SaveDialog3.Execute(this))
        return;

    BatchOptions options;
    options.output = localPath(SaveDialog3.FileName);
    options.width = size.Width->value();
    options.height = size.Height->value();
    options.palette = ChosenPalette;
    // The typed extension, else the type selected.
    options.format = pictureFormatOf(options.output);
    if (!options.format)
        options.format = SaveDialog3.TypeIndex == 0 ? PictureFormat::Png : PictureFormat::Bmp;
    Export = new ExportJob(options, writeParamFile(ViewParams()), this);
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

void TForm1::SetExportTextDefaults(const std::vector<LanguageText>& texts) {
    const bool czech = Soubor1->title() == QString::fromUtf8(CzechFile);
    const std::pair<int, QObject*> targets[] = {
        {MenuTextId, Exportovatobrzek1},  {SizeTextId, ExportSizeText},
        {CancelTextId, ExportCancel},     {CancelledTextId, ExportCancelledText},
        {FailedTextId, ExportFailedText}, {BusyTextId, ExportBusyText},
    };
    for (const auto& [id, target] : targets) {
        if (std::any_of(texts.begin(), texts.end(),
                        [id](const LanguageText& t) { return t.id == id; }))
            continue;
        const DefaultText& d = DefaultTexts[id - MenuTextId];
        const QString text = QString::fromUtf8(czech ? d.czech : d.english);
        if (auto* item = qobject_cast<QAction*>(target))
            item->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(target))
            button->setText(text);
        else
            static_cast<QLabel*>(target)->setText(text);
    }
}

} // namespace vortexa
