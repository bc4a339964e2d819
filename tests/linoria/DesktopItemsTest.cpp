// The editor as a desktop program: the recent files in "Otevřít"'s context
// menu, files dropped on the window, and the drawing copied and printed from
// "Uložit"'s context menu and keys.

#include "DrawingWindow.h"
#include "PrintedPdf.h"

#include "ProjectFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Lines are numbered from 1, so the single entry is Lines[1]. It runs level from x 40 to 320,
// which gives orientation 1 and two zero slopes. The y tells one drawing from another when lineY
// reads it back.
linoria::Document oneLine(int y) {
    linoria::Document doc;
    doc.LineCount = 1;
    doc.Lines[1] = {40, y, 320, y, 1, 0, 0};
    return doc;
}

class DesktopItems : public DrawingWindow {
protected:
    void SetUp() override {
        // The recent files are stored in the user's settings and outlive a window. They are
        // cleared before start(), so no entry from an earlier test gets into the expected lists.
        QSettings("Linoria", "Linoria").remove("recent");
        start();
        QApplication::processEvents();
    }
    // Clears the list again, so that paths into the temporary folder do not stay in the settings.
    void TearDown() override { QSettings("Linoria", "Linoria").remove("recent"); }

    QString path(const char* name) const { return folder.path(name); }
    void writeDrawing(const char* name, const linoria::Document& doc) {
        folder.write(name, linoria::writeProject(doc));
    }
    // Emits the signal a menu sends just before it opens, so the entries are read as a user would
    // see them without a popup. Tests that trigger an action by its index rely on the order read
    // here.
    QStringList recentTexts() {
        emit window->Button5Menu->aboutToShow();
        QStringList texts;
        for (QAction* a : window->Button5Menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    }
    // Sends the enter and then the drop, as a real drag does. The enter must be accepted even for
    // several files or a folder, because the refusal comes with a message at the drop.
    void drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &event);
    }
    // Gives -1 for an empty drawing, a value that none of the test drawings uses.
    int lineY() const { return window->Editor.Doc.LineCount ? window->Editor.Doc.Lines[1].Y1 : -1; }

    TempFolder folder;
};

TEST_F(DesktopItems, RecentFilesInOpensContextMenu) {
    writeDrawing("a.lnr", oneLine(100));
    writeDrawing("c.lnr", oneLine(120));
    // The scripted file dialog answers with this choice; Button5 opens the file and Button6 saves
    // to it.
    chosen = {path("a.lnr")};
    window->Button5->click();
    chosen = {path("b.lnr")};
    window->Button6->click();
    chosen = {ui::FileChoice(path("b.png"), 1)}; // an export is no project
    window->Button6->click();
    chosen = {path("c.lnr")};
    window->Button5->click();
    // Newest first: c was opened last, b was saved before it and a was opened first. The exported
    // b.png is missing.
    const QString list = QStringLiteral("&1 %1|&2 %2|&3 %3|-|&Vymazat seznam")
                             .arg(path("c.lnr"), path("b.lnr"), path("a.lnr"));
    EXPECT_EQ(recentTexts().join('|'), list);
    EXPECT_EQ(window->Button5->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_FALSE(window->Button5->accessibleDescription().isEmpty());

    // Index 2 is the third entry, a.lnr, whose line lies at y 100. Opening it moves it to the
    // front, so the order becomes a, c, b.
    window->Button5Menu->actions()[2]->trigger();
    EXPECT_EQ(lineY(), 100);
    EXPECT_TRUE(recentTexts().first().endsWith("a.lnr"));

    QFile::remove(path("c.lnr"));
    // Index 1 is now c.lnr, which was just deleted. Choosing it gives a message in the panel
    // instead of a box and takes the entry out.
    window->Button5Menu->actions()[1]->trigger();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window->Panel1->text(),
              QString::fromUtf8("Soubor už neexistuje a byl odebrán ze seznamu: \"") +
                  path("c.lnr") + "\"");
    // Two files, the separator and the clearing entry.
    EXPECT_EQ(recentTexts().size(), 4);

    window->ClearRecentItem->trigger();
    EXPECT_EQ(recentTexts().size(), 2);
}

TEST_F(DesktopItems, ADropOpensOneProjectAsOpenDoes) {
    writeDrawing("one.lnr", oneLine(150));
    folder.write("bad.lnr", "x\r\n");
    drop({QUrl::fromLocalFile(path("one.lnr")), QUrl::fromLocalFile(path("bad.lnr"))});
    EXPECT_EQ(window->Panel1->text(),
              QString::fromUtf8("Přetáhněte sem jediný soubor, ne více souborů ani složku."));
    drop({QUrl::fromLocalFile(folder.path())});
    // Checked after both refused drops: neither the pair, although one.lnr is good, nor the folder
    // has loaded anything.
    EXPECT_EQ(window->Editor.Doc.LineCount, 0);
    EXPECT_TRUE(boxes.empty());

    // The same unreadable file is dropped and then opened with the button, so boxes[0] comes from
    // the drop and boxes[1] from Open.
    drop({QUrl::fromLocalFile(path("bad.lnr"))});
    chosen = {path("bad.lnr")};
    window->Button5->click();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, boxes[1].text) << "Open's box";
    EXPECT_EQ(window->Editor.Doc.LineCount, 0);

    drop({QUrl::fromLocalFile(path("one.lnr"))});
    EXPECT_EQ(lineY(), 150);
    EXPECT_TRUE(recentTexts().first().endsWith("one.lnr"));
}

TEST_F(DesktopItems, CopyPutsTheCanvasAndItsVectors) {
    window->Editor.Doc = oneLine(100);
    // The document was set directly, so the canvas has to be redrawn to show it.
    window->RedrawAll();
    window->CopyItem->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data("image/png"), "PNG"));
    ASSERT_EQ(png.size(), QSize(372, 300));
    EXPECT_EQ(png.pixel(100, 100), qRgb(0, 0, 0)) << "the line as shown";
    EXPECT_EQ(png.pixel(100, 50), qRgb(255, 255, 255));
    const QByteArray svg = data->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 372 300\""));
    // The vector points lie at pixel centres, half a unit further on: 40 becomes 40.5 and 100
    // becomes 100.5.
    EXPECT_TRUE(svg.contains("points=\"40.5,100.5 320.5,100.5 \""));
    EXPECT_EQ(window->CopyItem->shortcut(), QKeySequence(QKeySequence::Copy));
}

TEST_F(DesktopItems, PrintsOnePageFittedOrAtTrueSize) {
    window->Editor.Doc = oneLine(100);
    window->RedrawAll();
    const struct {
        const char* tag;
        QAction* item;
        bool preview;
    } rows[] = {
        {"fitted", window->PrintItem, false},
        {"true size", window->PrintTrueSizeItem, false},
        {"preview", window->PreviewItem, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const QString file = path("print.pdf");
        // A file left by the row before must not pass for this row's output.
        QFile::remove(file);
        // Stands in for the user's printer settings and accepts them by returning true. It refers
        // to the file name of this pass, so each row sets it anew.
        printer = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            p.setPageSize(QPageSize(QPageSize::A4));
            p.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        row.item->trigger();
        const PrintedPdf pdf = readPrintedPdf(file);
        ASSERT_EQ(pdf.pages.size(), 1u);
        // A4 on its side is 297 by 210 mm; at 72 points to 25.4 mm that is about 842 by 595.
        EXPECT_EQ(pdf.pages[0], (PdfSize{842, 595}));
        EXPECT_TRUE(pdf.pictures.empty()) << "vectors, no picture";
    }
    // One of the three rows is the preview; the other two go through the print dialog.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(printDialogs, 2);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
