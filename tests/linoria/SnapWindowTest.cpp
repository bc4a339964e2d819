// Snapping in the window: the key "%", the tolerance box's context-menu
// item, the remembered choice, the description and the marker, which never
// leaves a pixel on the canvas.
#include "DrawingWindow.h"

#include "Controls.h"
#include "Settings.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the real window by key presses, mouse clicks and direct calls of the image's mouse
// handlers, and follows snapping from the menu item and its stored setting to the marker and the
// finished line. The stored choice is removed before and after each test, so a test begins with
// snapping off and passes nothing on. A test first opens the window, then toggles snapping and
// draws, and finally compares the marker, the document and the pixels.
class SnapWindow : public DrawingWindow {
protected:
    SnapWindow() { forget(); }
    ~SnapWindow() override { forget(); }

    // Reads the setting from the store, not from the window. A missing key gives an invalid
    // QVariant, whose toBool() is false, so "not stored" and "stored as off" look the same here.
    static bool remembered() {
        return QSettings(QString::fromUtf8(linoria::settings::SettingsOrganization),
                         QString::fromUtf8(linoria::settings::SettingsApplication))
            .value(QString::fromUtf8(linoria::settings::SnapToPointsKey))
            .toBool();
    }
    static void forget() {
        QSettings(QString::fromUtf8(linoria::settings::SettingsOrganization),
                  QString::fromUtf8(linoria::settings::SettingsApplication))
            .remove(QString::fromUtf8(linoria::settings::SnapToPointsKey));
    }

    // The key goes to the control that has the focus, as a user's would, and to the window itself
    // when nothing has it.
    void percent() {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), Qt::Key_Percent);
    }

    // Takes image coordinates and calls the handlers without Qt events. The move passes no button,
    // so the window has to know from the press that a drag is running.
    void drag(QPoint from, QPoint to) {
        linoria::TForm1& f = *window;
        f.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
        f.Image3MouseMove(Qt::NoModifier, to.x(), to.y());
        f.Image3MouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    }
};

TEST_F(SnapWindow, OffAtFirstStartThenToggledAndRemembered) {
    linoria::TForm1& f = start();
    EXPECT_FALSE(f.Editor.Snapping);
    EXPECT_FALSE(f.SnapToPoints->isChecked());
    EXPECT_EQ(f.SnapToPoints->text(), QString::fromUtf8("Přichytávat k bodům"));
    EXPECT_TRUE(f.GroupBox5->actions().contains(f.SnapToPoints));
    EXPECT_EQ(f.GroupBox5->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_TRUE(f.GroupBox5->accessibleDescription().isEmpty());

    percent();
    EXPECT_TRUE(f.Editor.Snapping);
    EXPECT_TRUE(f.SnapToPoints->isChecked());
    EXPECT_EQ(f.GroupBox5->accessibleDescription(), f.SnapToPoints->text());

    // The next start finds it on; the item turns it off again.
    window.reset();
    // The first window is gone, so `f` must not be used below this point. The setting is not
    // cleared in between, which is what lets the second window find it.
    linoria::TForm1& again = start();
    EXPECT_TRUE(again.Editor.Snapping);
    again.SnapToPoints->trigger();
    EXPECT_FALSE(again.Editor.Snapping);
    EXPECT_FALSE(again.SnapToPoints->isChecked());
    EXPECT_TRUE(again.GroupBox5->accessibleDescription().isEmpty());
    EXPECT_FALSE(remembered());

    QTest::mouseClick(again.Image2, Qt::LeftButton); // English
    EXPECT_EQ(again.SnapToPoints->text(), QStringLiteral("Snap to points"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SnapWindow, MarkerShowsTheKeyPointAndLeavesNoPixel) {
    linoria::TForm1& f = start();
    // Drawn before snapping is on, so the line's ends, the key points used below, are exactly (40,
    // 60) and (140, 60).
    drag({40, 60}, {140, 60});
    percent();
    ASSERT_TRUE(f.Editor.Snapping);
    QTest::mouseClick(f.RadioButton8, Qt::LeftButton); // two points
    const core::Bitmap before = f.Image3->picture();
    const QImage shown = f.Image3->grab().toImage();

    // One pixel off the line end each way: the marker must be centred on (140, 60), not on the
    // pointer.
    f.Image3MouseMove(Qt::NoModifier, 141, 59);
    ASSERT_TRUE(f.SnapMark->isVisible());
    EXPECT_EQ(f.SnapMark->geometry().center(), QPoint(140, 60));
    EXPECT_TRUE(f.Image3->picture() == before);
    f.Image3MouseMove(Qt::NoModifier, 200, 200);
    EXPECT_FALSE(f.SnapMark->isVisible());
    EXPECT_TRUE(f.Image3->picture() == before);
    EXPECT_EQ(f.Image3->grab().toImage(), shown);

    // A two-point line drawn with the marker up takes the marked point.
    f.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, 100, 150);
    f.Image3MouseUp(Qt::LeftButton, Qt::NoModifier, 100, 150);
    f.Image3MouseMove(Qt::NoModifier, 39, 61);
    EXPECT_EQ(f.SnapMark->geometry().center(), QPoint(40, 60));
    f.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, 39, 61);
    f.Image3MouseUp(Qt::LeftButton, Qt::NoModifier, 39, 61);
    ASSERT_EQ(f.Editor.Doc.LineCount, 2);
    // The second click, at (39, 61), is stored as the line's X1 and Y1, moved to (40, 60). Lines
    // count from 1, so the new line is Lines[2].
    EXPECT_EQ(f.Editor.Doc.Lines[2].X1, 40);
    EXPECT_EQ(f.Editor.Doc.Lines[2].Y1, 60);

    // Turned off, the marker goes at once.
    percent();
    EXPECT_FALSE(f.SnapMark->isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SnapWindow, RubberBandIsTheSameAsAtTheSnappedPoints) {
    // The rubber line dragged across key points with the marker up leaves
    // the very pixels that the same drag without snapping leaves when its
    // pointer goes through the points snapped to.
    linoria::TForm1& f = start();
    drag({40, 60}, {140, 60});
    const QPoint press(100, 150);
    // Only the first and third moves are near a line end: (139, 61) becomes (140, 60) and (41, 59)
    // becomes (40, 60). The other two stay as they are in both lists.
    const QPoint moves[] = {{139, 61}, {160, 90}, {41, 59}, {180, 120}};
    const QPoint snapped[] = {{140, 60}, {160, 90}, {40, 60}, {180, 120}};
    auto midDrag = [&](const QPoint* path) {
        f.Image3MouseDown(Qt::LeftButton, Qt::NoModifier, press.x(), press.y());
        for (int i = 0; i < 4; ++i)
            f.Image3MouseMove(Qt::NoModifier, path[i].x(), path[i].y());
        // The picture has to be taken before EndDrag(), while the drag is still under way.
        const core::Bitmap seen = f.Image3->picture();
        f.EndDrag();
        return seen;
    };
    // This run needs the exact points, because snapping is still off until percent() below.
    const core::Bitmap free = midDrag(snapped);
    percent();
    const core::Bitmap snapping = midDrag(moves);
    EXPECT_TRUE(snapping == free);
    // The one line is the base line: neither unfinished drag has added its own.
    EXPECT_EQ(f.Editor.Doc.LineCount, 1);
}

} // namespace
