#include "ExplorerWindow.h"

#include "ImageWidget.h"
#include "LinkLabel.h"
#include "Navigation.h"
#include "NumberText.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using vortexa::TForm1;

// A main window with every box scripted and recorded.
class Window : public ExplorerWindow {
protected:
    void SetUp() override { start(); }
};

TEST_F(Window, StartsWithTheDefaultViewInItsBoxes) {
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {form->Edit1, "-2,5"}, {form->Edit2, "2,3"}, {form->Edit3, "-2,4"},
        {form->Edit4, "2,4"},  {form->Edit5, "0"},   {form->Edit6, "-0,76"},
        {form->Edit7, "192"},  {form->Edit8, "192"}, {form->Edit9, "140,159999999916"},
    };
    for (const auto& [edit, text] : boxes)
        EXPECT_EQ(edit->text().toStdString(), text) << edit->objectName().toStdString();
    EXPECT_EQ(form->SpinEdit1->value(), 30);
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_FALSE(form->GroupBox3->isHidden());
    EXPECT_TRUE(form->GroupBox4->isHidden());
    EXPECT_TRUE(form->GroupBox5->isHidden());
    EXPECT_TRUE(form->GroupBox6->isHidden());
    EXPECT_TRUE(form->Pocitat1->isChecked());
    EXPECT_TRUE(form->StartupOk);
}

TEST_F(Window, ADoomedStartShowsNoPictureAndClosesUnasked) {
    form->StartupOk = false; // as a failed registry step leaves it
    form->show();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->Image1->picture().pixel(0, 0), core::clWhite);
    EXPECT_EQ(form->Image1->size(), QSize(384, 384)) << "laid out all the same";
}

TEST_F(ShownWindow, FirstShowLaysOutTheDesignAndDrawsTheMandelbrotSet) {
    EXPECT_EQ(form->Client->size(), QSize(540, 452));
    const std::pair<QWidget*, QRect> places[] = {
        {form->Label12, QRect(398, 415, 138, 13)},    {form->GroupBox1, QRect(403, 40, 132, 81)},
        {form->GroupBox3, QRect(403, 183, 132, 134)}, {form->GroupBox6, QRect(403, 271, 132, 51)},
        {form->Bevel2, QRect(5, 40, 388, 388)},       {form->Image1, QRect(7, 42, 384, 384)},
        {form->ToolButton10, QRect(288, 2, 50, 28)},  {form->Gauge1, QRect(338, 2, 200, 28)},
        {form->StatusBar1, QRect(0, 433, 540, 19)},
    };
    for (const auto& [widget, rect] : places)
        EXPECT_EQ(widget->geometry(), rect) << widget->metaObject()->className();
    EXPECT_EQ(topLeft(), 0xF020F7u);
    EXPECT_EQ(status(), QStringLiteral("Počítám: 100%"));
    EXPECT_EQ(form->Gauge1->value(), 100);
    EXPECT_EQ(form->RenderBitmap, form->Image1->picture());
}

TEST_F(ShownWindow, ProgressIsPaintedEveryTenthColumn) {
    struct Recorder : QObject {
        QStringList texts;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                texts << static_cast<QLabel*>(o)->text();
            return false;
        }
    } recorder;
    form->StatusBar1->installEventFilter(&recorder);
    form->SpinEdit1->setValue(1);
    form->SpeedButton4->click();
    form->StatusBar1->removeEventFilter(&recorder);

    QStringList expected;
    for (int x = 0; x < 384; x += 10)
        expected << QStringLiteral("Počítám: %1%").arg(x * 100 / 384);
    expected << QStringLiteral("Počítám: 100%");
    recorder.texts.removeAll(QString()); // the cleared line before the first column
    EXPECT_EQ(recorder.texts, expected);
    EXPECT_EQ(expected[1], QStringLiteral("Počítám: 2%"));
}

TEST_F(ShownWindow, ABadBoxStopsComputeWhereItIsRead) {
    form->SpinEdit1->setValue(50);
    form->Edit1->setText(QStringLiteral("-2"));
    form->Edit5->setText(QStringLiteral("abc"));
    form->Edit6->setText(QStringLiteral("0,5"));
    markStale();
    form->SpeedButton4->click();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Vortexa"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("'abc' is not a valid floating point value."));
    EXPECT_EQ(form->MaxIterations, 50);
    EXPECT_EQ(form->View.plane().XFrom, -2.0);
    EXPECT_EQ(form->View.plane().YTo, 2.4);
    EXPECT_EQ(form->View.juliaIm(), -0.76) << "read after the bad box";
    EXPECT_TRUE(stale());
}

TEST_F(ShownWindow, ASizeConstantBeyondTheSixByteRangeOverflows) {
    form->RadioButton3->setChecked(true);
    form->Edit9->setText(QStringLiteral("1E39"));
    boxes.clear();
    markStale();
    form->Vpoet1->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Floating point overflow."));
    EXPECT_TRUE(stale());
}

TEST_F(ShownWindow, ClosingAsksAndNoKeepsEverything) {
    const std::vector<std::string> before = planeTexts();
    for (auto close : {std::function<void()>([&] { form->close(); }),
                       std::function<void()>([&] { form->Konec1->trigger(); }),
                       std::function<void()>([&] { form->SpeedButton8->click(); })}) {
        boxes.clear();
        close();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Confirm);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Quit?"));
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(planeTexts(), before);
    EXPECT_EQ(topLeft(), 0xF020F7u);
    answerYes = true;
    form->close();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ShownWindow, ADoomedWindowClosesAtActivationWithoutAsking) {
    form->StartupOk = false;
    markStale();
    form->FormResize();
    EXPECT_TRUE(stale()) << "laid out but not rendered";
    form->FormActivate();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ShownWindow, ChoosingASet) {
    struct Row {
        const char* tag;
        QRadioButton* button;
        bool computeAtOnce;
        bool coordinates, julia, centre, size, resetItem;
        std::optional<core::Colour> topLeft; // none: anything but the stale picture
    };
    const Row rows[] = {
        {"Julia, computed at once", form->RadioButton2, true, true, true, false, false, true,
         0xFF20FF},
        {"Newton, computed at once", form->RadioButton3, true, false, false, true, true, false,
         std::nullopt},
        {"Mandelbrot, computed at once", form->RadioButton1, true, true, false, false, false, true,
         0xF020F7},
        {"Julia, not computed: the picture stays", form->RadioButton2, false, true, true, false,
         false, true, 0x123456},
    };
    for (const Row& r : rows) {
        form->Pocitat1->setChecked(r.computeAtOnce);
        form->Edit1->setText(QStringLiteral("-1"));
        markStale();
        r.button->setChecked(true);
        EXPECT_EQ(!form->GroupBox3->isHidden(), r.coordinates) << r.tag;
        EXPECT_EQ(!form->GroupBox4->isHidden(), r.julia) << r.tag;
        EXPECT_EQ(!form->GroupBox5->isHidden(), r.centre) << r.tag;
        EXPECT_EQ(!form->GroupBox6->isHidden(), r.size) << r.tag;
        EXPECT_EQ(form->Pvodn1->isEnabled(), r.resetItem) << r.tag;
        EXPECT_TRUE(form->SpeedButton5->isEnabled()) << r.tag;
        if (r.topLeft) {
            EXPECT_EQ(topLeft(), *r.topLeft) << r.tag;
        } else {
            EXPECT_FALSE(stale()) << r.tag;
        }
        if (r.computeAtOnce && r.coordinates) {
            EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,5", "2,3", "-2,4", "2,4"}))
                << r.tag;
        }
        if (!r.computeAtOnce) {
            EXPECT_EQ(form->Edit1->text(), QStringLiteral("-1")) << r.tag;
        }
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ShownWindow, SelectingTheChosenSetAgainOrWhileLoadingRunsNoReset) {
    form->Edit1->setText(QStringLiteral("-1"));
    markStale();
    form->RadioButton1->setChecked(true);
    form->LoadingFile = true;
    form->RadioButton2->setChecked(true);
    EXPECT_FALSE(form->GroupBox4->isHidden());
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("-1"));
    EXPECT_TRUE(stale());
}

TEST_F(ShownWindow, ResetCommand) {
    form->Zoom1->trigger();
    form->SpeedButton5->click();
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,5", "2,3", "-2,4", "2,4"}));
    EXPECT_EQ(status(), QStringLiteral("Defaults restored"));
    EXPECT_EQ(topLeft(), 0xF020F7u);

    // Newton: the menu item is greyed, the picture button still resets.
    form->Pocitat1->setChecked(false);
    form->RadioButton3->setChecked(true);
    form->Zoom1->trigger();
    EXPECT_EQ(newtonTexts(), (std::vector<std::string>{"192", "192", "280,319999999832"}));
    markStale();
    form->SpeedButton5->click();
    EXPECT_EQ(newtonTexts(), (std::vector<std::string>{"192", "192", "140,159999999916"}));
    EXPECT_EQ(topLeft(), 0x123456u) << "no compute without the check mark";
    EXPECT_EQ(status(), QStringLiteral("Defaults restored"));
}

TEST_F(ShownWindow, ComputeAtOnceToggles) {
    form->Pocitat1Click();
    EXPECT_FALSE(form->Pocitat1->isChecked());
    form->Pocitat1->trigger();
    EXPECT_TRUE(form->Pocitat1->isChecked());
}

TEST_F(ShownWindow, JuliaConstantBoxIsCheckedWhenTheFocusMovesOn) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->RadioButton2->setChecked(true);
    // Alt pressed and released alone works the menu bar from the keyboard.
    auto pressAlt = [&] {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focused, Qt::Key_Alt);
    };
    struct Row {
        const char* tag;
        QLineEdit* box;
        const char* typed;
        std::function<void()> leave;
        int errorBoxes;
        const char* after;
    } rows[] = {
        {"number then letter, focus to the other box", form->Edit6, "1x",
         [&] { form->Edit5->setFocus(); }, 1, "0"},
        {"Alt to the menu bar and back", form->Edit6, "1x",
         [&] {
             pressAlt();
             pressAlt();
         },
         0, "1x"},
        {"Alt to the menu bar, then to the other box", form->Edit6, "1x",
         [&] {
             pressAlt();
             form->Edit5->setFocus();
         },
         1, "0"},
        {"ordinary number", form->Edit6, "0,25", [&] { form->Edit5->setFocus(); }, 0, "0,25"},
        {"letters, focus to a radio button", form->Edit5, "abc",
         [&] { form->RadioButton2->setFocus(); }, 1, "0"},
        {"a tool button takes no focus", form->Edit5, "abc",
         [&] { QTest::mouseClick(form->SpeedButton6, Qt::LeftButton); }, 0, "abc"},
    };
    for (const Row& r : rows) {
        r.box->setFocus();
        r.box->setText(QString::fromUtf8(r.typed));
        boxes.clear();
        r.leave();
        int errors = 0;
        for (const auto& b : boxes)
            if (b.kind == ui::BoxKind::Error) {
                ++errors;
                EXPECT_EQ(b.text, QStringLiteral("Not a number")) << r.tag;
            }
        EXPECT_EQ(errors, r.errorBoxes) << r.tag;
        EXPECT_EQ(r.box->text().toStdString(), r.after) << r.tag;
    }
    // The zoom of the tool button then met the unchecked text in Compute.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().kind, ui::BoxKind::Unhandled);
}

TEST_F(ShownWindow, ZoomShortcutsWinOverTheEditBoxes) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Pocitat1->setChecked(false);
    form->RadioButton2->setChecked(true);
    form->Edit5->setFocus();
    form->Edit5->setText(QStringLiteral("0,3"));
    form->Edit5->setCursorPosition(0);
    QTest::keyClick(form->Edit5, Qt::Key_Delete);
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("0,3"));
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-4,90000000000146", "4,69999999999709",
                                                      "-4,79999999999927", "4,79999999999927"}));
    EXPECT_EQ(status(), QStringLiteral("Zoomed out"));
    QTest::keyClick(form->Edit5, Qt::Key_Insert);
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,50000000000182", "2,29999999999745",
                                                      "-2,39999999999964", "2,39999999999964"}));
    EXPECT_EQ(status(), QStringLiteral("Zoomed in"));
}

TEST_F(ShownWindow, ZoomRendersOnlyWithComputeAtOnce) {
    struct Row {
        const char* tag;
        bool computeAtOnce;
        QAction* zoom;
        const char* status;
        bool rendered;
    };
    const Row rows[] = {
        {"zoom in, computed", true, form->Zoom1, "Zoomed in", true},
        {"zoom out, not computed", false, form->Zoom2, "Zoomed out", false},
    };
    for (const Row& r : rows) {
        form->Pocitat1->setChecked(r.computeAtOnce);
        markStale();
        r.zoom->trigger();
        EXPECT_EQ(status(), QString::fromUtf8(r.status)) << r.tag;
        EXPECT_EQ(topLeft() != 0x123456, r.rendered) << r.tag;
        EXPECT_EQ(form->Gauge1->value(), r.rendered ? 100 : 7) << r.tag;
    }
}

TEST_F(ShownWindow, RubberBandSelection) {
    form->Pocitat1->setChecked(false);
    const core::Bitmap picture = form->Image1->picture();
    auto* image = form->Image1;

    // Dragging draws an inverting frame that moves without a render.
    image->mouseDown(Qt::LeftButton, {}, 100, 100);
    image->mouseMove({}, 200, 150);
    EXPECT_EQ(form->SelectionEnd, QPoint(200, 200));
    EXPECT_NE(form->Image1->picture(), picture);
    image->mouseMove({}, 150, 300);
    EXPECT_EQ(form->SelectionEnd, QPoint(300, 300));
    image->mouseMove({}, 90, 90);
    EXPECT_EQ(form->SelectionEnd, QPoint(100, 100));
    EXPECT_EQ(form->Image1->picture(), picture) << "every frame was erased again";
    image->mouseMove({}, 250, 80);
    image->mouseUp(Qt::LeftButton, {}, 250, 80);
    EXPECT_FALSE(form->Selecting);
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,5", "2,3", "-2,4", "2,4"}))
        << "a flat frame changes nothing";

    // A right press starts nothing; a right release ends a left drag, which
    // renders whatever the check mark says.
    image->mouseDown(Qt::RightButton, {}, 10, 10);
    EXPECT_FALSE(form->Selecting);
    image->mouseDown(Qt::LeftButton, {}, 0, 0);
    image->mouseMove({}, 192, 192);
    image->mouseUp(Qt::RightButton, {}, 192, 192);
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,5", "-0,1", "0", "2,4"}));
    EXPECT_EQ(status(), QStringLiteral("Zoomed in"));
    EXPECT_EQ(form->Image1->picture(), form->RenderBitmap);
    EXPECT_EQ(topLeft(), 0xF020F7u);
}

TEST_F(ShownWindow, AClickWithoutMovementChangesNothing) {
    const core::Bitmap picture = form->Image1->picture();
    form->Image1->mouseDown(Qt::LeftButton, {}, 100, 120);
    form->Image1->mouseUp(Qt::LeftButton, {}, 100, 120);
    EXPECT_FALSE(form->Selecting);
    EXPECT_TRUE(form->Image1->picture() == picture) << "no dot left on the picture";
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,5", "2,3", "-2,4", "2,4"}));
}

TEST_F(ShownWindow, TheFinalFrameIsPlainRed) {
    // A failing compute keeps the old picture, so the frame stays visible.
    form->Edit5->setText(QStringLiteral("abc"));
    const core::Bitmap picture = form->Image1->picture();
    form->Image1->mouseDown(Qt::LeftButton, {}, 50, 60);
    form->Image1->mouseMove({}, 150, 160);
    form->Image1->mouseUp(Qt::LeftButton, {}, 150, 160);
    int red = 0;
    const core::Bitmap& shown = form->Image1->picture();
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 384; ++x) {
            if (shown.pixel(x, y) == picture.pixel(x, y))
                continue;
            const bool onFrame = (x == 50 || x == 149)
                                     ? (y >= 60 && y < 160)
                                     : (y == 60 || y == 159) && x >= 50 && x < 150;
            EXPECT_TRUE(onFrame && shown.pixel(x, y) == core::clRed) << x << "," << y;
            red += onFrame;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-1,875", "-0,625", "0,4", "1,65"}));
}

TEST_F(ShownWindow, NewtonSelection) {
    form->RadioButton3->setChecked(true);
    form->Image1->mouseDown(Qt::LeftButton, {}, 96, 96);
    form->Image1->mouseMove({}, 288, 200);
    form->Image1->mouseUp(Qt::LeftButton, {}, 288, 288);
    EXPECT_EQ(newtonTexts(), (std::vector<std::string>{"192", "192", "280,319999999832"}));
}

TEST_F(ShownWindow, BarsHiddenLayOutALargerImage) {
    struct Row {
        const char* tag;
        bool hideStatus, hideTools;
        QSize image;
        const char* centreY;
        int linkTop;
    } rows[] = {
        {"status line hidden", true, false, QSize(384, 403), "201,499999999884", 434},
        {"tool bar hidden", false, true, QSize(384, 417), "208,5", 415},
    };
    for (const Row& r : rows) {
        stop();
        SetUp();
        form->Pocitat1->setChecked(false);
        markStale();
        form->StatusBar1->setHidden(r.hideStatus);
        if (r.hideTools) {
            // What the tool bar toggle does before it lays the window out.
            form->ToolBar1->hide();
            for (QWidget* w :
                 {static_cast<QWidget*>(form->Bevel1), static_cast<QWidget*>(form->Bevel2),
                  static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->GroupBox1),
                  static_cast<QWidget*>(form->GroupBox2), static_cast<QWidget*>(form->GroupBox3),
                  static_cast<QWidget*>(form->GroupBox4), static_cast<QWidget*>(form->GroupBox5),
                  static_cast<QWidget*>(form->GroupBox6)})
                w->move(w->x(), w->y() - 33);
        }
        form->FormResize();
        EXPECT_EQ(form->Image1->size(), r.image) << r.tag;
        EXPECT_EQ(form->ImageWidth, r.image.width()) << r.tag;
        EXPECT_EQ(form->ImageHeight, r.image.height()) << r.tag;
        EXPECT_EQ(newtonTexts(), (std::vector<std::string>{"192", r.centreY, "140,159999999916"}))
            << r.tag;
        EXPECT_EQ(form->Label12->y(), r.linkTop) << r.tag;
        EXPECT_EQ(form->AspectRatio.value(), vortexa::aspectRatioOf(384, r.image.height()))
            << r.tag;
        EXPECT_EQ(form->RenderBitmap.height(), r.image.height()) << r.tag;
        EXPECT_EQ(form->Image1->picture().height(), r.image.height()) << r.tag;
        EXPECT_FALSE(stale()) << r.tag << ": rendered although compute-at-once is off";
        EXPECT_EQ(planeTexts(), (std::vector<std::string>{"-2,5", "2,3", "-2,4", "2,4"}))
            << r.tag << ": the plane view stretches";
    }
}

TEST_F(ShownWindow, MaximiseAndRestore) {
    form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    const QSize big = form->Image1->size();
    EXPECT_GT(big.width(), 384);
    EXPECT_EQ(form->GroupBox1->x(), form->Client->width() - 137);
    EXPECT_EQ(form->Label12->x(), form->Client->width() - 142);
    EXPECT_EQ(form->Image1->picture(), form->RenderBitmap) << "rendered at the new size";
    form->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(form->Client->size(), QSize(540, 452));
    EXPECT_EQ(form->Image1->size(), QSize(384, 384));
    EXPECT_EQ(form->GroupBox1->x(), 403);
    EXPECT_NEAR(form->View.newton().CentreX, 192, 1e-8);
    EXPECT_NEAR(form->View.newton().CentreY, 192, 1e-8);
    // The size constant follows whichever side was the smaller one each time.
    const double there = big.height() <= big.width() ? big.height() / 384.0 : big.width() / 384.0;
    EXPECT_NEAR(form->View.newton().SizeConstant, 140.16 * there * (384.0 / big.height()), 1e-6);
}

} // namespace
