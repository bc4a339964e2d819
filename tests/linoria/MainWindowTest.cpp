// The main window driven as a user would, headless: events go through the
// window system so that the control under the pointer receives them.

#include "DrawingWindow.h"

#include "Controls.h"
#include "Settings.h"
#include "Unit1.h"

#include "LinkLabel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using linoria::TForm1;

namespace {

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The window in its start-up folder, driven through the window system.
class MainWindow : public DrawingWindow {
protected:
    // Moves the pointer over a point of a control, through the window.
    void hover(QWidget* control, QPoint local) {
        // The point is translated from the control's coordinates to the window's, and the event
        // goes to the native window. windowHandle() is null until that exists, so the window must
        // have been started first.
        QTest::mouseMove(window->windowHandle(), control->mapTo(window.get(), local));
    }
    void hover(QWidget* control) { hover(control, control->rect().center()); }

    // Reads the language file again on each call, so the result reflects what the start-up folder
    // holds at that moment. Message numbers count from 1 while the loaded list counts from 0:
    // message 5 is element 4.
    QString message(const char* fileName, int number) {
        const linoria::LanguageTexts texts = linoria::loadLanguageFile(startup.file(fileName));
        return QString::fromStdString(texts.messages.at(number - 1));
    }
};

TEST_F(MainWindow, StartsInCzechWithMessageOneAndTheEnglishFlag) {
    TForm1& f = start();
    EXPECT_EQ(f.windowTitle(), u("Jednoduché Linoria [...Ortelo...]"));
    EXPECT_EQ(f.RadioButton1->text(), u("Pří&mka"));
    EXPECT_EQ(f.Button5->toolTip(), u("Otevřít projekt"));
    EXPECT_EQ(f.GroupBox5->title(), u("odchylka"));
    EXPECT_EQ(f.Panel1->text(), message("cz.lng", 1));
    EXPECT_EQ(f.StatusText, message("cz.lng", 1));
    EXPECT_TRUE(f.Panel2->text().isEmpty());
    EXPECT_TRUE(f.Image2->isVisible());
    EXPECT_FALSE(f.Image1->isVisible());
    // Both flags occupy the same rectangle, so switching language swaps the picture in place and
    // only one of them may be visible.
    EXPECT_EQ(f.Image1->geometry(), f.Image2->geometry());
    EXPECT_EQ(f.Label2->text(), u("02"));
    EXPECT_EQ(f.Editor.State.Tolerance, 2);
    EXPECT_TRUE(f.RadioButton1->isChecked());
    EXPECT_TRUE(f.RadioButton7->isChecked());
    EXPECT_TRUE(f.RadioButton9->isVisible());
    EXPECT_EQ(f.Editor.Doc.LineCount, 0);
    EXPECT_EQ(f.StartupDirectory, QDir(startup.path()).absolutePath());
    EXPECT_EQ(f.Image3->geometry(), QRect(10, 10, 372, 300));
    EXPECT_EQ(f.Editor.CanvasWidth, 372);
    EXPECT_EQ(f.Editor.CanvasHeight, 300);
    EXPECT_TRUE(boxes.empty());

    // A dragged border springs back.
    f.resize(700, 500);
    EXPECT_EQ(f.size(), QSize(TForm1::DesignClientWidth, TForm1::DesignClientHeight));
}

// Puts a marker text into both panels and StatusText, moves the pointer over one control per row
// and compares the panels. A panel still holding the marker was left alone, except over the free
// area, where Panel1 is filled from StatusText and gets the marker that way. Rows expecting the
// current message therefore show that those controls do not take it from StatusText.
TEST_F(MainWindow, StatusPanelsFollowThePointerOverEachControl) {
    TForm1& f = start();
    const QString current = message("cz.lng", 1);
    const QString unchanged = "unchanged";
    const QString credit = u(linoria::settings::CreditLine);
    struct Row {
        const char* tag;
        std::function<QWidget*()> control;
        QPoint local; // (-1, -1): the control's centre
        QString panel1;
        QString panel2;
    };
    const QPoint centre(-1, -1);
    // Over the canvas the position is in canvas coordinates: (120, 45) must read [120,45] wherever
    // the canvas sits in the window. The point-and-centre style sets its hint but leaves the
    // position panel, while the two-point style empties it.
    const std::vector<Row> rows = {
        {"free area of the window", [&] { return &f; }, QPoint(386, 170), unchanged, ""},
        {"tools group box", [&] { return f.GroupBox1; }, QPoint(3, 75), current, ""},
        {"styles group box", [&] { return f.GroupBox4; }, QPoint(3, 90), current, ""},
        {"tolerance group box", [&] { return f.GroupBox5; }, QPoint(3, 20), current, ""},
        {"file group box", [&] { return f.GroupBox2; }, QPoint(3, 50), current, ""},
        {"information group box", [&] { return f.GroupBox3; }, QPoint(3, 50), current, ""},
        {"tolerance digits", [&] { return f.Label2; }, centre, current, ""},
        {"message panel", [&] { return f.Panel1; }, centre, current, ""},
        {"position panel", [&] { return f.Panel2; }, centre, current, ""},
        {"open button", [&] { return f.Button5; }, centre, u("Otevřít projekt"), ""},
        {"quit button", [&] { return f.Button2; }, centre, u("Konec programu"), ""},
        {"help button", [&] { return f.Button7; }, centre, u("Nápověda k programu"), ""},
        {"line tool", [&] { return f.RadioButton1; }, centre, u("Kresli přímku"), ""},
        {"delete tool", [&] { return f.RadioButton6; }, centre, u("Smaž objekt"), ""},
        {"two-point style", [&] { return f.RadioButton8; }, centre, u("Kresli dvěma body"), ""},
        {"point-and-centre style leaves the position", [&] { return f.RadioButton9; }, centre,
         u("Spoj bod se středem objektu"), unchanged},
        {"the visible flag", [&] { return f.Image2; }, centre, u("Changing language to ENGLISH"),
         ""},
        {"link label", [&] { return f.Label1; }, centre, u(linoria::settings::MakerLinkText),
         credit},
        {"canvas", [&] { return f.Image3; }, QPoint(120, 45), current, "[120,45]"},
        {"canvas bevel changes nothing", [&] { return f.Bevel1; }, QPoint(1, 150), unchanged,
         unchanged},
        {"flag bevel changes nothing", [&] { return f.Bevel2; }, QPoint(2, 2), unchanged,
         unchanged},
        {"spin button changes nothing", [&] { return f.SpinButton1; }, centre, unchanged,
         unchanged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        QWidget* control = row.control();
        // The free area shows StatusText, which is stale on purpose here.
        f.StatusText = unchanged;
        // Without this reset, a text left by the previous control could pass for the expected one.
        f.Panel1->setText(unchanged);
        f.Panel2->setText(unchanged);
        hover(control, row.local == centre ? control->rect().center() : row.local);
        EXPECT_EQ(f.Panel1->text(), row.panel1);
        EXPECT_EQ(f.Panel2->text(), row.panel2);
        // Away from the window's free area, so the next row starts elsewhere.
        hover(&f, QPoint(386, 165));
    }
}

TEST_F(MainWindow, TheLinkLabelTurnsRedUnderThePointerAndOpensTheMakersPage) {
    TForm1& f = start();
    hover(f.Label1);
    EXPECT_TRUE(f.Label1->isRed());
    hover(&f, QPoint(386, 170));
    EXPECT_FALSE(f.Label1->isRed());

    // The label is made red again first, so the last check shows that the click itself clears it.
    hover(f.Label1);
    QTest::mouseClick(f.Label1, Qt::LeftButton);
    EXPECT_EQ(links, std::vector<QString>{u(linoria::settings::MakerWebTarget)});
    EXPECT_FALSE(f.Label1->isRed());
}

TEST_F(MainWindow, FlagsSwitchLanguageAndKeepTheCurrentMessageNumber) {
    TForm1& f = start();
    f.RadioButton2->click(); // ellipse tool: message 5
    ASSERT_EQ(f.Editor.CurrentMessage, 5);
    struct Row {
        const char* tag;
        QWidget* flag; // clicked, then hidden
        QWidget* otherFlag;
        int language;
        QString title;
        const char* file;
        std::function<QString()> text; // one text the file sets
        QString expected;
    };
    // The order matters: Image1 is hidden at the start and can be clicked only after the first row
    // has switched to English. Language is 1 for uk.lng and 2 for cz.lng.
    const Row rows[] = {
        {"to English", f.Image2, f.Image1, 1, u("Simple Linoria [...Ortelo...]"), "uk.lng",
         [&] { return f.Image1->toolTip(); }, u("Změna jazyka na ČEŠTINU")},
        {"back to Czech", f.Image1, f.Image2, 2, u("Jednoduché Linoria [...Ortelo...]"), "cz.lng",
         [&] { return f.RadioButton2->text(); }, u("E&lipsa")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        QTest::mouseClick(row.flag, Qt::LeftButton);
        EXPECT_EQ(f.Language, row.language);
        EXPECT_EQ(f.windowTitle(), row.title);
        // The panel is refreshed by the switch itself: message 5 appears from the other file
        // without a pointer move.
        EXPECT_EQ(f.Panel1->text(), message(row.file, 5));
        EXPECT_EQ(row.text(), row.expected);
        EXPECT_TRUE(row.otherFlag->isVisible());
        EXPECT_FALSE(row.flag->isVisible());
        EXPECT_TRUE(f.RadioButton2->isChecked());
    }
    EXPECT_TRUE(boxes.empty());
}

// Every text a language file can set, to compare before and after a load.
QStringList allTexts(const TForm1& f) {
    // The window title and the status panel are left out, as the caller checks them separately.
    // Two lists can be compared item by item because the widget tree stays the same between the
    // calls.
    QStringList texts;
    for (const QAbstractButton* b : f.findChildren<QAbstractButton*>())
        texts << b->text() << b->toolTip();
    for (const QGroupBox* g : f.findChildren<QGroupBox*>())
        texts << g->title();
    texts << f.Image1->toolTip() << f.Image2->toolTip();
    return texts;
}

// Entries that a language file lacks leave the current texts alone. This file holds one pair, ID 1
// and its text, and the title becomes that text followed by the fixed suffix. It is written after
// the start, so it must be read at the click.
TEST_F(MainWindow, AFileWithOnlyTheCaptionChangesOnlyTheCaption) {
    TForm1& f = start();
    const QStringList before = allTexts(f);
    startup.write("uk.lng", "1\r\nTest\r\n");
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    EXPECT_EQ(f.windowTitle(), u("Test [...Ortelo...]"));
    EXPECT_EQ(allTexts(f), before);
    EXPECT_EQ(f.Panel1->text(), message("cz.lng", 1));
    EXPECT_TRUE(boxes.empty());
}

// Entries read before an error still take effect: in the second row ID 1 sets the title to Half
// and ID 1000 sets a message before the line "ID" fails as a number. After either error Language
// is already 1, but the flags are not swapped and the panel is not refreshed.
TEST_F(MainWindow, ALanguageFileErrorKeepsWhatWasAppliedAndTheFlags) {
    struct Row {
        const char* tag;
        // Null and empty differ here: null removes uk.lng, while an empty array would write a file
        // with no content.
        QByteArray bytes; // null: no file
        QString text;
        QString title;
    };
    const Row rows[] = {
        {"missing file", QByteArray(), "File not found.", u("Jednoduché Linoria [...Ortelo...]")},
        {"an ID that is not a number", "1\r\nHalf\r\n1000\r\nnew one\r\nID\r\nx\r\n",
         "Invalid numeric input.", "Half [...Ortelo...]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        if (row.bytes.isNull())
            QFile::remove(startup.path("uk.lng"));
        else
            startup.write("uk.lng", row.bytes.toStdString());
        boxes.clear();
        TForm1& f = start();
        f.RadioButton2->click(); // sets StatusText, the panel waits for a refresh
        // StatusText now holds message 5 while the panel shows the older text, so a refresh after
        // the failed load would change the panel and be noticed.
        const QString panel = f.Panel1->text();

        QTest::mouseClick(f.Image2, Qt::LeftButton);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
        EXPECT_EQ(boxes[0].text, row.text);
        EXPECT_EQ(f.windowTitle(), row.title);
        EXPECT_EQ(f.Language, 1);
        EXPECT_EQ(f.Panel1->text(), panel);
        EXPECT_TRUE(f.Image2->isVisible());
        EXPECT_FALSE(f.Image1->isVisible());
        // Only the row with a file brings a message; ID 1000 fills Messages[1].
        if (!row.bytes.isNull()) {
            EXPECT_EQ(f.Messages[1], u("new one"));
        }
    }
}

// The file is removed before the start, so the error arises during initialisation. The tool tip is
// still Czech because the design itself carries that text, whereas the panel's message comes from
// the file and stays empty.
TEST_F(MainWindow, AMissingCzechFileAtStartLeavesDesignTextsAndAnEmptyPanel) {
    QFile::remove(startup.path("cz.lng"));
    TForm1& f = start();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File not found.");
    EXPECT_EQ(f.Button5->toolTip(), u("Otevřít projekt"));
    EXPECT_TRUE(f.Panel1->text().isEmpty());
    EXPECT_EQ(f.Language, 2);
    // Activating again does not run the initialisation a second time.
    QEvent activation(QEvent::WindowActivate);
    // The file is still absent, so a second initialisation would add another box and the count
    // would become 2.
    QApplication::sendEvent(&f, &activation);
    EXPECT_EQ(boxes.size(), 1u);
}

// Choosing a tool must select dragging, show just the styles that tool offers and set the message
// for the pair of tool and style. Choosing a style afterwards changes the message again: the
// circle gives 5 when dragged and 7 with two points, the perpendicular 9 and 3.
TEST_F(MainWindow, ToolsOfferTheirStylesAndSelectTheirMessages) {
    TForm1& f = start();
    struct Row {
        const char* tag;
        QRadioButton* TForm1::*tool;
        QRadioButton* TForm1::*style; // chosen after the tool, or null
        bool drag, twoPoints, pointAndCentre;
        int message;
    };
    const Row rows[] = {
        {"ellipse offers dragging only", &TForm1::RadioButton2, nullptr, true, false, false, 5},
        {"circle", &TForm1::RadioButton3, nullptr, true, true, false, 5},
        {"circle with two points", &TForm1::RadioButton3, &TForm1::RadioButton8, true, true, false,
         7},
        {"perpendicular", &TForm1::RadioButton4, nullptr, true, true, false, 9},
        {"perpendicular with two points", &TForm1::RadioButton4, &TForm1::RadioButton8, true, true,
         false, 3},
        {"perpendicular, back to dragging", &TForm1::RadioButton4, &TForm1::RadioButton7, true,
         true, false, 9},
        {"move", &TForm1::RadioButton5, nullptr, true, false, false, 11},
        {"delete offers no style", &TForm1::RadioButton6, nullptr, false, false, false, 13},
        {"line offers all three again", &TForm1::RadioButton1, nullptr, true, true, true, 1},
        {"line with point and centre", &TForm1::RadioButton1, &TForm1::RadioButton9, true, true,
         true, 3},
        {"line with two points", &TForm1::RadioButton1, &TForm1::RadioButton8, true, true, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // From another tool with the two-point style, so that choosing the
        // tool has to select dragging again.
        QTest::mouseClick(row.tool == &TForm1::RadioButton1 ? f.RadioButton3 : f.RadioButton1,
                          Qt::LeftButton);
        // Both possible starting tools, line and circle, offer this style; with the ellipse or
        // move tool its button would be hidden.
        QTest::mouseClick(f.RadioButton8, Qt::LeftButton);
        ASSERT_TRUE(f.RadioButton8->isChecked());
        QTest::mouseClick(f.*row.tool, Qt::LeftButton);
        // This holds for the delete tool too, whose dragging button is checked although hidden.
        EXPECT_TRUE(f.RadioButton7->isChecked());
        if (row.style)
            QTest::mouseClick(f.*row.style, Qt::LeftButton);
        EXPECT_EQ(f.RadioButton7->isVisible(), row.drag);
        EXPECT_EQ(f.RadioButton8->isVisible(), row.twoPoints);
        EXPECT_EQ(f.RadioButton9->isVisible(), row.pointAndCentre);
        EXPECT_EQ(f.Editor.CurrentMessage, row.message);
        EXPECT_EQ(f.StatusText, message("cz.lng", row.message));
        EXPECT_TRUE(f.Editor.State.AwaitingFirstPoint);
    }
}

// Clicking the style that is already checked is no change of style, so the first point must
// survive. If it were dropped, the message would fall back to 1 and the click at (80, 40) would
// start a new line instead of finishing this one.
TEST_F(MainWindow, ClickingTheSelectedStyleAgainKeepsTheGesture) {
    TForm1& f = start();
    QTest::mouseClick(f.RadioButton8, Qt::LeftButton);
    QTest::mouseClick(f.Image3, Qt::LeftButton, {}, QPoint(30, 40)); // first point
    ASSERT_EQ(f.Editor.CurrentMessage, 2);
    QTest::mouseClick(f.RadioButton8, Qt::LeftButton);
    EXPECT_EQ(f.Editor.CurrentMessage, 2);
    EXPECT_FALSE(f.Editor.State.AwaitingFirstPoint);
    // The second click completes the line from the first point.
    QTest::mouseClick(f.Image3, Qt::LeftButton, {}, QPoint(80, 40));
    ASSERT_EQ(f.Editor.Doc.LineCount, 1);
    EXPECT_EQ(f.Editor.Doc.Lines[1].X1, 30);
    EXPECT_EQ(f.Editor.Doc.Lines[1].X2, 80);
}

TEST_F(MainWindow, ALineDraggedOnTheCanvasIsStoredAndDrawn) {
    TForm1& f = start();
    QWindow* window = f.windowHandle();
    // Events are sent in window coordinates while the expectations use canvas coordinates; adding
    // origin converts between them.
    const QPoint origin = f.Image3->mapTo(&f, QPoint(0, 0));
    QTest::mousePress(window, Qt::LeftButton, {}, origin + QPoint(10, 20));
    EXPECT_EQ(f.Panel1->text(), message("cz.lng", 2));
    // This detour ends two pixels below the final line, which gives the last pixel check a spot
    // that only the rubber line had reached.
    QTest::mouseMove(window, origin + QPoint(35, 22));
    EXPECT_EQ(f.Panel2->text(), "[35,22]");
    QTest::mouseMove(window, origin + QPoint(60, 20));
    QTest::mouseRelease(window, Qt::LeftButton, {}, origin + QPoint(60, 20));

    ASSERT_EQ(f.Editor.Doc.LineCount, 1);
    const linoria::LineRecord& line = f.Editor.Doc.Lines[1];
    EXPECT_EQ((std::array{line.X1, line.Y1, line.X2, line.Y2}), (std::array{10, 20, 60, 20}));
    EXPECT_EQ(line.Orientation, 1);
    EXPECT_EQ(f.Panel1->text(), message("cz.lng", 1));
    EXPECT_EQ(f.Panel2->text(), "[60,20]");

    // Redrawn from the table: the segment, its end markers, no rubber line.
    const core::Bitmap& picture = f.Image3->picture();
    // (35, 20) is the middle of the segment. (10, 18) and (60, 22) lie two pixels off its ends,
    // where the markers reach but the line does not.
    EXPECT_EQ(picture.pixel(35, 20), core::clBlack);
    EXPECT_EQ(picture.pixel(10, 18), core::clRed);
    EXPECT_EQ(picture.pixel(60, 22), core::clRed);
    EXPECT_EQ(picture.pixel(35, 22), core::clWhite);
}

// Three steps up take the starting 2 to 5. Seven steps down would give -2, so the value stops at
// 0. From there three arrow presses up and one down end at 2.
TEST_F(MainWindow, TheSpinButtonStepsTheToleranceWithinItsRange) {
    TForm1& f = start();
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(f.SpinButton1->upButton(), Qt::LeftButton);
    EXPECT_EQ(f.Label2->text(), "05");
    for (int i = 0; i < 7; ++i)
        QTest::mouseClick(f.SpinButton1->downButton(), Qt::LeftButton);
    EXPECT_EQ(f.Label2->text(), "00");
    EXPECT_EQ(f.Editor.State.Tolerance, 0);

    // From the keyboard: Tab after the styles, then the arrow keys.
    f.RadioButton9->setFocus();
    // The key goes to whatever holds the focus, so this step also checks the tab order. The focus
    // must land on the spin button as a whole, not on its up or down button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.SpinButton1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.SpinButton1, Qt::Key_Up);
    QTest::keyClick(f.SpinButton1, Qt::Key_Down);
    EXPECT_EQ(f.Label2->text(), "02");
}

// Closing must show no box even though the drawing holds a new line. The mouse handlers are called
// directly here, with canvas coordinates.
TEST_F(MainWindow, TheQuitButtonClosesWithoutAsking) {
    TForm1& f = start();
    f.Image3MouseDown(Qt::LeftButton, {}, 30, 40);
    f.Image3MouseUp(Qt::LeftButton, {}, 90, 40);
    // Without a stored line, the absence of a question would prove nothing.
    ASSERT_EQ(f.Editor.Doc.LineCount, 1);
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
