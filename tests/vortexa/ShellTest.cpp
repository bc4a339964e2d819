// The explorer's shell in a real main window: the About window, links and
// bar toggles. Every window starts in a temporary folder holding the shipped
// data files; every box and link is scripted.

#include "ExplorerWindow.h"

#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using vortexa::TForm1;
using vortexa::TForm2;
using Shell = ExplorerWindow;

// Rewrites About.txt between three showings of the same window and records the list each time. The
// list must follow the file at each showing, with nothing left over from the one before.
TEST_F(Shell, AboutShowsTheFileReadAtEveryShowing) {
    start();
    std::vector<QStringList> shown;
    // Starts from a copy of the backend in use and replaces only the modal handler, so the other
    // scripted parts keep working.
    ui::DialogBackend scripted = ui::dialogBackend();
    scripted.modal = [&](QDialog& window) {
        // A failed ASSERT returns from this lambda only, which requires it to return void. The
        // size check on shown further down then stops the test itself.
        ASSERT_EQ(&window, about.get());
        window.open(); // shown as a modal showing would, without waiting for a user
        QStringList items;
        for (int i = 0; i < about->ListBox1->count(); ++i)
            items << about->ListBox1->item(i)->text();
        shown.push_back(items);
        EXPECT_TRUE(about->isVisible());
        // Closes the window from inside the handler, as a user would, before control goes back to
        // the click that opened it.
        about->Button1->click();
    };
    ui::setDialogBackend(scripted);
    auto showAbout = [&] { form->SpeedButton9->click(); };
    // Covers a blank line, leading spaces, a lone carriage return as a line end and a last line
    // without one. Together they give four items, and the comma splits nothing.
    write("About.txt", "Vortexa\r\n\r\n  keys: Ins, Del\rlast");
    showAbout();
    write("About.txt", "");
    showAbout();
    // Byte 0xC8 has to be read as "Č", as in Windows-1250. The "e" is written as \x65 because a
    // plain "e" would be taken as one more hex digit of the escape before it.
    write("About.txt", "\xC8\x65sky\r\n");
    showAbout();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], QStringList({"Vortexa", "", "  keys: Ins, Del", "last"}));
    // An empty file gives no items at all, not one empty item, and the four earlier ones are gone.
    EXPECT_EQ(shown[1], QStringList());
    EXPECT_EQ(shown[2], QStringList({"Česky"}));
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(form->StartupOk);
    EXPECT_TRUE(boxes.empty());
}

// The file is removed after the start, so the failure comes from the menu item. One error box with
// the text of Label15 is expected, then the main window closes and the About window stays hidden.
TEST_F(Shell, MissingAboutFileEndsTheProgram) {
    startShown();
    QFile::remove(path("About.txt"));
    form->Oprogramu1->trigger();
    EXPECT_EQ(boxTexts(), std::vector<QString>{form->Label15->text()});
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Error);
    EXPECT_FALSE(form->StartupOk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(about->isVisible());
}

TEST_F(Shell, LinkLabelsTurnRedUnderTheMouseAndOpenTheirTargets) {
    start();
    // Hover sequence over the About window: which of Label3, Label4, Label5
    // is red afterwards.
    const std::pair<void (TForm2::*)(), const char*> hovers[] = {
        {&TForm2::Label3MouseMove, "100"}, {&TForm2::Label4MouseMove, "010"},
        {&TForm2::FormMouseMove, "000"},   {&TForm2::Label5MouseMove, "001"},
        {&TForm2::Label5Click, "000"},
    };
    // The rows build on each other: "010" after Label4 also shows that Label3 lost its red, and a
    // click on Label5 clears the red that its hover set.
    for (const auto& [handler, red] : hovers) {
        (about.get()->*handler)();
        // isRed adds 0 or 1 to '0', and the cast turns the int back into a char, which the braces
        // would otherwise reject as narrowing.
        const std::string actual = {char('0' + about->Label3->isRed()),
                                    char('0' + about->Label4->isRed()),
                                    char('0' + about->Label5->isRed())};
        EXPECT_EQ(actual, red);
    }
    about->Label4MouseMove();
    about->Label4Click();
    EXPECT_FALSE(about->Label4->isRed());
    about->Label3Click();

    form->Label12MouseMove();
    EXPECT_TRUE(form->Label12->isRed());
    form->FormMouseMove();
    EXPECT_FALSE(form->Label12->isRed());
    form->Label12MouseMove();
    form->Label12Click();
    EXPECT_FALSE(form->Label12->isRed());
    EXPECT_EQ(form->Label12->toolTip(), form->Label12->text());
    EXPECT_EQ(form->Label12->text(), about->Label5->text());

    // The clicks ran in the order Label5, Label4, Label3, Label12, and the indexes below follow
    // that order.
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0], links[3]) << "Label5 and Label12 share their target";
    EXPECT_TRUE(links[1].startsWith("mailto:"));
    EXPECT_TRUE(links[1].endsWith(about->Label4->text()));
    EXPECT_NE(links[2], links[0]);
}

TEST_F(Shell, BarTogglesResizeTheImage) {
    startShown();
    const struct {
        const char* tag;
        void (TForm1::*toggle)();
        QSize image;
        int imageTop;
        int labelTop;
    } steps[] = {
        {"tool bar hidden", &TForm1::Zobrazit1Click, {384, 417}, 9, 415},
        {"status line hidden too", &TForm1::Zobrazit2Click, {384, 436}, 9, 434},
        {"tool bar shown again", &TForm1::Zobrazit1Click, {384, 403}, 42, 434},
        {"both shown again", &TForm1::Zobrazit2Click, {384, 384}, 42, 415},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tag);
        (form.get()->*s.toggle)();
        EXPECT_EQ(form->Image1->size(), s.image);
        EXPECT_EQ(form->Image1->y(), s.imageTop);
        EXPECT_EQ(form->Label12->y(), s.labelTop);
        // The stored size, the render bitmap and the picture shown must all follow the widget.
        EXPECT_EQ(QSize(form->ImageWidth, form->ImageHeight), s.image);
        EXPECT_EQ(QSize(form->RenderBitmap.width(), form->RenderBitmap.height()), s.image);
        EXPECT_EQ(form->Image1->picture().height(), s.image.height());
        EXPECT_EQ(form->StatusBar1->text(), QStringLiteral("Počítám: 100%")) << "rendered";
    }
    EXPECT_TRUE(form->Zobrazit1->isChecked());
    EXPECT_TRUE(form->Zobrazit2->isChecked());
    EXPECT_FALSE(form->ToolBar1->isHidden());
    EXPECT_FALSE(form->StatusBar1->isHidden());
    EXPECT_EQ(form->GroupBox1->y(), 40);
}

// Starts from the full layout, so the image gains only the status line's height: 384 + 19 = 403.
TEST_F(Shell, HidingTheStatusLineAloneMovesTheLinkDown) {
    startShown();
    form->Zobrazit2->trigger();
    EXPECT_FALSE(form->Zobrazit2->isChecked());
    EXPECT_TRUE(form->StatusBar1->isHidden());
    EXPECT_EQ(form->Image1->size(), QSize(384, 403));
    EXPECT_EQ(form->Label12->y() + form->Label12->height(), 452 - 5);
    // Just under half the new height, 403 / 2 = 201,5.
    EXPECT_EQ(form->Edit8->text(), QStringLiteral("201,499999999884"));
}

} // namespace
