// Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and Esc on the real window, whichever control
// has the focus, with the file buttons answered by scripted dialogs.
#include "DrawingWindow.h"

#include "ProjectFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using linoria::TForm1;

namespace {

// Mouse input goes through the window handle in the form's coordinates, while keys go to whichever
// control has the focus, so a test can move the focus with a click and still draw on the picture.
class UndoKeys : public DrawingWindow {
protected:
    void SetUp() override {
        form = &start();
        // Mapped once, after start(): tests give points in Image3's own pixels, and drag() and
        // click() add this offset.
        origin = form->Image3->mapTo(form, QPoint(0, 0));
    }

    // A key as the user types it, to whatever control has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // With no focused control the focus widget is null, and the form itself gets the key.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : form, k, modifiers);
    }

    // Presses, moves through the midpoint to the end and releases there: (10,20) to (60,20) passes
    // (35,20).
    void drag(QPoint from, QPoint to) {
        QWindow* window = form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, origin + from);
        QTest::mouseMove(window, origin + (from + to) / 2);
        QTest::mouseMove(window, origin + to);
        QTest::mouseRelease(window, Qt::LeftButton, {}, origin + to);
    }

    void click(QPoint at) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, origin + at);
    }

    // Comparing whole project texts covers the coefficients too, which a count of lines or a pixel
    // would miss.
    std::string drawing() const { return linoria::writeProject(form->Editor.Doc); }

    QString writeFile(const char* name, const std::string& bytes) {
        startup.write(name, bytes);
        return startup.path(name);
    }

    TForm1* form = nullptr;
    QPoint origin;
};

TEST_F(UndoKeys, UndoAndBothRedoKeysWorkWithTheFocusOnAToolButton) {
    TForm1& f = *form;
    const std::string empty = drawing();
    drag({10, 20}, {60, 20});
    const std::string line = drawing();
    ASSERT_EQ(f.Editor.Doc.LineCount, 1);
    QTest::mouseClick(f.RadioButton2, Qt::LeftButton); // the ellipse tool, message 5
    // A text that is no message of the editor, so the check after Ctrl+Z shows that the undo wrote
    // the message again.
    f.Panel1->setText("hint");

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(drawing(), empty);
    // The midpoint of the line from (10,20) to (60,20): white when it is wiped, black when it is
    // painted.
    EXPECT_EQ(f.Image3->picture().pixel(35, 20), core::clWhite);
    EXPECT_EQ(f.Panel1->text(), f.MessageText(5));
    EXPECT_EQ(f.StatusText, f.MessageText(5));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(drawing(), line);
    EXPECT_EQ(f.Image3->picture().pixel(35, 20), core::clBlack);
    // Undone once more so that Ctrl+Shift+Z has a step to redo.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(drawing(), line);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(UndoKeys, EscAndCtrlZForgetAFirstPointBeforeAnythingIsTakenBack) {
    TForm1& f = *form;
    drag({10, 20}, {60, 20});
    QTest::mouseClick(f.RadioButton8, Qt::LeftButton); // two points
    // Only the first of the two points, so the gesture stays open and message 1 has given way to
    // message 2.
    click({100, 100});
    ASSERT_FALSE(f.Editor.State.AwaitingFirstPoint);
    ASSERT_EQ(f.Editor.CurrentMessage, 2);

    key(Qt::Key_Escape);
    EXPECT_TRUE(f.Editor.State.AwaitingFirstPoint);
    EXPECT_EQ(f.Editor.CurrentMessage, 1);
    EXPECT_EQ(f.Panel1->text(), f.MessageText(1));
    EXPECT_EQ(f.Image3->picture().pixel(100, 98), core::clWhite); // the marker is gone
    EXPECT_EQ(f.Editor.Doc.LineCount, 1);

    // With a point pending, the first Ctrl+Z only drops it and the line stays; the second finds no
    // gesture and takes the line back.
    click({100, 100});
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(f.Editor.State.AwaitingFirstPoint);
    EXPECT_EQ(f.Editor.Doc.LineCount, 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Editor.Doc.LineCount, 0);
    EXPECT_TRUE(f.isVisible()); // Esc does not close the window
}

TEST_F(UndoKeys, NewAndOpenAreUndoneAndAFailedOpenAddsNothing) {
    TForm1& f = *form;
    drag({10, 20}, {60, 20});
    const std::string line = drawing();
    // A line whose coefficients do not follow from its points.
    const std::string opened = "1\r\n0\r\n0\r\n10\r\n20\r\n1\r\n"
                               " 7.00000000000000E+0000\r\n-7.00000000000000E+0000\r\n0\r\n0\r\n";
    const QString good = writeFile("good.lnr", opened);
    // Reading fails at the word "ten", where a number of the first line's record belongs.
    const QString bad = writeFile("bad.lnr", "1\r\nten\r\n");

    f.Button4->click(); // New
    ASSERT_EQ(f.Editor.Doc.LineCount, 0);
    // Set before the click, because the file dialog is answered while the button's handler runs.
    chosen = {bad};
    f.Button5->click();
    ASSERT_EQ(boxes.size(), 1u);
    // The drag and New are the two steps; the failed open left the history as it was.
    EXPECT_EQ(f.Editor.History.UndoSteps(), 2u);
    chosen = {good};
    f.Button5->click();
    ASSERT_EQ(drawing(), opened);

    // The steps come back newest first: the open gives way to New's empty drawing, then New to the
    // drawn line.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Editor.Doc.LineCount, 0);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(drawing(), line);
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(drawing(), opened); // with the file's own coefficients
    // Still the one box from the failed open: undo and redo raised none.
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace
