// The picture exported at any size in the background: the file is the batch
// renderer's picture of the view saved as a parameter file, byte for byte;
// a cancel, a failed write or the window closing leaves the folder as it
// was and the status line says what happened; one export runs at a time.

#include "ExplorerWindow.h"
#include "SaveFaults.h"
#include "TestFiles.h"

#include "BatchRender.h"
#include "ExportJob.h"
#include "ExportSizeDialog.h"
#include "Unit1.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using vortexa::ExportSizeDialog;
using vortexa::TForm1;

// Far more than a test waits for: such an export runs until it is stopped.
constexpr int Huge = ExportSizeDialog::MaxExportSide;

// Exports go to a folder of their own inside the start-up folder, so the shipped data files never
// appear when a test compares or empties it.
class ExportWindow : public ExplorerWindow {
protected:
    void SetUp() override {
        startShown();
        ASSERT_TRUE(QDir().mkpath(folder()));
    }

    QString folder() const { return startup.path("files"); }
    QString inFiles(const QString& name) const { return folder() + "/" + name; }

    // Chooses File > Export picture..., answers the size dialog with this
    // size and samples per pixel and the save dialog with this choice.
    void exportAs(const ui::FileChoice& choice, int width, int height, int samples = 1) {
        // The function runs in place of the dialog and stays installed after exportAs returns, so
        // it captures its numbers by value.
        modal = [this, width, height, samples](QDialog& window) {
            ++sizeDialogs;
            // Casting to a reference throws if any other dialog comes up here, so a wrong dialog
            // cannot be answered by mistake.
            auto& size = dynamic_cast<ExportSizeDialog&>(window);
            size.Width->setValue(width);
            size.Height->setValue(height);
            // The list starts at 1 x 1, so 3 samples select index 2.
            size.Samples->setCurrentIndex(samples - 1);
            size.OkButton->click();
        };
        chosen = {choice};
        form->Exportovatobrzek1->trigger();
    }

    // Lets the window take the export's news until it has ended.
    void finish() {
        // Returns at once if no export runs, for example after a cancelled dialog. Otherwise it
        // handles events until the window clears Export.
        while (form->Export)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Built from the window's current labels, so it follows whatever language is loaded.
    QString savedMessage(const QString& path) const {
        return form->Label8->text() + " \"" + path + "\" " + form->Label9->text();
    }

    bool barShown() const {
        return form->ExportGauge->isVisible() && form->ExportCancel->isVisible();
    }

    int sizeDialogs = 0;
};

TEST_F(ExportWindow, TheFileIsTheBatchRenderOfTheSavedView) {
    using vortexa::PictureFormat;
    // The last two members have defaults, so a row names a palette or samples only when it tests
    // them.
    struct Case {
        const char* tag;
        std::function<void(TForm1&)> choose;
        ui::FileChoice choice; // a name in the folder; the type selected: 0 PNG, 1 BMP
        QString file;          // the file written
        PictureFormat format;
        int width, height;
        vortexa::Palette palette = vortexa::Palette::Classic;
        int samples = 1;
    };
    // The rows also fix how a name chooses the format. A known extension wins over the selected
    // type in any letter case, so julia.BMP is a BMP with PNG selected. A bare name takes the
    // extension of the selected type, and an unknown one such as .pic is kept while the selected
    // type decides the format.
    const Case cases[] = {
        {"start view, .png typed",
         [](TForm1&) {},
         {"start.png", 0},
         "start.png",
         PictureFormat::Png,
         384,
         384},
        {"Newton at another size, a bare name with BMP selected",
         [](TForm1& f) { f.RadioButton3->click(); },
         {"newton", 1},
         "newton.bmp",
         PictureFormat::Bmp,
         301,
         157},
        {"Julia zoomed in, .BMP typed while PNG is selected",
         [](TForm1& f) {
             // The order matters: the kind of picture is chosen first, so the zoom applies to that
             // view.
             f.RadioButton2->click();
             f.Zoom1Click();
         },
         {"julia.BMP", 0},
         "julia.BMP",
         PictureFormat::Bmp,
         120,
         90},
        {"Newton, one row, a bare name with PNG selected",
         [](TForm1& f) { f.RadioButton3->click(); },
         {"row", 0},
         "row.png",
         PictureFormat::Png,
         500,
         1},
        {"another extension: the type selected chooses",
         [](TForm1&) {},
         {"view.pic", 1},
         "view.pic",
         PictureFormat::Bmp,
         64,
         48},
        {"Mandelbrot zoomed in, 3 x 3 samples a pixel",
         [](TForm1& f) { f.Zoom1Click(); },
         {"smooth.png", 0},
         "smooth.png",
         PictureFormat::Png,
         90,
         70,
         vortexa::Palette::Classic,
         3},
        // Last: the palette is the user's setting and outlives the window.
        {"Julia in the fire palette",
         [](TForm1& f) {
             f.RadioButton2->click();
             f.Barvy2->trigger();
         },
         {"fire.png", 0},
         "fire.png",
         PictureFormat::Png,
         200,
         150,
         vortexa::Palette::Fire},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Every row gets a new window, and SetUp makes the folder again after the row before has
        // removed it.
        stop();
        SetUp();
        c.choose(*form);
        // Saves the view before the export starts. The batch renderer reads this file below, so
        // both pictures come from the same view.
        chosen = {inFiles("view.vtx")};
        form->Uloitjako1->trigger();
        const QString path = inFiles(c.file);
        exportAs(ui::FileChoice(inFiles(c.choice.path), c.choice.type), c.width, c.height,
                 c.samples);
        // Checked before finish() handles events, while the window has not yet taken the end of
        // the export, so even a small picture still shows the bar.
        EXPECT_TRUE(barShown());
        finish();
        EXPECT_FALSE(barShown());
        EXPECT_EQ(status(), savedMessage(path));

        vortexa::BatchOptions o;
        o.input = inFiles("view.vtx").toStdString();
        // The name has no extension to choose a format by, so the format is set explicitly below.
        o.output = inFiles("batch").toStdString();
        o.format = c.format;
        o.width = c.width;
        o.height = c.height;
        // The palette and the samples are handed over as options beside the parameter file. They
        // must equal the window's choices or the bytes would differ.
        o.palette = c.palette;
        o.supersample = c.samples;
        vortexa::renderParameterFile(o, {});
        const std::string bytes = readFile(path.toStdString());
        EXPECT_EQ(bytes, readFile(o.output)) << "byte for byte";
        // Two equal files could share the same wrong format, so the first bytes are checked too:
        // BMP files begin with "BM", PNG files with 0x89 and "P".
        EXPECT_EQ(bytes.substr(0, 2), c.format == PictureFormat::Bmp ? "BM" : "\x89P");
        QDir(folder()).removeRecursively();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportWindow, TheDialogsOfferTheImageSizeAndBothTypes) {
    form->Zobrazit2Click(); // hides the status line: the image grows to 384 x 403
    // The checks run inside the dialog function because the dialog exists only while it runs. It
    // ends with OK so that the save dialog follows.
    modal = [this](QDialog& window) {
        auto& size = dynamic_cast<ExportSizeDialog&>(window);
        EXPECT_EQ(size.windowTitle(), QStringLiteral("Exportovat obrázek"));
        EXPECT_EQ(size.Prompt->text(), form->ExportSizeText->text());
        EXPECT_EQ(size.CancelButton->text(), QStringLiteral("Zrušit"));
        EXPECT_EQ(size.Width->value(), 384);
        // The size offered is that of the image as it now stands, not the size at the start.
        EXPECT_EQ(size.Height->value(), 403);
        for (QSpinBox* side : {size.Width, size.Height}) {
            EXPECT_EQ(side->minimum(), 1);
            EXPECT_EQ(side->maximum(), 32000);
        }
        EXPECT_EQ(size.SamplesPrompt->text(), form->ExportSamplesText->text());
        EXPECT_EQ(size.SamplesPrompt->text(), QStringLiteral("Vzorků na pixel:"));
        EXPECT_EQ(size.Samples->count(), 8);
        EXPECT_EQ(size.Samples->currentText(), QStringLiteral("1 × 1"));
        EXPECT_EQ(size.Samples->itemText(7), QStringLiteral("8 × 8"));
        // samples() is the number per side and not the list index: index 0 gives 1.
        EXPECT_EQ(size.samples(), 1);
        size.OkButton->click();
    };
    chosen = {std::nullopt};
    form->Exportovatobrzek1->trigger();
    // Must stop the test here, since files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    const ui::FileRequest& request = files[0];
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.title, QStringLiteral("Exportovat obrázek"));
    EXPECT_EQ(request.filterPattern, QStringLiteral("*.png"));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("png"));
    ASSERT_EQ(request.moreTypes.size(), 1u);
    EXPECT_EQ(request.moreTypes[0].pattern, QStringLiteral("*.bmp"));
    EXPECT_EQ(request.moreTypes[0].extension, QStringLiteral("bmp"));
    EXPECT_EQ(form->Export, nullptr) << "the save dialog was cancelled";

    // Cancelling the size dialog asks for no file.
    modal = [](QDialog& window) { dynamic_cast<ExportSizeDialog&>(window).CancelButton->click(); };
    form->Exportovatobrzek1->trigger();
    // Still the one request from the first round, so no save dialog followed the cancelled size
    // dialog.
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(form->Export, nullptr);
}

TEST_F(ExportWindow, ACancelLeavesNothingAndSaysSo) {
    // One target exists before the export and the other does not, so the test covers both keeping
    // an old file and leaving no new one.
    for (const char* name : {"old.png", "new.bmp"}) {
        SCOPED_TRACE(name);
        if (QString(name).startsWith("old"))
            writeFile(inFiles(name).toStdString(), "old picture");
        // Taken after the old picture is written, so that file belongs to the state that must come
        // back.
        const auto before = snapshot(folder());
        // At this size the export cannot end before the cancel, so the test does not depend on the
        // speed of the machine.
        exportAs(inFiles(name), Huge, Huge);
        ASSERT_NE(form->Export, nullptr);
        EXPECT_TRUE(barShown());
        // On the status line's right end, within it.
        const QRect line = form->StatusBar1->rect();
        EXPECT_TRUE(line.contains(form->ExportGauge->geometry()));
        EXPECT_TRUE(line.contains(form->ExportCancel->geometry()));
        EXPECT_LT(form->ExportGauge->x(), form->ExportCancel->x());
        EXPECT_GE(form->ExportCancel->geometry().right(), line.right() - 2);

        form->ExportCancel->click();
        // Disabled as soon as it is clicked, before the export has stopped, so it cannot be
        // clicked a second time meanwhile.
        EXPECT_FALSE(form->ExportCancel->isEnabled());
        finish();
        EXPECT_FALSE(barShown());
        EXPECT_EQ(status(), form->ExportCancelledText->text());
        EXPECT_EQ(snapshot(folder()), before) << "no file, no temporary; the old file as it was";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExportWindow, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    for (const SaveFaultRow& row : SaveFaults) {
        SCOPED_TRACE(row.tag);
        // Each fault starts with an empty folder, so nothing from the row before enters the
        // snapshot.
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        SaveFaultSetup setup(row.fault, folder(), "png", std::string(4096, 'o'));
        if (setup.skipped())
            continue;
        const QString name = setup.name();
        // Taken after the setup has put its own files in place and before the fault is armed, so
        // only what the failed export changes can show.
        const auto before = snapshot(folder());
        {
            // The fault is armed only within this block. finish() must be inside it, since the
            // writing goes on after exportAs returns, and the next export must run with the fault
            // gone.
            const ArmedSaveFault armed(setup);
            exportAs(name, 64, 48);
            finish();
        }
        EXPECT_TRUE(boxes.empty()) << "the status line says it, not a box";
        // The line holds the fixed text, the path and the reason, so the user learns which file
        // failed and why.
        EXPECT_EQ(status(), form->ExportFailedText->text() + " " + name + ": " + row.message);
        EXPECT_EQ(snapshot(folder()), before);

        // The window goes on: the next export works.
        const QString good = inFiles("good.png");
        // Same window, same folder: a failed export must leave nothing behind that blocks the next
        // one.
        exportAs(good, 64, 48);
        finish();
        EXPECT_EQ(status(), savedMessage(good));
        EXPECT_EQ(readFile(good.toStdString()).substr(0, 4), "\x89PNG");
    }
}

TEST_F(ExportWindow, ASecondExportIsRefusedWhileOneRuns) {
    exportAs(inFiles("first.png"), Huge, Huge);
    ASSERT_NE(form->Export, nullptr);
    const vortexa::ExportJob* first = form->Export;
    // Size and file answers are prepared again, but the refusal must come before either dialog.
    // Both counts therefore stay at one and Export still points to the first job.
    exportAs(inFiles("second.png"), 10, 10);
    EXPECT_EQ(sizeDialogs, 1) << "no dialog for the second";
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(status(), form->ExportBusyText->text());
    EXPECT_EQ(form->Export, first);
    // The second file choice was never taken; clearing it keeps a later dialog from receiving it.
    chosen.clear();

    // The window goes on working meanwhile.
    form->Zoom1Click();
    // A zoom writes its own message over the refusal, which shows that the window still handles
    // commands while the job runs.
    EXPECT_EQ(status(), form->Label18->text());

    // The first export is too large to wait for, so it is cancelled. The empty folder then shows
    // that neither export left a file.
    form->ExportCancel->click();
    finish();
    EXPECT_EQ(status(), form->ExportCancelledText->text());
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

TEST_F(ExportWindow, ClosingTheWindowStopsTheExport) {
    exportAs(inFiles("closing.bmp"), Huge, Huge);
    ASSERT_NE(form->Export, nullptr);
    // Answers the question about quitting with No, so close() is refused and the job must run on.
    answerYes = false;
    form->close();
    EXPECT_NE(form->Export, nullptr) << "the window stays, and so does its export";
    answerYes = true;
    form->close();
    EXPECT_FALSE(form->isVisible());
    // No events are handled between close() and this check, so close() itself must have waited for
    // the job to stop.
    EXPECT_EQ(form->Export, nullptr) << "stopped and waited for";
    EXPECT_TRUE(QDir(folder()).isEmpty());
    // Handles what the stopped export may still have queued before the window is destroyed.
    QCoreApplication::processEvents();

    // Destroying a window that still exports stops the export too.
    stop();
    SetUp();
    exportAs(inFiles("destroyed.png"), Huge, Huge);
    ASSERT_NE(form->Export, nullptr);
    // Here close() is never called: the window's destructor alone has to end the job and remove
    // what it had begun to write.
    stop();
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

TEST_F(ExportWindow, TheTextsComeFromTheLanguageWithDefaults) {
    const QList<QAction*> items = form->Soubor1->actions();
    // The desktop's items (Copy picture, Print..., Open recent) follow Quit.
    ASSERT_GE(items.size(), 7);
    EXPECT_EQ(items[3], form->UloitjakoBMP1);
    EXPECT_EQ(items[4], form->Exportovatobrzek1) << "after Save as BMP";
    EXPECT_TRUE(items[5]->isSeparator());
    EXPECT_EQ(items[6], form->Konec1);

    // Reads the labels afresh on each call, in the same order as the lists of expected texts
    // below.
    const auto texts = [this] {
        return std::vector<QString>{
            form->Exportovatobrzek1->text(), form->ExportSizeText->text(),
            form->ExportCancel->text(),      form->ExportCancelledText->text(),
            form->ExportFailedText->text(),  form->ExportBusyText->text()};
    };
    const std::vector<QString> czech = {"&Exportovat obrázek...",
                                        "Velikost obrázku v pixelech:",
                                        "Zrušit",
                                        "Export zrušen, nic nebylo uloženo.",
                                        "Export se nezdařil, nic nebylo uloženo:",
                                        "Export už běží. Počkejte na jeho konec, nebo jej zrušte."};
    const std::vector<QString> english = {
        "&Export picture...",
        "Picture size in pixels:",
        "Cancel",
        "Export cancelled; nothing was saved.",
        "Export failed; nothing was saved:",
        "An export is already running. Wait for it to end or cancel it."};
    EXPECT_EQ(texts(), czech) << "the shipped Czech file";
    form->Jazyk2Click();
    EXPECT_EQ(texts(), english) << "the shipped English file";

    // Files written before the export existed, or naming one of its texts.
    std::vector<QString> german = english;
    // The file one.lng sets only ID 55, the menu item, so just the first text differs from the
    // English ones.
    german[0] = "Bild &exportieren...";
    // ID 1 is the title of the File menu, and it decides the defaults for texts a file lacks:
    // "&Soubor" gives the Czech ones, another title such as "&Datei" the English ones. The empty
    // file changes nothing, so the title set before loading stays and the texts are Czech.
    const struct {
        const char* file;
        const char* bytes;
        const std::vector<QString>& texts;
    } rows[] = {
        {"old-cz.lng", "1\r\n&Soubor\r\n", czech},
        {"old-en.lng", "1\r\n&File\r\n", english},
        {"none.lng", "", czech}, // the menu is still the Czech one
        {"one.lng", "1\r\n&Datei\r\n55\r\nBild &exportieren...\r\n", german},
    };
    for (const auto& r : rows) {
        write(QString::fromUtf8(r.file), r.bytes);
        // Each file starts from the Czech menu of the design.
        form->Soubor1->setTitle(QStringLiteral("&Soubor"));
        // The name is passed with a leading backslash, as the entries in LanguageFiles are.
        form->LoadLanguageFile(QStringLiteral("\\") + QString::fromUtf8(r.file));
        EXPECT_EQ(texts(), r.texts) << r.file;
    }

    // The dialogs take their title from the item.
    form->Exportovatobrzek1->setText(QStringLiteral("E&xport && save..."));
    QString title;
    // Only notes the title and clicks no button, so the dialog ends unaccepted and no export
    // starts.
    modal = [&title](QDialog& window) { title = window.windowTitle(); };
    form->Exportovatobrzek1->trigger();
    // The single & that marks the shortcut goes, the doubled one becomes a real &, and the three
    // dots at the end are cut.
    EXPECT_EQ(title, QStringLiteral("Export & save"));
    EXPECT_TRUE(boxes.empty());
}

} // namespace
