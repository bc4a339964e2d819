/*
 * Checks the ui widgets by feeding them mouse events through QTest and comparing the signals,
 * sizes and colours that come back. Tests that depend on which widget receives an event show a
 * top-level widget first and then aim at its QWindow, so that Qt does the routing. The others use
 * a widget that is not shown, and grab its picture, read its palette or send it events directly.
 * Each test builds its own widgets and shares no state with the others.
 */
#include "ImageWidget.h"
#include "LinkLabel.h"
#include "MouseMove.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MouseReport {
    char kind; // 'd'own, 'm'ove, 'u'p
    Qt::MouseButton button;
    Qt::KeyboardModifiers shift;
    int x, y;
    bool operator==(const MouseReport&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of MouseReport; otherwise a failure prints raw bytes.
void PrintTo(const MouseReport& r, std::ostream* os) {
    *os << r.kind << " button " << int(r.button) << " shift " << int(r.shift) << " (" << r.x << ","
        << r.y << ")";
}

// windowHandle() is null until the top-level widget has its native window, so tests call this
// before they ask for it. ASSERT_TRUE needs a function that returns void.
void showAndWait(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST(ImageWidget, ReportsMouseInBitmapCoordinatesAlsoOutsideWhileHeld) {
    QWidget host;
    host.resize(100, 100);
    ui::ImageWidget image(&host);
    image.move(10, 20);
    image.setPictureSize(40, 30);
    std::vector<MouseReport> reports;
    QObject::connect(&image, &ui::ImageWidget::mouseDown,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                         reports.push_back({'d', b, s, x, y});
                     });
    QObject::connect(&image, &ui::ImageWidget::mouseMove,
                     [&](Qt::KeyboardModifiers s, int x, int y) {
                         reports.push_back({'m', Qt::NoButton, s, x, y});
                     });
    QObject::connect(&image, &ui::ImageWidget::mouseUp,
                     [&](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
                         reports.push_back({'u', b, s, x, y});
                     });
    showAndWait(host);
    QWindow* window = host.windowHandle();

    enum Action { Move, Press, Release };
    struct Step {
        const char* tag;
        Action action;
        Qt::MouseButton button;
        Qt::KeyboardModifiers shift;
        // In the host's coordinates. The image sits at (10, 20), which is taken off in the
        // expected report: (3, 95) becomes (-7, 75).
        QPoint windowPos;
        std::vector<MouseReport> expected;
    };
    const Qt::KeyboardModifiers none;
    const auto L = Qt::LeftButton, R = Qt::RightButton, N = Qt::NoButton;
    const auto S = Qt::ShiftModifier, C = Qt::ControlModifier;
    // clang-format off
    const std::vector<Step> steps = {
        {"hover without a button",         Move,    N, none, {15, 25}, {{'m', N, none, 5, 5}}},
        {"hover onto the corner",          Move,    N, none, {10, 20}, {{'m', N, none, 0, 0}}},
        {"press with shift",               Press,   L, S,    {10, 20}, {{'d', L, S, 0, 0}}},
        {"drag out to the left and below", Move,    N, none, {3, 95},  {{'m', N, none, -7, 75}}},
        {"release outside",                Release, L, none, {3, 95},  {{'u', L, none, -7, 75}}},
        {"hover outside reaches nobody",   Move,    N, none, {80, 80}, {}},
        {"back onto the far corner",       Move,    N, none, {49, 49}, {{'m', N, none, 39, 29}}},
        {"right press with control",       Press,   R, C,    {49, 49}, {{'d', R, C, 39, 29}}},
        {"right release",                  Release, R, none, {49, 49}, {{'u', R, none, 39, 29}}},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tag);
        // The steps share one widget and a press lasts until its release, so their order matters;
        // only the reports are cleared between them.
        reports.clear();
        // Each event goes to the window and Qt chooses the receiver: the widget under the pointer,
        // or the pressed one while a button is held. The image covers x 10 to 49 and y 20 to 49,
        // so (80, 80) would reach it only during a drag.
        switch (step.action) {
        case Move:
            QTest::mouseMove(window, step.windowPos);
            break;
        case Press:
            QTest::mousePress(window, step.button, step.shift, step.windowPos);
            break;
        case Release:
            QTest::mouseRelease(window, step.button, step.shift, step.windowPos);
            break;
        }
        EXPECT_EQ(reports, step.expected);
    }
}

TEST(ImageWidget, PaintsTheBitmapOneToOne) {
    ui::ImageWidget image;
    image.setPictureSize(2, 2);
    image.picture().setPixel(0, 0, 0x0000FF);
    image.setPictureSize(5, 3); // keeps the old corner, new pixels white
    image.picture().setPixel(4, 2, 0xFF0000);
    // Low byte first: 0x99 is red, 0x66 green and 0x33 blue.
    image.picture().setPixel(1, 1, 0x336699);

    EXPECT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(image.cursor().shape(), Qt::CrossCursor);

    // grab() renders the widget without showing it. The size must match before pixels are read,
    // since a position outside the image has no valid colour.
    const QImage shown = image.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(5, 3));
    struct Row {
        const char* tag;
        int x, y;
        QColor colour;
    };
    const Row rows[] = {
        {"red in the low byte", 0, 0, QColor(255, 0, 0)},
        {"blue in the high byte", 4, 2, QColor(0, 0, 255)},
        {"mixed channels", 1, 1, QColor(0x99, 0x66, 0x33)},
        {"grown area is white", 3, 0, QColor(255, 255, 255)},
        {"kept area stays white", 1, 0, QColor(255, 255, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_EQ(shown.pixelColor(row.x, row.y), row.colour);
    }
}

TEST(LinkLabel, IsBlueOrRedWithAHandCursor) {
    ui::LinkLabel label;
    // Asks for the foreground role on every call, so the check does not depend on which palette
    // role the label uses.
    const auto colour = [&] { return label.palette().color(label.foregroundRole()); };
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(colour(), QColor(0, 0, 255));
    label.setRed(true);
    EXPECT_TRUE(label.isRed());
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    label.setRed(false);
    EXPECT_EQ(colour(), QColor(0, 0, 255));
}

TEST(LinkLabel, ClicksOnlyOnALeftReleaseInside) {
    struct Row {
        const char* tag;
        Qt::MouseButton button;
        QPoint release;
        int clicks;
    };
    const Row rows[] = {
        {"left click", Qt::LeftButton, {5, 5}, 1},
        {"right click", Qt::RightButton, {5, 5}, 0},
        {"left press dragged off", Qt::LeftButton, {5, 40}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        ui::LinkLabel label;
        label.setText(QStringLiteral("www.example.org"));
        label.resize(100, 13);
        int clicks = 0;
        QObject::connect(&label, &ui::LinkLabel::clicked, [&] { ++clicks; });
        // The press is inside in every row; only the release point differs. The label is 13 pixels
        // high, so y = 40 lies below it.
        QTest::mousePress(&label, row.button, {}, QPoint(5, 5));
        QTest::mouseRelease(&label, row.button, {}, row.release);
        EXPECT_EQ(clicks, row.clicks);
    }
}

TEST(MouseMove, EachControlReportsItsOwnMovementsOnly) {
    QWidget form;
    form.resize(200, 100);
    QLabel label(QStringLiteral("text"), &form);
    label.setGeometry(10, 10, 50, 20);
    std::vector<QPoint> overForm, overLabel;
    ui::onMouseMove(&label, [&](int x, int y) { overLabel.push_back({x, y}); });
    ui::onMouseMove(&form, [&](int x, int y) { overForm.push_back({x, y}); });
    showAndWait(form);
    QWindow* window = form.windowHandle();

    QTest::mouseMove(window, QPoint(15, 12));
    EXPECT_EQ(overLabel, std::vector<QPoint>{QPoint(5, 2)});
    // The label is a child of the form, and a mouse event that a child ignores goes on to its
    // parent; the form must stay silent here.
    EXPECT_TRUE(overForm.empty());

    QTest::mouseMove(window, QPoint(100, 50));
    EXPECT_EQ(overForm, std::vector<QPoint>{QPoint(100, 50)});

    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(window, QPoint(120, 60));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(120, 60));
    // Only the newest report counts, so further moves along the way do not matter.
    EXPECT_EQ(overForm.back(), QPoint(120, 60)) << "with a button held";
    EXPECT_EQ(overLabel.size(), 1u);
}

} // namespace
