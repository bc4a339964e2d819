// The Info and Help windows shown by the main window's buttons, with a
// scripted modal showing that records the window instead of waiting for a
// user.
#include "DrawingWindow.h"

#include "Settings.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "LinkLabel.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

using linoria::TForm1;
using linoria::TForm2;
using linoria::TForm3;

namespace {

// Presses the main window's Info and Help buttons and checks what the user would see: the lines of
// the text file, the caption and size, the error box, and the labels that open links. The fixture
// points the main window at a temporary folder and replaces modal showing with a function that
// copies the window's state into a Showing and returns at once. A test therefore writes the file
// first, clicks, and then reads the recorded showings, boxes or links.
struct Showing {
    QString caption;
    QSize size;
    QStringList items;
};

QStringList items(const QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

// sendEvent() delivers the move before it returns, so the caller can check the colours at once.
// The real mouse pointer is not moved.
void moveMouseOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The main window with its Info and Help windows, the texts written into its
// start-up folder.
class TextWindows : public DrawingWindow {
protected:
    TextWindows() {
        form.StartupDirectory = startup.path(); // set by the first activation
        form.SetInfoAndHelpWindows(info, help);
        // The cast holds because the windows shown this way are info and help, and both are
        // TextWindows. The list's lines are copied here because the next press refills the same
        // list.
        modal = [this](QDialog& window) {
            auto& shown = static_cast<linoria::TextWindow&>(window);
            showings.push_back({window.windowTitle(), window.size(), items(shown.ListBox1)});
        };
    }

    // form must stay declared above info and help, since their initialisers take its address.
    TForm1& form = create();
    TForm2 info{&form};
    TForm3 help{&form};
    std::vector<Showing> showings;
};

TEST_F(TextWindows, ListShowsEveryLineOfTheFile) {
    struct Row {
        const char* tag;
        std::string bytes;
        QStringList lines;
    };
    // A line end closes a line and does not open another: "first\r\n\r\nthird\r\n" gives three
    // items, not four. The Windows-1250 literal is split after \xec because a hex escape takes all
    // the hex digits that follow it, and the "d" and "a" of the word are hex digits.
    const Row rows[] = {
        {"empty file", "", {}},
        {"empty middle line kept", "first\r\n\r\nthird\r\n", {"first", "", "third"}},
        {"last line without a line end", "one\r\ntwo", {"one", "two"}},
        {"blanks kept, nothing interpreted", "  a\tb  \r\n0\r\n", {"  a\tb  ", "0"}},
        {"Ctrl-Z ends the file", "shown\r\n\x1ahidden\r\n", {"shown"}},
        {"UTF-8 text", "Nápověda\r\n", {QString::fromUtf8("Nápověda")}},
        {"Windows-1250 text",
         "N\xe1pov\xec"
         "da\r\n",
         {QString::fromUtf8("Nápověda")}},
    };
    struct Window {
        const char* name;
        QPushButton* button;
        QString caption;
        QSize size;
    };
    const Window windows[] = {{"info.txt", form.Button1, "Info", QSize(212, 343)},
                              {"help.txt", form.Button7, "Help", QSize(312, 390)}};
    for (const Window& window : windows) {
        for (const Row& row : rows) {
            // Cleared for every row, so that showings[0] below belongs to this click.
            showings.clear();
            startup.write(window.name, row.bytes);
            window.button->click();
            // Must be an ASSERT: without a showing, the lines below would read past the end of the
            // vector.
            ASSERT_EQ(showings.size(), 1u) << window.name << ": " << row.tag;
            EXPECT_EQ(showings[0].caption, window.caption) << row.tag;
            EXPECT_EQ(showings[0].size, window.size) << row.tag;
            EXPECT_EQ(showings[0].items, row.lines) << window.name << ": " << row.tag;
        }
    }
    EXPECT_TRUE(boxes.empty());
}

// The same window object serves all three presses, so loading has to replace the list's lines. The
// second press would show lines added twice, the third a text kept from before.
TEST_F(TextWindows, EveryPressReadsTheFileAgain) {
    startup.write("info.txt", "a\r\nb\r\n");
    form.Button1->click();
    form.Button1->click();
    startup.write("info.txt", "edited\r\n");
    form.Button1->click();
    ASSERT_EQ(showings.size(), 3u);
    EXPECT_EQ(showings[1].items, QStringList({"a", "b"})); // not doubled
    EXPECT_EQ(showings[2].items, QStringList{"edited"});
}

// The first press succeeds and fills the list. The second must add no showing, so the count stays
// at 1, and must leave the earlier line in the list.
TEST_F(TextWindows, MissingFileShowsTheErrorAndNoWindow) {
    startup.write("help.txt", "earlier\r\n");
    form.Button7->click();
    QFile::remove(startup.path("help.txt"));
    form.Button7->click();
    EXPECT_EQ(showings.size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
    EXPECT_EQ(boxes[0].text, "File not found.");
    EXPECT_EQ(items(help.ListBox1), QStringList{"earlier"});
}

TEST_F(TextWindows, OkClosesTheWindow) {
    // show() does not go through the scripted modal function, so the window is really open when Ok
    // is clicked; a window that was not shown would pass the check below anyway.
    info.show();
    info.Button1->click();
    EXPECT_FALSE(info.isVisible());
}

// The label under the mouse is red, the other two blue; a click opens the
// label's target and turns it blue again.
TEST_F(TextWindows, LinkLabelsFollowTheMouseAndOpenTheirTargets) {
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (linoria::TextWindow* window :
         {static_cast<linoria::TextWindow*>(&info), static_cast<linoria::TextWindow*>(&help)}) {
        struct Step {
            const char* tag;
            QWidget* over;
            std::vector<bool> red; // Label2, Label3, Label4
        };
        // The order matters, as each step starts from the colours the one before left. Only moves
        // are sent, no leave events, so going from Label2 to Label3 must itself turn Label2 blue.
        // The list is entered through its viewport, the child widget that gets the mouse events of
        // a scroll area.
        const Step steps[] = {
            {"onto Label2", window->Label2, {true, false, false}},
            {"straight onto Label3", window->Label3, {false, true, false}},
            {"onto Label4", window->Label4, {false, false, true}},
            {"onto the list", window->ListBox1->viewport(), {false, false, false}},
            {"onto Label2 again", window->Label2, {true, false, false}},
            {"onto the Ok button", window->Button1, {false, false, false}},
            {"onto Label3 again", window->Label3, {false, true, false}},
            {"onto the window", window, {false, false, false}},
        };
        for (const Step& step : steps) {
            moveMouseOver(step.over);
            EXPECT_EQ((std::vector<bool>{window->Label2->isRed(), window->Label3->isRed(),
                                         window->Label4->isRed()}),
                      step.red)
                << window->windowTitle().toStdString() << ": " << step.tag;
        }

        // Cleared for each window, so the three targets expected below come from this window's
        // labels alone, in the order of the clicks.
        links.clear();
        for (ui::LinkLabel* label : {window->Label2, window->Label3, window->Label4}) {
            // Turns the label red first; otherwise the check for blue after the click would prove
            // nothing.
            moveMouseOver(label);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2),
                              label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            // The release names the left button as its cause but lists no button as held, since it
            // is already up.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                                label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(label, &press);
            QApplication::sendEvent(label, &release);
            EXPECT_FALSE(label->isRed());
        }
        EXPECT_EQ(links,
                  (std::vector<QString>{QString::fromUtf8(linoria::settings::MakerWebTarget),
                                        QString::fromUtf8(linoria::settings::MakerEmailTarget),
                                        QString::fromUtf8(linoria::settings::SecondWebTarget)}));
    }
    // Without this scheme the address would not be opened as a mail link.
    EXPECT_TRUE(QString::fromUtf8(linoria::settings::MakerEmailTarget).startsWith("mailto:"));
}

} // namespace
