// "&Nový", "&Otevřít" and "&Uložit" through the real window and its button
// bindings, with scripted file dialogs and boxes.
#include "DrawingWindow.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include "ProjectFile.h"
#include "Unit1.h"

#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using linoria::TForm1;

namespace {

// One object of each kind, as the gestures leave them.
linoria::Document sampleDrawing() {
    linoria::Document doc;
    doc.LineCount = 2;
    doc.Lines[1] = {0, 0, 10, 20, 1, 2, -2};
    doc.Lines[2] = {-40, 50, 400, 60, 1, (long double)10 / 440, (long double)10 / -440};
    doc.EllipseCount = 1;
    doc.Ellipses[1] = {100, 50, 40, 90, -30, 20, 900, 400, -(400.0L / 900.0L)};
    doc.CircleCount = 1;
    doc.Circles[1] = {60, 60, 20, 20, -20, 400};
    return doc;
}

// The window holding the sample drawing, a first point given; files are
// saved to and opened from a folder of their own.
class FileButtons : public DrawingWindow {
protected:
    void SetUp() override {
        form.Editor.Doc = sampleDrawing();
        form.Editor.CurrentMessage = 3;
        form.Editor.State.AwaitingFirstPoint = false; // a first point is given
        form.Panel1->setText("status");
        form.Panel2->setText("[1,2]");
        form.RedrawAll();
    }

    QString path(const char* name) const { return folder.path(name); }
    std::string drawingBytes() const { return linoria::writeProject(form.Editor.Doc); }
    core::Bitmap canvas() { return form.Image3->picture(); }
    // What the buttons must leave alone.
    void expectEditorStateKept() {
        EXPECT_EQ(form.Editor.CurrentMessage, 3);
        EXPECT_FALSE(form.Editor.State.AwaitingFirstPoint);
        EXPECT_EQ(form.Panel1->text(), "status");
        EXPECT_EQ(form.Panel2->text(), "[1,2]");
    }

    TempFolder folder;
    TForm1& form = create();
};

TEST_F(FileButtons, DialogsOfferProjectFiles) {
    struct Row {
        const char* tag;
        QPushButton* button;
        bool save;
    };
    const Row rows[] = {{"open", form.Button5, false}, {"save", form.Button6, true}};
    for (const Row& row : rows) {
        files.clear();
        row.button->click();
        ASSERT_EQ(files.size(), 1u) << row.tag;
        const ui::FileRequest& r = files.front();
        EXPECT_EQ(r.save, row.save) << row.tag;
        EXPECT_EQ(r.title, "") << row.tag;
        EXPECT_EQ(r.fileName, "*.lnr") << row.tag;
        EXPECT_EQ(r.filterName, "*.lnr") << row.tag;
        EXPECT_EQ(r.filterPattern, "*.lnr") << row.tag;
        EXPECT_EQ(r.defaultExtension, "lnr") << row.tag;
        EXPECT_EQ(r.mustExist, !row.save) << row.tag;
        EXPECT_EQ(r.overwritePrompt, row.save) << row.tag;
    }
}

// Each dialog offers "*.lnr" until a name is chosen in it, then the name
// last chosen in it, in that file's folder; a cancel keeps the name.
TEST_F(FileButtons, EachDialogOffersTheNameLastChosenInIt) {
    writeFile(path("a.lnr"), "0\r\n0\r\n0\r\n");
    struct Row {
        const char* tag;
        QPushButton* button;
        std::optional<QString> chosen;
        QString offered;
        QString folder;
    };
    const QString home = QDir::homePath();
    const QString here = QDir(folder.path()).absolutePath();
    const Row rows[] = {
        {"first open", form.Button5, path("a.lnr"), "*.lnr", home},
        {"first save, typed over", form.Button6, path("b"), "*.lnr", home},
        {"open, cancelled", form.Button5, std::nullopt, "a.lnr", here},
        {"save, not the opened name", form.Button6, path("c.lnr"), "b.lnr", here},
        {"open after a cancel, not the saved name", form.Button5, std::nullopt, "a.lnr", here},
        {"save again", form.Button6, std::nullopt, "c.lnr", here},
    };
    for (const Row& row : rows) {
        files.clear();
        chosen.push_back(row.chosen);
        row.button->click();
        ASSERT_EQ(files.size(), 1u) << row.tag;
        EXPECT_EQ(files[0].fileName, row.offered) << row.tag;
        EXPECT_EQ(files[0].directory, row.folder) << row.tag;
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileButtons, CancelChangesNothing) {
    const std::string before = drawingBytes();
    const core::Bitmap picture = canvas();
    for (QPushButton* button : {form.Button5, form.Button6})
        button->click();
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(drawingBytes(), before);
    EXPECT_TRUE(canvas() == picture);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(boxes.empty());
    expectEditorStateKept();
}

TEST_F(FileButtons, SaveNewOpenRestoresTheDrawing) {
    const std::string before = drawingBytes();
    const core::Bitmap picture = canvas();

    chosen.push_back(path("drawing")); // the extension is added
    form.Button6->click();
    EXPECT_EQ(readFile(path("drawing.lnr")), before);

    form.Button4->click();
    EXPECT_EQ(drawingBytes(), "0\r\n0\r\n0\r\n");
    EXPECT_FALSE(canvas() == picture);

    chosen.push_back(path("drawing.lnr"));
    form.Button5->click();
    EXPECT_EQ(drawingBytes(), before);
    EXPECT_TRUE(canvas() == picture);
    EXPECT_TRUE(boxes.empty());
    expectEditorStateKept();
}

// Draw, save, start over, open, and go on drawing with the same window.
TEST_F(FileButtons, DrawingGoesOnAfterOpen) {
    const auto drag = [this](int x1, int y1, int x2, int y2) {
        form.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, x1, y1);
        form.Image3MouseMove(Qt::NoModifier, x2, y2);
        form.Image3MouseUp(Qt::LeftButton, Qt::NoModifier, x2, y2);
    };
    form.Button4->click();
    drag(60, 70, 10, 20);
    chosen.push_back(path("one.lnr"));
    form.Button6->click();
    form.Button4->click();
    chosen.push_back(path("one.lnr"));
    form.Button5->click();
    drag(5, 10, 40, 10);
    EXPECT_EQ(drawingBytes(),
              crlf({"2", "10", "20", "60", "70", "1", " 1.00000000000000E+0000",
                    "-1.00000000000000E+0000", "5", "10", "40", "10", "1",
                    " 0.00000000000000E+0000", " 0.00000000000000E+0000", "0", "0"}));
    EXPECT_TRUE(boxes.empty());
}

// A dialog takes the button's release away from the canvas: a drag that was
// running when the dialog came up is neither saved nor left to follow the
// pointer afterwards.
TEST_F(FileButtons, ADialogDuringADragEndsIt) {
    struct Row {
        const char* tag;
        QPushButton* button;
        std::optional<QString> chosen;
    };
    const Row rows[] = {
        {"save", form.Button6, path("during.lnr")},
        {"cancelled open", form.Button5, std::nullopt},
    };
    form.FormResize(); // the canvas size, as when the window is first shown
    const std::string before = drawingBytes();
    const core::Bitmap picture = canvas();
    for (const Row& row : rows) {
        form.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, 30, 150);
        form.Image3MouseMove(Qt::NoModifier, 200, 160);
        chosen.push_back(row.chosen);
        row.button->click();
        if (row.chosen) {
            EXPECT_EQ(readFile(*row.chosen), before) << row.tag;
        }
        form.Image3MouseMove(Qt::NoModifier, 250, 170);
        EXPECT_FALSE(form.Editor.State.DragActive) << row.tag;
        EXPECT_EQ(drawingBytes(), before) << row.tag;
        EXPECT_TRUE(canvas() == picture) << row.tag;
    }
    EXPECT_TRUE(boxes.empty());
}

// A file may hold a line across the whole 32-bit range: slope 1e-9 through
// y = 10 from x = -2^31 puts it at y = 12.147 for x = 50, which only
// differences taken beyond 32 bits find.
TEST_F(FileButtons, AnOpenedFarApartLineIsPickedWhereItLies) {
    writeFile(path("far.lnr"),
              crlf({"1", "-2147483648", "10", "2147483647", "14", "1", "1e-9", "-1e-9", "0", "0"}));
    chosen.push_back(path("far.lnr"));
    form.Button5->click();
    ASSERT_TRUE(boxes.empty());
    ASSERT_EQ(form.Editor.Doc.LineCount, 1);
    form.RadioButton6->click(); // the delete tool
    struct Row {
        const char* tag;
        int y;
        int linesLeft;
    };
    const Row rows[] = {{"below the line", 8, 1}, {"on the line", 12, 0}};
    for (const Row& row : rows) {
        form.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, 50, row.y);
        form.Image3MouseUp(Qt::LeftButton, Qt::NoModifier, 50, row.y);
        EXPECT_EQ(form.Editor.Doc.LineCount, row.linesLeft) << row.tag;
    }
}

TEST_F(FileButtons, SaveOverwritesAnExistingFile) {
    writeFile(path("old.lnr"), "0\r\n0\r\n0\r\n");
    chosen.push_back(path("old.lnr"));
    form.Button6->click();
    EXPECT_EQ(readFile(path("old.lnr")), drawingBytes());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"old.lnr"});
}

TEST_F(FileButtons, RefusedFileLeavesDrawingAndCanvas) {
    struct Row {
        const char* tag;
        std::optional<std::string> bytes; // nullopt: the file is gone
        const char* message;
    };
    const Row rows[] = {
        {"count above the capacity", "10001\r\n", "Invalid numeric input."},
        {"value that is not a number", "1\r\n0\r\nzero\r\n", "Invalid numeric input."},
        {"real beyond the 6-byte range", "0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1e39\r\n",
         "Floating point overflow."},
        {"file removed after it was chosen", std::nullopt, "File not found."},
    };
    const std::string before = drawingBytes();
    const core::Bitmap picture = canvas();
    for (const Row& row : rows) {
        boxes.clear();
        if (row.bytes)
            writeFile(path("bad.lnr"), *row.bytes);
        else
            QFile::remove(path("bad.lnr"));
        chosen.push_back(path("bad.lnr"));
        form.Button5->click();
        ASSERT_EQ(boxes.size(), 1u) << row.tag;
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled) << row.tag;
        EXPECT_EQ(boxes[0].text, row.message) << row.tag;
        EXPECT_EQ(drawingBytes(), before) << row.tag;
        EXPECT_TRUE(canvas() == picture) << row.tag;
    }
    expectEditorStateKept();
}

// The old file stays whole and the run-time's text is shown.
TEST_F(FileButtons, FailedSaveKeepsTheOldFile) {
    // A folder where the file should go cannot be replaced by a file.
    ASSERT_TRUE(QDir(folder.path()).mkpath("taken.lnr/inside"));
    chosen.push_back(path("taken.lnr"));
    form.Button6->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
    EXPECT_EQ(boxes[0].text, "File access denied.");
    EXPECT_TRUE(QDir(path("taken.lnr/inside")).exists());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"taken.lnr"});
}

} // namespace
