// The explorer as a desktop program: the files opened last, files dropped
// on the window, the picture copied to the clipboard and printed; and the
// reader of pictures that carry their view.

#include "ExplorerWindow.h"
#include "PrintedPdf.h"
#include "StartupFile.h"

#include "BatchRender.h"
#include "ParamFile.h"
#include "ViewFile.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Lays out one chunk as a PNG file holds it: four length bytes, highest first, then type, data and
// four zero bytes in the place of the CRC. The length counts the data alone, so 10 bytes of data
// give 00 00 00 0A and a chunk of 22 bytes.
std::string pngChunk(const std::string& type, const std::string& data) {
    std::string out;
    for (int shift : {24, 16, 8, 0})
        out += char((data.size() >> shift) & 0xFF);
    return out + type + data + std::string(4, '\0'); // the CRC is not read
}

const std::string PngSignature("\x89PNG\r\n\x1a\n", 8);

TEST(ViewFile, FindsTheViewInAPicturesTextChunk) {
    // The explicit lengths keep the zero byte between keyword and text, where a plain C string
    // would end: 18 letters, the zero and "lines" make 24.
    const std::string view = pngChunk("tEXt", std::string("Vortexa parameters\0lines", 24));
    const std::string other = pngChunk("tEXt", std::string("Software\0x", 10));
    const std::string end = pngChunk("IEND", "");
    // In the row with the cut chunk, 20 bytes leave 8 for length and type and 12 of data, while
    // the length still says 24. The reader must then give nothing rather than half a text.
    const struct {
        const char* tag;
        std::string bytes;
        std::optional<std::string> text;
    } rows[] = {
        {"the view after another text", PngSignature + other + view + end, "lines"},
        {"no view", PngSignature + other + end, std::nullopt},
        {"the view after the end", PngSignature + end + view, std::nullopt},
        {"a chunk longer than the file", PngSignature + view.substr(0, 20), std::nullopt},
        {"no PNG signature", other + view, std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(vortexa::pngViewText(row.bytes), row.text);
    }
}

// The recent list lies in the user's settings and not in the window, so it would pass from one
// test to the next. It is removed before the window is created and again after each test.
class DesktopItems : public ExplorerWindow {
protected:
    void SetUp() override {
        QSettings("Vortexa", "Vortexa").remove("recent");
        startShown();
    }
    void TearDown() override { QSettings("Vortexa", "Vortexa").remove("recent"); }

    // Emitting aboutToShow stands in for the user opening the menu, so the entries are read as
    // they would appear. Tests that pick an entry by index rely on the last call of this method
    // for the order.
    QStringList recentTexts() {
        emit form->Naposledyoteven1->aboutToShow();
        QStringList texts;
        for (QAction* a : form->Naposledyoteven1->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }

    // Sends the enter and the drop straight to the window. sendEvent returns only when the event
    // is handled, so the data may live on the stack and the result can be checked at once.
    void drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form.get(), &enter);
        // A failed assertion leaves only this helper: the drop is not sent, but the calling test
        // goes on.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(form.get(), &event);
    }

    // A picture of a view as the batch renderer writes it.
    void renderPicture(const QString& name, const std::string& lines) {
        vortexa::BatchOptions options;
        options.output = path(name).toStdString();
        options.width = 16;
        options.height = 16;
        vortexa::renderParameterText(options, lines, {});
    }
};

TEST_F(DesktopItems, RecentFilesNewestFirstWithoutTheGone) {
    // Parameter 7 is the number that Edit1 shows, so -2 and -1 tell which of the two files was
    // opened.
    write("a.vtx", parameterFile({{7, "-2"}}));
    write("c.vtx", parameterFile({{7, "-1"}}));
    chosen = {path("a.vtx")};
    form->Otevt1->trigger();
    // This file does not exist yet: saving creates it, and a saved file enters the list just as an
    // opened one does.
    chosen = {path("b.vtx")};
    form->Uloitjako1->trigger();
    chosen = {path("c.vtx")};
    form->Otevt1->trigger();
    // One arg call with three paths fills all places at once, so a percent sign inside a path is
    // not taken for a place.
    const QString list = QStringLiteral("&1 %1|&2 %2|&3 %3|-|&Vymazat seznam")
                             .arg(path("c.vtx"), path("b.vtx"), path("a.vtx"));
    EXPECT_EQ(recentTexts().join('|'), list);

    // The list outlives the window.
    stop();
    startShown();
    EXPECT_EQ(recentTexts().join('|'), list);

    // Chosen again, the oldest opens and comes first.
    form->Naposledyoteven1->actions()[2]->trigger();
    // The order was c, b, a, so index 2 was a.vtx, the file with -2.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-2"));
    EXPECT_TRUE(recentTexts().first().endsWith("a.vtx"));

    // A file gone is dropped from the list with a word, no box.
    QFile::remove(path("b.vtx"));
    // The order is now a, c, b, so index 2 is the file just removed.
    form->Naposledyoteven1->actions()[2]->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(status(), QString::fromUtf8("Soubor už neexistuje a byl odebrán ze seznamu: \"") +
                            path("b.vtx") + "\"");
    // Two files, the separator and the clearing item.
    EXPECT_EQ(recentTexts().size(), 4);

    form->Vymazatseznam1->trigger();
    EXPECT_EQ(recentTexts(), (QStringList{"-", QString::fromUtf8("&Vymazat seznam")}));
    EXPECT_FALSE(form->Vymazatseznam1->isEnabled());
}

TEST_F(DesktopItems, ADropOpensOneFileAsOpenDoes) {
    write("julia.vtx", parameterFile({{4, "FALSE"}, {5, "TRUE"}, {7, "-1,5"}}));
    write("bad.vtx", parameterFile({{1, "many"}}));
    const QString before = form->Edit1->text();

    // The drag is accepted on entering even with two files; the refusal comes at the drop and
    // opens neither, though the first is good.
    drop({QUrl::fromLocalFile(path("julia.vtx")), QUrl::fromLocalFile(path("bad.vtx"))});
    EXPECT_EQ(status(),
              QString::fromUtf8("Přetáhněte sem jediný soubor, ne více souborů ani složku."));
    drop({QUrl::fromLocalFile(startup.path())});
    EXPECT_EQ(form->Edit1->text(), before) << "nothing opened";
    EXPECT_TRUE(boxes.empty());

    // A single file goes the way of Open, so a word where a number belongs brings Open's box and
    // leaves the controls alone.
    drop({QUrl::fromLocalFile(path("bad.vtx"))});
    EXPECT_EQ(boxTexts(), std::vector<QString>{"Invalid numeric input."}) << "Open's box";
    EXPECT_EQ(form->Edit1->text(), before);

    // Parameters 4 and 5 move the choice to RadioButton2, and the decimal comma appears in the
    // edit box as the file has it.
    drop({QUrl::fromLocalFile(path("julia.vtx"))});
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-1,5"));
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_TRUE(recentTexts().first().endsWith("julia.vtx"));
}

TEST_F(DesktopItems, PicturesThatCarryTheirViewOpen) {
    renderPicture("view.png", parameterFile({{7, "-1,25"}}));
    drop({QUrl::fromLocalFile(path("view.png"))});
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-1,25"));

    // A picture without a view is refused as a bad file is.
    QImage(4, 4, QImage::Format_RGB32).save(path("plain.png"));
    chosen = {ui::FileChoice(path("plain.png"), 1)};
    form->Otevt1->trigger();
    EXPECT_EQ(boxTexts(), std::vector<QString>{"the picture carries no view."});
    // The refused picture leaves the view opened just before it in place.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-1,25"));
    ASSERT_FALSE(files.back().moreTypes.empty());
    EXPECT_EQ(files.back().moreTypes.back().pattern, QStringLiteral("*.png"));
}

TEST_F(DesktopItems, CopyPutsThePictureAndTheViewsLines) {
    form->Koprovatobrzek1->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QImage png;
    // Decoding the image/png bytes themselves checks what another program would be handed, not an
    // image kept inside Qt.
    ASSERT_TRUE(png.loadFromData(data->data("image/png"), "PNG"));
    ASSERT_EQ(png.size(), QSize(form->ImageWidth, form->ImageHeight));
    const core::Colour c = topLeft();
    // A Colour holds red in its lowest byte, then green, then blue, the reverse of qRgb's order:
    // 0x0000FF is pure red and gives qRgb(255, 0, 0).
    EXPECT_EQ(png.pixel(0, 0), qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)));
    EXPECT_EQ(data->text().toStdString(), vortexa::writeParamFile(form->ViewParams()));
    EXPECT_EQ(form->Koprovatobrzek1->shortcut(), QKeySequence(QKeySequence::Copy));
}

TEST_F(DesktopItems, CtrlCInAnEditBoxCopiesItsText) {
    form->activateWindow();
    // Focus and shortcuts work only in an active window, so the key presses must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit5->setFocus();
    form->Edit5->selectAll();
    // The edit box and the menu item share this key. With the focus in the box, the box must win.
    QTest::keyClick(form->Edit5, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), form->Edit5->text());
    form->SpinEdit1->setFocus();
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat("image/png")) << "the picture";
}

TEST_F(DesktopItems, PrintRendersForThePageInTheBackground) {
    QRect page;
    // Takes the place of the print dialog: it sets up the printer and returns true as the OK
    // button would. It holds page by reference, which is read again after the export.
    printer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("print.pdf"));
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setResolution(150);
        // Read last, because the printable area in pixels depends on the size, orientation and
        // resolution set above.
        page = p.pageLayout().paintRectPixels(p.resolution());
        return true;
    };
    form->Tisk1->trigger();
    ASSERT_NE(form->Export, nullptr) << "renders in the background";
    EXPECT_TRUE(form->ExportGauge->isVisible());
    // Sleeps until an event comes instead of spinning. The window clears Export when the job is
    // over, and only then is the PDF read.
    while (form->Export)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const PrintedPdf pdf = readPrintedPdf(path("print.pdf"));
    ASSERT_EQ(pdf.pages.size(), 1u);
    // A4 in points of 1/72 inch: 210 x 297 mm rounds to 595 x 842.
    EXPECT_EQ(pdf.pages[0], (PdfSize{595, 842}));
    // The picture is as wide as the printable area in printer pixels, not
    // the screen's picture scaled up.
    ASSERT_EQ(pdf.pictures.size(), 1u);
    EXPECT_EQ(pdf.pictures[0].width, page.width());
    EXPECT_EQ(pdf.pictures[0].height,
              qRound(double(page.width()) * form->ImageHeight / form->ImageWidth));
    // Makes the width check above meaningful: a picture of the screen's size could not pass it.
    EXPECT_GT(page.width(), 2 * form->ImageWidth);
    EXPECT_TRUE(boxes.empty());

    // Cancelled in the dialog: nothing renders.
    printer = {};
    // An empty printer function counts as a cancelled dialog. It is still counted, which makes two
    // with the accepted one.
    form->Tisk1->trigger();
    EXPECT_EQ(form->Export, nullptr);
    EXPECT_EQ(printDialogs, 2);

    // The preview renders first, then shows the page.
    QFile::remove(path("print.pdf"));
    // Without removing the first PDF, the last check could read the old file.
    printer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("print.pdf"));
        return true;
    };
    form->Nhledtisku1->trigger();
    EXPECT_EQ(previews, 0) << "not before the picture is rendered";
    while (form->Export)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(previews, 1) << status().toStdString();
    // The count has not moved since the cancelled dialog, so the preview took its printer without
    // asking.
    EXPECT_EQ(printDialogs, 2) << "no print dialog before the preview";
    EXPECT_EQ(readPrintedPdf(path("print.pdf")).pages.size(), 1u);
}

} // namespace
