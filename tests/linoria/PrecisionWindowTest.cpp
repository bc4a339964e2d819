// Precise drawing in the window: Properties opened by the move tool's
// double-click and by the canvas menu, typed from the keyboard and compared
// pixel by pixel with the same line drawn by a gesture; refused fields; the
// measurement panel; the grid's key, spacing, picture and snapping.
#include "DrawingWindow.h"

#include "Controls.h"
#include "Export.h"
#include "NumberText.h"
#include "PropertiesDialog.h"
#include "Settings.h"
#include "Unit1.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

using linoria::ObjectKind;
using linoria::PropertiesDialog;
using linoria::TForm1;

// Clears the two stored grid keys before and after each test, since a window left with the grid on
// would make the next one start snapping. The destructor also puts back the decimal point, because
// some tests switch the shared separator to a comma.
class PrecisionWindow : public DrawingWindow {
protected:
    PrecisionWindow() { forget(); }
    ~PrecisionWindow() override {
        forget();
        core::setDecimalSeparator('.');
    }

    // A QSettings cannot be copied; the return builds it in place for the caller. Used as a
    // temporary, it is destroyed at the end of the statement, which writes out pending changes.
    static QSettings store() {
        return QSettings(QString::fromUtf8(linoria::settings::SettingsOrganization),
                         QString::fromUtf8(linoria::settings::SettingsApplication));
    }
    static void forget() {
        store().remove(QString::fromUtf8(linoria::settings::GridKey));
        store().remove(QString::fromUtf8(linoria::settings::GridSpacingKey));
    }

    QPoint At(QPoint canvas) const { return window->Image3->mapTo(window.get(), canvas); }
    // The events go to the top-level QWindow, so Qt finds the widget under the point itself. That
    // is why At() first turns canvas coordinates into window ones.
    void Drag(QPoint from, QPoint to) {
        QWindow* w = window->windowHandle();
        QTest::mousePress(w, Qt::LeftButton, {}, At(from));
        QTest::mouseMove(w, At(to));
        QTest::mouseRelease(w, Qt::LeftButton, {}, At(to));
    }

    // Answers the next Properties box: types each text into its field (over
    // what it shows) and presses Enter in the last one.
    void TypeIntoProperties(std::vector<QString> texts) {
        // The texts are captured by value because the handler runs after this function has
        // returned. A failed ASSERT inside leaves only the handler, not the test.
        modal = [this, texts](QDialog& shown) {
            auto* box = dynamic_cast<PropertiesDialog*>(&shown);
            ASSERT_TRUE(box);
            // open() shows the box without waiting, so the handler can go on to type into it and
            // read its result.
            shown.open();
            ++boxesShown;
            for (QLineEdit* field : box->Fields) {
                fieldsShown.push_back(field->text());
                names.push_back(field->accessibleName());
            }
            ASSERT_EQ(box->Fields.size(), texts.size());
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // Without the selection the typed digits would be added to the number already
                // there instead of replacing it.
                box->Fields[i]->selectAll();
                QTest::keyClicks(box->Fields[i], texts[i]);
            }
            QTest::keyClick(box->Fields.back(), Qt::Key_Return);
            accepted = shown.result() == QDialog::Accepted;
            // A refused box stays open. Its visibility is recorded first, because the click on
            // Cancel closes it.
            if (!accepted) {
                stillOpen = shown.isVisible();
                box->CancelButton->click();
            }
        };
    }

    int boxesShown = 0;
    bool accepted = false, stillOpen = false;
    std::vector<QString> fieldsShown, names;
};

TEST_F(PrecisionWindow, PropertiesOfALineDrawTheLineAGestureDraws) {
    TForm1& f = start();
    Drag({10, 20}, {60, 20});
    QTest::mouseClick(f.RadioButton5, Qt::LeftButton); // move tool
    TypeIntoProperties({"30", "40", "200", "150"});
    // (35, 20) is the middle of the line (10, 20)-(60, 20), so the double-click hits it.
    QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, {}, At({35, 20}));
    QCoreApplication::processEvents(); // the box opens once the release is done
    ASSERT_EQ(boxesShown, 1);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(fieldsShown, (std::vector<QString>{"10", "20", "60", "20"}));
    EXPECT_EQ(names, (std::vector<QString>{"Začátek x", "Začátek y", "Konec x", "Konec y"}));
    const linoria::LineRecord& line = f.Editor.Doc.Lines[1];
    EXPECT_EQ((std::array{line.X1, line.Y1, line.X2, line.Y2}), (std::array{30, 40, 200, 150}));
    EXPECT_EQ(f.Editor.History.UndoSteps(), 2u); // the line, then its new ends
    // Held by value, because New and the next gesture repaint the canvas before the comparison.
    const core::Bitmap edited = f.Image3->picture();

    f.Button4->click(); // New
    QTest::mouseClick(f.RadioButton1, Qt::LeftButton);
    Drag({30, 40}, {200, 150});
    EXPECT_TRUE(f.Image3->picture() == edited);

    // Undo takes the typed ends back as one step.
    f.Button4->click();
    // The last tool clicked was the move tool, so the line tool is picked again before the drag.
    QTest::mouseClick(f.RadioButton1, Qt::LeftButton);
    Drag({10, 20}, {60, 20});
    const core::Bitmap drawn = f.Image3->picture();
    QTest::mouseClick(f.RadioButton5, Qt::LeftButton);
    // No new answer is set here: the handler from the first box types 30, 40, 200, 150 once more.
    QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, {}, At({35, 20}));
    QCoreApplication::processEvents();
    f.EditUndo();
    EXPECT_TRUE(f.Image3->picture() == drawn);
}

TEST_F(PrecisionWindow, AFieldThatIsNotANumberOrOutOfRangeIsRefused) {
    TForm1& f = start();
    core::setDecimalSeparator(',');
    Drag({10, 20}, {60, 20});
    // Two kinds of refusal: with a comma as separator "12.5" is not a number, while "1e10" is one
    // but exceeds the limit of 1000000000.
    for (const QString& typed : {QString("12.5"), QString("1e10")}) {
        SCOPED_TRACE(typed.toStdString());
        // Emptied on each pass so that the count of one below belongs to this text alone.
        boxes.clear();
        TypeIntoProperties({"1", "2", typed, "4"});
        QTest::mouseClick(f.RadioButton5, Qt::LeftButton);
        f.ShowCanvasMenu({35, 20});
        ASSERT_TRUE(f.PropertiesItem->isEnabled());
        f.PropertiesItem->trigger();
        // Triggering the action from code does not close the menu, so it is closed by hand.
        f.CanvasMenu->close();
        EXPECT_FALSE(accepted);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, ui::BoxKind::Unhandled);
    }
    // Holds only the message for "1e10", as the list was cleared at the start of that pass.
    EXPECT_EQ(boxTexts(), (std::vector<QString>{"'1e10' není mezi -1000000000 a 1000000000."}));
    // A reference into the document, so the last check of the test sees the ends after the
    // accepted edit.
    const linoria::LineRecord& line = f.Editor.Doc.Lines[1];
    EXPECT_EQ((std::array{line.X1, line.Y1, line.X2, line.Y2}), (std::array{10, 20, 60, 20}));
    // The one step is the drag; a refused box adds none.
    EXPECT_EQ(f.Editor.History.UndoSteps(), 1u);

    // Under the Czech separator a typed decimal comma is a number.
    TypeIntoProperties({"10", "20", "60,4", "30"});
    f.ShowCanvasMenu({35, 20});
    f.PropertiesItem->trigger();
    f.CanvasMenu->close();
    EXPECT_TRUE(accepted);
    // Ends are whole pixels: "60,4" is stored as 60, and Y2 goes from 20 to 30.
    EXPECT_EQ((std::array{line.X1, line.Y1, line.X2, line.Y2}), (std::array{10, 20, 60, 30}));
}

TEST_F(PrecisionWindow, TheCanvasMenuOffersPropertiesOnlyOnAnObject) {
    TForm1& f = start();
    f.ShowCanvasMenu({100, 100});
    EXPECT_FALSE(f.PropertiesItem->isEnabled());
    f.CanvasMenu->close();
    // During a gesture the right button cancels instead.
    f.RadioButton8->click();
    // With this tool a single click leaves the gesture under way after the button is up.
    QTest::mouseClick(f.Image3, Qt::LeftButton, {}, QPoint(30, 40));
    f.ShowCanvasMenu({100, 100});
    EXPECT_FALSE(f.CanvasMenu->isVisible());
}

TEST_F(PrecisionWindow, MeasurementsFollowTheGestureWithTheUsersSeparator) {
    TForm1& f = start();
    core::setDecimalSeparator(',');
    QWindow* w = f.windowHandle();
    // Press and move are sent separately from the release, as the panel must be read while the
    // button is down.
    QTest::mousePress(w, Qt::LeftButton, {}, At({10, 20}));
    QTest::mouseMove(w, At({40, 60}));
    // The steps are 30 right and 40 down, so the length is √(900 + 1600) = 50. Angles run
    // counterclockwise while y grows downwards: 360 - 53.13 = 306.87, shown as 306,9.
    EXPECT_EQ(f.Panel3->text(), "Délka 50  úhel 306,9°");
    QTest::mouseMove(w, At({11, 21}));
    EXPECT_EQ(f.Panel3->text(), "Délka 1,41  úhel 315°");
    QTest::mouseRelease(w, Qt::LeftButton, {}, At({11, 21}));
    EXPECT_EQ(f.Panel3->text(), "Bod [11; 21]");
    // The canvas bitmap holds the drawing only.
    EXPECT_EQ(f.Editor.Doc.LineCount, 1);
}

TEST_F(PrecisionWindow, TheGridIsShownUnderTheDrawingAndSnapsGestures) {
    TForm1& f = start();
    EXPECT_FALSE(f.GridItem->isChecked());
    EXPECT_FALSE(f.GridLines->isVisible());
    QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(f.GridItem->isChecked());
    EXPECT_TRUE(f.Editor.Grid);
    EXPECT_TRUE(store().value(QString::fromUtf8(linoria::settings::GridKey)).toBool());
    for (QAction* item : f.GridSpacingMenu->actions())
        if (item->text() == "20")
            item->trigger();
    EXPECT_EQ(f.Editor.GridSpacing, 20);
    EXPECT_EQ(store().value(QString::fromUtf8(linoria::settings::GridSpacingKey)).toInt(), 20);

    // Tolerance 2: one pixel off a crossing is taken.
    Drag({41, 59}, {81, 99});
    ASSERT_EQ(f.Editor.Doc.LineCount, 1);
    const linoria::LineRecord& line = f.Editor.Doc.Lines[1];
    // (41, 59) moves to the crossing (40, 60) and (81, 99) to (80, 100).
    EXPECT_EQ((std::array{line.X1, line.Y1, line.X2, line.Y2}), (std::array{40, 60, 80, 100}));

    // Seen on screen, under the line; never in the canvas's bitmap.
    const QImage seen = f.Image3->grab().toImage();
    const core::Bitmap& picture = f.Image3->picture();
    // x = 20 is on a vertical grid line and y = 7 is on no horizontal one; the neighbour at x = 21
    // must already be white.
    EXPECT_NE(seen.pixelColor(20, 7), QColor(Qt::white));
    EXPECT_EQ(picture.pixel(20, 7), core::clWhite);
    EXPECT_EQ(seen.pixelColor(21, 7), QColor(Qt::white));
    // (60, 80) is also a grid crossing, so black here shows that the drawing covers the grid.
    EXPECT_EQ(seen.pixelColor(60, 80), QColor(Qt::black)); // the line crosses (60, 80)
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != core::clWhite && picture.pixel(x, y) != core::clBlack &&
                picture.pixel(x, y) != core::clRed)
                FAIL() << "grid pixel in the bitmap at " << x << "," << y;

    // Exports hold the grid only when asked and while it is shown.
    EXPECT_EQ(f.ExportedGrid(), 0);
    f.ExportGridItem->trigger();
    EXPECT_TRUE(f.ExportGridItem->isChecked());
    EXPECT_EQ(f.ExportedGrid(), 20);

    // A new window starts as the user left it.
    window.reset();
    // f, line and picture refer to the window just destroyed and must not be used from here on.
    TForm1& again = start();
    EXPECT_TRUE(again.Editor.Grid);
    EXPECT_EQ(again.Editor.GridSpacing, 20);
    QTest::keyClick(&again, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(again.Editor.Grid);
    EXPECT_FALSE(again.GridLines->isVisible());
    again.ExportGridItem->trigger();
    EXPECT_EQ(again.ExportedGrid(), 0);
}

TEST(ExportWithGrid, TheGridLiesUnderTheDrawingOnlyWhenAsked) {
    core::Bitmap picture(40, 30);
    picture.setPixel(10, 5, core::clBlack);
    // (10, 5) is on the grid line x = 10 but keeps its black; (10, 6) just below takes the grid
    // colour, and (11, 6) is on no line.
    const core::Bitmap shown = linoria::WithGrid(picture, 10);
    EXPECT_EQ(shown.pixel(10, 5), core::clBlack);
    EXPECT_EQ(shown.pixel(10, 6), linoria::GridColour);
    EXPECT_EQ(shown.pixel(0, 0), linoria::GridColour);
    EXPECT_EQ(shown.pixel(13, 20), linoria::GridColour);
    EXPECT_EQ(shown.pixel(11, 6), core::clWhite);

    linoria::Document doc;
    const QColor grid(0xD0, 0xDC, 0xE8);
    auto png = [&](int spacing) {
        const std::string bytes =
            linoria::ExportBytes(linoria::SaveFormat::Png, picture, doc, spacing);
        // fromData decodes into the image's own memory, so bytes may go when the lambda returns.
        return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), int(bytes.size()));
    };
    EXPECT_EQ(png(10).pixelColor(10, 6), grid);
    EXPECT_EQ(png(0).pixelColor(10, 6), QColor(Qt::white));
    auto svg = [&](int spacing) {
        return linoria::ExportBytes(linoria::SaveFormat::Svg, picture, doc, spacing);
    };
    // The document is empty, so this colour can only come from the grid. It is 0xD0, 0xDC, 0xE8 in
    // lower case, as find() tells case apart.
    EXPECT_NE(svg(10).find("#d0dce8"), std::string::npos);
    EXPECT_EQ(svg(0).find("#d0dce8"), std::string::npos);
}

} // namespace
