// Parameter files and bitmap export in a real main window: save, open,
// the iteration limit as typed, and files that are refused. Every window
// starts in a temporary folder holding the shipped data files; every dialog
// and box is scripted.

#include "ExplorerWindow.h"
#include "StartupFile.h"
#include "TestFiles.h"

#include "Bmp.h"
#include "ImageWidget.h"
#include "Unit1.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vortexa::TForm1;
using Shell = ExplorerWindow;

// The texts of every control a parameter file fills.
std::vector<QString> fileControls(const TForm1& f) {
    // Fixes the index order the tests below depend on: 0 is the limit, 1 and 2 the Julia constant,
    // 3 to 6 the view bounds, 7 to 9 the Newton centre and size, 10 to 12 the set buttons and 13
    // the reference size. This differs from the file, where the set flags come before the bounds.
    std::vector<QString> out = {QString::number(f.SpinEdit1->value())};
    for (const QLineEdit* e :
         {f.Edit5, f.Edit6, f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit7, f.Edit8, f.Edit9})
        out.push_back(e->text());
    for (const QRadioButton* r : {f.RadioButton1, f.RadioButton2, f.RadioButton3})
        out.push_back(r->isChecked() ? "on" : "off");
    // The reference size has no control of its own; the form keeps it in two fields, so it is
    // added here to be compared along with the rest.
    out.push_back(QString::number(f.ReferenceWidth) + "x" + QString::number(f.ReferenceHeight));
    return out;
}

TEST_F(Shell, SaveAfterStartupWritesTheDefaultView) {
    startShown();
    // An empty answer stands for a cancelled dialog. Save has to ask here because no file name is
    // known yet.
    chosen = {std::nullopt};
    form->Uloit1->trigger();
    EXPECT_TRUE(form->CurrentFileName.isEmpty()) << "a cancelled save changes nothing";

    // Given without an extension, so the file name checked below proves that the default extension
    // is added.
    chosen = {path("view")};
    form->SpeedButton2->click();
    // The cancelled dialog was recorded too, hence two requests.
    ASSERT_EQ(files.size(), 2u);
    const ui::FileRequest& r = files.back();
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("Uložit parametry"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("vtx"));
    EXPECT_EQ(r.filterPattern, QStringLiteral("*.vtx"));
    EXPECT_TRUE(r.overwritePrompt);
    const QString file = path("view.vtx");
    EXPECT_EQ(form->CurrentFileName, file);
    // The controls as they stand after start-up must give back the start-up file byte for byte.
    EXPECT_EQ(readFile(file), crlf(StartupFileLines));
    EXPECT_EQ(form->StatusBar1->text(), "Soubor \"" + file + "\" byl uložen.");

    // Save writes to the same file without asking again.
    form->SpinEdit1->setValue(77);
    // The name is known by now, so the number of dialog requests must stay at two.
    form->Uloit1Click();
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(readFile(file).substr(0, 4), "77\r\n");
    EXPECT_TRUE(boxes.empty());
}

// The spin edit takes any typed text; Compute and Save take the limit it
// stands for, and Compute shows the limit it used.
TEST_F(Shell, TypedIterationLimitIsTakenAsItStands) {
    const struct {
        const char* tag;
        QString typed;
        int limit;
    } rows[] = {
        {"above the range", "600", 500}, {"zero", "0", 1},
        {"negative", "-5", 1},           {"not a number", "abc", 1},
        {"in the range", "250", 250},    {"empty", "", 1},
        {"the largest", "500", 500},     {"beyond 32 bits", "99999999999", 1},
    };
    startShown();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        // The text is entered by key presses because setValue would bypass the handling of typed
        // characters, which is what this test is about. For the empty row nothing is typed after
        // the deletion.
        form->SpinEdit1->selectAll();
        QTest::keyClick(form->SpinEdit1, Qt::Key_Backspace);
        QTest::keyClicks(form->SpinEdit1, row.typed);
        EXPECT_EQ(form->SpinEdit1->text(), row.typed) << "every keystroke is kept";

        // Saving has to be checked before Compute, since Compute replaces the typed text. For
        // "600" the file gets 500 while the box still shows 600; only the click on SpeedButton4
        // turns the box to 500.
        chosen = {path("limit.vtx")};
        form->Uloitjako1->trigger();
        EXPECT_EQ(QByteArray::fromStdString(readFile(path("limit.vtx"))).split('\r').front(),
                  QByteArray::number(row.limit));
        EXPECT_EQ(form->SpinEdit1->text(), row.typed) << "a save leaves the text";

        form->SpeedButton4->click();
        EXPECT_EQ(form->MaxIterations, row.limit);
        EXPECT_EQ(form->SpinEdit1->text(), QString::number(row.limit));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, SpinEditArrowsStepWithinTheRange) {
    const struct {
        const char* tag;
        int start;
        Qt::Key key;
        QString shown;
    } rows[] = {
        {"up", 30, Qt::Key_Up, "31"},
        {"down", 30, Qt::Key_Down, "29"},
        {"up at the top", 500, Qt::Key_Up, "500"},
        {"down at the bottom", 1, Qt::Key_Down, "1"},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        form->SpinEdit1->setValue(row.start);
        QTest::keyClick(form->SpinEdit1, row.key);
        EXPECT_EQ(form->SpinEdit1->text(), row.shown);
    }
    // The last row left the value at 1, so a step from the old value would show 2. The typed 600
    // stands for 500, and a step up from there stays at the top.
    form->SpinEdit1->selectAll();
    QTest::keyClicks(form->SpinEdit1, QStringLiteral("600"));
    QTest::keyClick(form->SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("500"))
        << "a typed text steps from its limit";
}

TEST_F(Shell, SavedViewComesBackWhenOpened) {
    startShown();
    form->RadioButton2->click();
    form->Zoom1Click();
    // Taken before the save, so the comparison at the end also covers anything the save itself
    // might alter.
    const std::vector<QString> saved = fileControls(*form);
    const core::Bitmap picture = form->Image1->picture();
    chosen = {path("julia.vtx")};
    form->Uloitjako1->trigger();

    // Moves both the view and the chosen set away from what was saved. Without a real difference,
    // the checks after the open would pass even if the open did nothing.
    form->Zoom1Click();
    form->RadioButton3->click();
    ASSERT_NE(fileControls(*form), saved);

    chosen = {path("julia.vtx")};
    form->SpeedButton1->click();
    EXPECT_EQ(fileControls(*form), saved);
    // Equal pictures show that the numbers written as text keep enough digits to render the same
    // view again. The open draws at once because compute-at-once is on by default.
    EXPECT_TRUE(form->Image1->picture() == picture);
    EXPECT_TRUE(boxes.empty());
}

// An open fills the controls; with compute-at-once it renders the view, without
// it the picture stays and the status line names the file.
TEST_F(Shell, OpenFillsTheControlsAndRenders) {
    // The lines go into the file, and the controls are the full list expected from fileControls
    // afterwards. The Julia box is expected only where the Julia button ends up on.
    struct Case {
        const char* tag;
        std::vector<std::string> lines;
        std::vector<QString> controls;
        bool juliaBoxShown;
        bool computeAtOnce = true;
    };
    const auto with = startupFileWith;
    const std::vector<QString> defaults = {"30",   "0",   "-0,76", "-2,5",   "2,3",
                                           "-2,4", "2,4", "192",   "192",    "140,159999999916",
                                           "on",   "off", "off",   "384x384"};
    auto expect = [&](std::vector<std::pair<int, QString>> changes) {
        std::vector<QString> v = defaults;
        for (const auto& [index, text] : changes)
            v[index] = text;
        return v;
    };
    const Case cases[] = {
        {"iteration limit above the range", with({{1, "9999"}}), expect({{0, "500"}}), false},
        {"iteration limit zero", with({{1, "0"}}), expect({{0, "1"}}), false},
        {"lower-case true is false", with({{4, "FALSE"}, {5, "true"}, {6, "TRUE"}}),
         expect({{10, "off"}, {12, "on"}}), false},
        {"Julia set with its constant and view",
         with({{2, "0,285"}, {3, "0,01"}, {4, "FALSE"}, {5, "TRUE"}, {7, "-1,5"}, {8, "1,5"}}),
         expect({{1, "0,285"}, {2, "0,01"}, {3, "-1,5"}, {4, "1,5"}, {10, "off"}, {11, "on"}}),
         true},
        {"several TRUE lines: the last wins", with({{5, "TRUE"}, {6, "TRUE"}}),
         expect({{10, "off"}, {12, "on"}}), false},
        {"no set chosen", with({{4, "FALSE"}}), expect({{10, "off"}}), false},
        {"Newton view for another image size",
         with({{11, "100"}, {12, "50,5"}, {13, "70"}, {14, "200"}, {15, "100"}}),
         expect({{7, "100"}, {8, "50,5"}, {9, "70"}, {13, "200x100"}}), false},
        {"Julia set without compute-at-once: only the controls",
         with({{4, "FALSE"}, {5, "TRUE"}, {7, "-1"}}), expect({{3, "-1"}, {10, "off"}, {11, "on"}}),
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new window for each case, closed at the end of the loop body, keeps the controls of
        // one case from reaching the next.
        startShown();
        // The action is a toggle that starts switched on, so it is triggered only for the case
        // that wants it off.
        if (!c.computeAtOnce)
            form->Pocitat1->trigger();
        ASSERT_EQ(form->Pocitat1->isChecked(), c.computeAtOnce);
        const core::Bitmap before = form->Image1->picture();
        write("open.vtx", crlf(c.lines));
        chosen = {path("open.vtx")};
        boxes.clear();
        form->Otevt1->trigger();
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
        EXPECT_EQ(fileControls(*form), c.controls);
        // A Qt widget counts as visible only when its window is shown too, so this check needs a
        // window that is really on screen.
        EXPECT_EQ(form->GroupBox4->isVisible(), c.juliaBoxShown);
        EXPECT_FALSE(form->LoadingFile);
        // Opening does not make the file the current one, so a later Save asks for a name instead
        // of writing over it.
        EXPECT_TRUE(form->CurrentFileName.isEmpty());
        // Computed or not, the open message stays, as a zoom's does.
        EXPECT_EQ(status(), "Soubor \"" + path("open.vtx") + "\" byl otevřen.");
        if (!c.computeAtOnce) {
            EXPECT_TRUE(form->Image1->picture() == before);
        }
        stop();
    }
    // The recorded requests remain after the window has been closed; this one belongs to the last
    // case.
    const ui::FileRequest& r = files.back();
    EXPECT_FALSE(r.save);
    EXPECT_TRUE(r.mustExist);
    EXPECT_EQ(r.title, QStringLiteral("Otevřít"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("vtx"));
    EXPECT_EQ(r.filterPattern, QStringLiteral("*.vtx"));
}

TEST_F(Shell, BoxesShowTheBeginningOfTheirTexts) {
    startShown();
    std::vector<std::string> lines = StartupFileLines;
    // These are the nine lines shown in edit boxes, with 1 subtracted to turn line numbers into
    // indices. The four bounds become equal, so the view has no extent, and it must still open
    // without an error box.
    for (int line : {2, 3, 7, 8, 9, 10, 11, 12, 13})
        lines[line - 1] = "-0,123456789012345";
    write("long.vtx", crlf(lines));
    const struct {
        const char* tag;
        std::function<void()> fill;
    } rows[] = {
        {"written by a zoom", [&] { form->Zoom2Click(); }},
        {"put there by an open",
         [&] {
             chosen = {path("long.vtx")};
             form->Otevt1Click();
         }},
    };
    for (const auto& r : rows) {
        r.fill();
        // Setting the text of a Qt line edit leaves the cursor at the end, which scrolls a long
        // text so that its beginning is cut off. Cursor position 0 keeps the sign and first digits
        // in view.
        for (const QLineEdit* e : {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5,
                                   form->Edit6, form->Edit7, form->Edit8, form->Edit9})
            EXPECT_EQ(e->cursorPosition(), 0) << r.tag << ": " << e->text().toStdString();
    }
    // Shows that the open really filled the boxes; otherwise cursors left at 0 by the zoom would
    // satisfy the loop.
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-0,123456789012345"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Shell, BadFileChangesNothing) {
    // The rows carry values unlike the start-up ones, such as the Julia flag, so a file applied in
    // part would show. In the last row thirteen good lines come before the bad one, so no control
    // may change until the whole file has been read.
    const struct {
        const char* tag;
        std::string bytes;
        QString message;
    } cases[] = {
        {"truncated", crlf({"30", "0", "-0,76", "FALSE", "TRUE"}), "Read beyond end of file."},
        {"iteration limit not a number",
         crlf({"many", "1", "1", "FALSE", "TRUE", "FALSE", "1", "1", "1", "1", "1", "1", "1", "9",
               "9"}),
         "Invalid numeric input."},
        {"reference size zero",
         crlf({"5", "1", "1", "FALSE", "TRUE", "FALSE", "1", "1", "1", "1", "1", "1", "1", "0",
               "9"}),
         "Invalid numeric input."},
    };
    startShown();
    // Taken once for all rows: each refused file must leave the window as it was, so the same
    // values hold for the next row.
    const std::vector<QString> before = fileControls(*form);
    const QString status = form->StatusBar1->text();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        write("bad.vtx", c.bytes);
        chosen = {path("bad.vtx")};
        boxes.clear();
        form->Otevt1->trigger();
        // Ends the test when there is no box, since the next lines read the first element.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(fileControls(*form), before);
        EXPECT_FALSE(form->GroupBox4->isVisible());
        EXPECT_EQ(form->StatusBar1->text(), status);
        // The flag must be down after a refused open as well as after a successful one.
        EXPECT_FALSE(form->LoadingFile);
    }
}

TEST_F(Shell, ExportWritesThePictureShown) {
    startShown();
    form->Zoom1Click(); // a picture that is not the start-up one
    chosen = {path("picture")};
    form->SpeedButton3->click();
    const ui::FileRequest& r = files.back();
    EXPECT_TRUE(r.save);
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(r.title, QStringLiteral("Uložit jako BMP"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("bmp"));
    EXPECT_EQ(r.filterPattern, QStringLiteral("*.bmp"));
    const QString file = path("picture.bmp");
    // Reading the file back and comparing it with the picture shown checks the pixels themselves,
    // not merely that a file appeared.
    const core::Bitmap written = core::loadBmp(file.toStdString());
    EXPECT_EQ(written.width(), 384);
    EXPECT_EQ(written.height(), 384);
    EXPECT_TRUE(written == form->Image1->picture());
    EXPECT_EQ(form->StatusBar1->text(), "Soubor \"" + file + "\" byl uložen.");
    // An export must not become the current file, or the next Save would write parameters over the
    // bitmap.
    EXPECT_TRUE(form->CurrentFileName.isEmpty());
}

} // namespace
