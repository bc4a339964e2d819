// What the programs share beyond their windows: the recent files kept in the
// user's settings, the check of a drop, the clipboard's forms of a picture,
// the print seam, and Qt's own texts on the boxes' buttons.

#include "Clipboard.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "Drop.h"
#include "RecentFiles.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each call builds a new object from the same three strings, so what one call adds reaches the
// next only through the stored settings.
ui::RecentFiles recent() {
    return ui::RecentFiles(QStringLiteral("vl-tests"), QStringLiteral("recent"),
                           QStringLiteral("files"));
}

class Recent : public ::testing::Test {
protected:
    // Clearing on both sides keeps entries left by an aborted run, or by this test, out of the
    // next one.
    Recent() { recent().clear(); }
    ~Recent() override { recent().clear(); }
};

TEST_F(Recent, NewestFirstEachOnceEightAtMost) {
    for (int i = 1; i <= 10; ++i)
        recent().add(QStringLiteral("/views/%1.vtx").arg(i));
    recent().add(QStringLiteral("/views/5.vtx")); // again: moves up, not twice
    // Ten adds leave 10 down to 3, the eight newest; adding 5 again moves it to the front, so the
    // list still has eight entries and 3 stays last.
    const QStringList expected = {"/views/5.vtx", "/views/10.vtx", "/views/9.vtx", "/views/8.vtx",
                                  "/views/7.vtx", "/views/6.vtx",  "/views/4.vtx", "/views/3.vtx"};
    // A new object reads what the settings kept, as the next run would.
    EXPECT_EQ(recent().files(), expected);
    recent().remove(QStringLiteral("/views/10.vtx"));
    EXPECT_EQ(recent().files().size(), 7);
    EXPECT_FALSE(recent().files().contains("/views/10.vtx"));
    recent().clear();
    EXPECT_TRUE(recent().files().isEmpty());
}

TEST_F(Recent, MenuNumbersTheFilesAndEndsWithClear) {
    QMenu menu;
    QAction clear(QStringLiteral("Clear list"));
    QStringList opened;
    const ui::RecentMenuActions actions{[&](const QString& f) { opened << f; }, &clear};
    ui::fillRecentMenu(menu, {"/a/one.vtx", "/b/R&D.vtx"}, actions);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The ampersand in R&D is doubled for the menu, where a single one marks the accelerator, as
    // it does before the numbers 1 and 2.
    EXPECT_EQ(texts, (QStringList{"&1 /a/one.vtx", "&2 /b/R&&D.vtx", "-", "Clear list"}));
    EXPECT_TRUE(clear.isEnabled());
    // Index 1 is the second file; its action must pass on the real path, not the escaped menu
    // text.
    menu.actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList{"/b/R&D.vtx"});

    ui::fillRecentMenu(menu, {}, actions); // filled again: nothing left of the first
    ASSERT_EQ(menu.actions().size(), 2);
    // The clear action belongs to the test, so refilling the menu must take it out without
    // deleting it.
    EXPECT_EQ(menu.actions()[1], &clear);
    EXPECT_FALSE(clear.isEnabled()) << "nothing to clear";
}

// A drop has three outcomes: One with the file's path, Refused for URLs that are not exactly one
// local file, and None when there are no URLs, so that dropped text does not count as a refused
// file.
TEST(Drop, OnlyOneLocalFileIsOpened) {
    TempFolder folder;
    folder.write("a.lnr", "0\r\n");
    folder.write("b.lnr", "0\r\n");
    const QUrl a = QUrl::fromLocalFile(folder.path("a.lnr"));
    const QUrl b = QUrl::fromLocalFile(folder.path("b.lnr"));
    using Kind = ui::DroppedFile::Kind;
    const struct {
        const char* tag;
        QList<QUrl> urls;
        QString text;
        Kind kind;
    } rows[] = {
        {"one file", {a}, {}, Kind::One},
        {"two files", {a, b}, {}, Kind::Refused},
        {"a folder", {QUrl::fromLocalFile(folder.path())}, {}, Kind::Refused},
        {"a web address", {QUrl("https://example.org/a.lnr")}, {}, Kind::Refused},
        {"text only", {}, "a.lnr", Kind::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        QMimeData data;
        // Each format is set only where the row has it, so the text row carries no URL list at all
        // rather than an empty one.
        if (!row.urls.isEmpty())
            data.setUrls(row.urls);
        if (!row.text.isEmpty())
            data.setText(row.text);
        const ui::DroppedFile dropped = ui::droppedFile(data);
        EXPECT_EQ(dropped.kind, row.kind);
        EXPECT_EQ(dropped.path, row.kind == Kind::One ? folder.path("a.lnr") : QString());
    }
}

TEST(Clipboard, HoldsThePictureAsPngBesideTextAndSvg) {
    core::Bitmap picture(3, 2);
    // Bitmap takes its colours as 0xBBGGRR, so 0x0000FF is red; the qRgb checks below would catch
    // red and blue swapped in the PNG.
    picture.setPixel(0, 0, 0x0000FF); // red
    picture.setPixel(2, 1, 0xFF0000); // blue
    ui::copyToClipboard({picture, QStringLiteral("lines"), QByteArray("<svg/>")});
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data("image/png"), "PNG"));
    ASSERT_EQ(png.size(), QSize(3, 2));
    EXPECT_EQ(png.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(png.pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(png.pixel(1, 0), qRgb(255, 255, 255)); // a new bitmap is white
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(3, 2));
    EXPECT_EQ(data->text(), QStringLiteral("lines"));
    EXPECT_EQ(data->data("image/svg+xml"), QByteArray("<svg/>"));
}

TEST_F(ScriptedDialogs, PrintingGoesThroughTheSeam) {
    QPrinter printer;
    EXPECT_FALSE(ui::askPrint(nullptr, printer)) << "unscripted: cancelled";
    int painted = 0;
    ui::showPrintPreview(nullptr, printer, [&](QPrinter&) { ++painted; });
    EXPECT_EQ(painted, 0);
    // this-> is needed because the local QPrinter hides the fixture's callback of the same name.
    this->printer = [](QPrinter&) { return true; };
    EXPECT_TRUE(ui::askPrint(nullptr, printer));
    ui::showPrintPreview(nullptr, printer, [&](QPrinter&) { ++painted; });
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(printDialogs, 2);
    EXPECT_EQ(previews, 2);
}

// The boxes' buttons speak the language of Qt's own texts, with their
// accelerators.
TEST(BoxButtons, FollowTheLanguageOfQtsTexts) {
    // The Czech row comes first, so the English rows after it also show that its texts do not
    // linger.
    const struct {
        const char* locale;
        QStringList confirm;
        QStringList error;
    } rows[] = {
        {"cs_CZ", {"&Ano", "&Ne"}, {"OK"}},
        {"en_GB", {"&Yes", "&No"}, {"OK"}},
        {"", {"&Yes", "&No"}, {"OK"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale);
        ui::setQtTextsLocale(row.locale);
        for (const auto& [kind, expected] : {std::pair{ui::BoxKind::Confirm, row.confirm},
                                             std::pair{ui::BoxKind::Error, row.error}}) {
            auto box = ui::createMessageBox(nullptr, {kind, "Title", "Text"});
            QStringList texts;
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            // Both lists are sorted, so the test does not depend on the order in which the box
            // returns its buttons.
            texts.sort();
            QStringList sorted = expected;
            sorted.sort();
            EXPECT_EQ(texts, sorted);
        }
    }
    // The locale outlasts this test, so it goes back to empty for those that follow.
    ui::setQtTextsLocale({});
}

} // namespace

namespace {

// A drop whose data arrives empty opens what the drag carried on its way.
TEST(Drop, TheDropTakesWhatTheDragCarried) {
    TempFolder folder;
    folder.write("a.lnr", "0\r\n");
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(folder.path("a.lnr"))});
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(folder.path("a.lnr")), QUrl::fromLocalFile(folder.path())});
    const QMimeData empty;
    using Kind = ui::DroppedFile::Kind;

    ui::DropWatch watch;
    // moved remembers the drag's file, and dropped falls back on it when its own data is empty.
    // The fallback is used up at once, so a second empty drop gives None.
    EXPECT_TRUE(watch.moved(file));
    const ui::DroppedFile dropped = watch.dropped(empty);
    EXPECT_EQ(dropped.kind, Kind::One);
    EXPECT_EQ(dropped.path, folder.path("a.lnr"));
    EXPECT_EQ(watch.dropped(empty).kind, Kind::None) << "one drop per drag";

    // A drag that will be refused is remembered too: moved returns true for it, and the empty drop
    // then reports Refused instead of None.
    EXPECT_TRUE(watch.moved(two));
    EXPECT_EQ(watch.dropped(empty).kind, Kind::Refused);
    EXPECT_FALSE(watch.moved(empty));
    // After an empty move, only the drop's own data can supply the file.
    EXPECT_EQ(watch.dropped(file).kind, Kind::One) << "the drop's own data first";
}

} // namespace
