// Deep views in a real main window: the fields decide as before above the
// take-over width; past it the exact view is moved, drawn by the deep engine
// as vortexa-render draws it, recorded, saved, opened and exported.

#include "ExplorerWindow.h"

#include "BandPainter.h"
#include "BatchRender.h"
#include "DeepBatch.h"
#include "DeepNavigation.h"
#include "DeepScene.h"
#include "DeepViewFile.h"
#include "ImageWidget.h"
#include "Navigation.h"
#include "NumberText.h"
#include "Render.h"
#include "TestFiles.h"
#include "Unit1.h"
#include "WheelZoom.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>

namespace {

using vortexa::PlaneView;
using vortexa::TForm1;
namespace deep = vortexa::deep;

class DeepWindow : public ShownWindow {
protected:
    // The design's colours shade only the first 255 steps: deep pictures
    // show their detail in a smooth palette.
    void SetUp() override {
        ShownWindow::SetUp();
        form->ChosenPalette = vortexa::Palette::Fire; // not stored: the user's setting stays
    }

    void turnWheel(int delta, int x, int y) {
        const QPointF at(x + 0.5, y + 0.5);
        QWheelEvent e(at, form->Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->Image1, &e);
        QApplication::processEvents(); // the wheel's zero-delay timer
    }

    // Fixes the deep limit from the Settings menu (0: automatic) and lets
    // the picture settle.
    void answerDeepLimit(int value) {
        modal = [value](QDialog& window) {
            window.findChild<QSpinBox*>()->setValue(value);
            window.accept();
        };
        form->DeepLimit1->trigger();
        settle();
    }

    // Lets the window take the deep render's news until its picture is shown.
    void settle() {
        while (form->DeepBusy)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The boxes as the window writes a plane view.
    static std::vector<std::string> written(const PlaneView& v) {
        std::vector<std::string> out;
        QLineEdit edit;
        for (double value : {v.XFrom, v.XTo, v.YFrom, v.YTo}) {
            TForm1::WriteNumber(&edit, value);
            out.push_back(edit.text().toStdString());
        }
        return out;
    }

    // The picture vortexa-render's job paints for the view at the window's size.
    core::Bitmap renderedAlone(const deep::DeepView& view) const {
        deep::DeepPicture picture;
        picture.width = form->ImageWidth;
        picture.height = form->ImageHeight;
        picture.palette = form->ChosenPalette;
        picture.style = form->ChosenStyle;
        core::Bitmap bitmap(picture.width, picture.height);
        deep::deepPictureJob(view, picture)
            .painter(std::nullopt, 1)
            ->paintRows(0, picture.height, {bitmap.data(), bitmap.width(), 0}, {});
        return bitmap;
    }

    static int differing(const core::Bitmap& a, const core::Bitmap& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    static std::size_t colours(const core::Bitmap& b) {
        std::set<core::Colour> seen;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                seen.insert(b.pixel(x, y));
        return seen.size();
    }

    // A deep view file in the start-up folder.
    QString deepFile(const QString& name, const deep::DeepView& view) {
        write(name, deep::writeDeepViewFile(view));
        return path(name);
    }

    static deep::DeepView nearTip(const std::string& width, std::uint32_t limit) {
        deep::DeepView v;
        v.re = "-1.759817130804847813610825010561798238243999999999999999999800";
        v.im = "-0.012593310799749865383746631843264858450340000000000000000000";
        v.width = width;
        v.limit = limit;
        return v;
    }
};

// Every gesture above the take-over width leaves the digits and the picture
// the double arithmetic gives.
TEST_F(DeepWindow, AboveTheTakeOverTheFieldsDecideAsBefore) {
    const int w = form->ImageWidth, h = form->ImageHeight;
    struct Step {
        const char* name;
        std::function<PlaneView(const PlaneView&)> expected;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"zoom in",
         [&](const PlaneView& v) {
             return vortexa::selectPlane(v, vortexa::zoomInFrame(w, h), w, h);
         },
         [&] { form->Zoom1->trigger(); }},
        {"rubber band",
         [&](const PlaneView& v) {
             return vortexa::selectPlane(v, {40, 50, 140, 150}, w, h);
         },
         [&] {
             form->Image1MouseDown(Qt::LeftButton, {}, 40, 50);
             form->Image1MouseMove({}, 140, 150);
             form->Image1MouseUp(Qt::LeftButton, {}, 140, 150);
         }},
        {"wheel in",
         [&](const PlaneView& v) { return vortexa::wheelZoomPlane(v, 1, 100, 60, w, h); },
         [&] { turnWheel(120, 100, 60); }},
        {"zoom out",
         [&](const PlaneView& v) { return vortexa::zoomOutPlane(v, form->AspectRatio.value()); },
         [&] { form->Zoom2->trigger(); }},
    };
    for (int round = 0; round < 3; ++round)
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            const std::vector<std::string> expected = written(s.expected(form->CurrentPlaneView()));
            s.act();
            EXPECT_EQ(planeTexts(), expected);
            EXPECT_FALSE(form->ShownDeepView());
        }
    core::Bitmap alone(w, h);
    vortexa::renderMandelbrot(form->CurrentPlaneView(), form->MaxIterations, alone, {},
                              form->ChosenPalette);
    EXPECT_TRUE(form->Image1->picture() == alone);
}

// The wheel about one point goes on past the take-over without a seam: the
// picture keeps its detail, the boxes show the exact view rounded, and it is
// vortexa-render's picture of that view but for a few chaotic pixels (the
// notches draw from earlier orbits); the history draws it afresh, exactly.
TEST_F(DeepWindow, TheWheelGoesOnPastTheTakeOverWithDetail) {
    const int w = form->ImageWidth, h = form->ImageHeight;
    const double re = -1.7598171308048478, im = -0.012593310799749865, width = 1e-8;
    form->SetPlaneView({re - width / 2, im - width / 2, re + width / 2, im + width / 2});
    form->SpeedButton4Click();
    ASSERT_FALSE(form->ShownDeepView());
    for (int step = 0; step < 14; ++step)
        turnWheel(120, w / 2, h / 2); // about the middle: the centre stays
    settle();
    const std::optional<deep::DeepView> exact = form->ShownDeepView();
    ASSERT_TRUE(exact);
    EXPECT_LT(core::parseFloat(exact->width, '.'), 1e-12);
    EXPECT_EQ(planeTexts(), written(deep::roundedPlane(*exact, w, h)));
    EXPECT_GT(colours(form->Image1->picture()), 12u) << "detail, not blocks";
    const core::Bitmap alone = renderedAlone(*exact);
    EXPECT_LT(differing(form->Image1->picture(), alone), w * h / 1000);
    EXPECT_TRUE(form->SpinEdit1->toolTip().contains(QString::number(exact->limit)));
    EXPECT_GT(exact->limit, 2000u) << "the automatic limit grows with the depth";

    // The history holds the exact views.
    form->Zpt1->trigger();
    form->Zpt1->trigger();
    form->Vped1->trigger();
    form->Vped1->trigger();
    settle();
    ASSERT_TRUE(form->ShownDeepView());
    EXPECT_EQ(deep::writeDeepViewFile(*form->ShownDeepView()), deep::writeDeepViewFile(*exact));
    EXPECT_TRUE(form->Image1->picture() == alone);

    // The defaults bring the fields back in charge.
    form->SpeedButton5Click();
    EXPECT_FALSE(form->ShownDeepView());
    EXPECT_TRUE(form->SpinEdit1->toolTip().isEmpty());
    EXPECT_EQ(planeTexts(), written(vortexa::defaultPlaneView(form->AspectRatio.value())));
}

// A deep file opens with its limit fixed, saves as a deep view by default,
// reopens in a fresh window to vortexa-render's picture; a .vtx save says it
// rounds. The zoom drew from the opened view's orbit, which may change a
// few chaotic pixels of a fresh orbit's picture.
TEST_F(DeepWindow, ADeepViewSavesAndReopensExactly) {
    const deep::DeepView view = nearTip("8e-14", 4100);
    form->OpenParameterFile(deepFile("in.vtxd", view));
    settle();
    ASSERT_TRUE(form->ShownDeepView());
    EXPECT_EQ(form->ShownDeepView()->re, view.re);
    EXPECT_EQ(form->ShownDeepView()->limit, 4100u);
    const core::Bitmap opened = form->Image1->picture();
    EXPECT_TRUE(opened == renderedAlone(view));
    EXPECT_GT(colours(opened), 12u);

    form->Zoom1->trigger();
    settle();
    const deep::DeepView zoomed = *form->ShownDeepView();
    EXPECT_EQ(zoomed.width, "4e-14");
    const core::Bitmap zoomedPicture = form->Image1->picture();

    chosen = {ui::FileChoice(path("saved"), 0)};
    form->Uloitjako1Click();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.back().filterPattern, "*.vtxd") << "the deep type first";
    EXPECT_EQ(startup.read("saved.vtxd"), deep::writeDeepViewFile(zoomed));

    chosen = {ui::FileChoice(path("rounded.vtx"), 1)};
    form->Uloitjako1Click();
    EXPECT_TRUE(status().endsWith(form->DeepDigitsText->text())) << status().toStdString();

    stop();
    startShown();
    form->ChosenPalette = vortexa::Palette::Fire; // not stored: the user's setting stays
    form->OpenParameterFile(path("saved.vtxd"));
    settle();
    const core::Bitmap reopened = form->Image1->picture();
    EXPECT_TRUE(reopened == renderedAlone(zoomed));
    EXPECT_LT(differing(reopened, zoomedPicture), reopened.width() * reopened.height() / 1000);
}

// A PNG with a view opens to its view but is never what Save writes.
TEST_F(DeepWindow, APictureWithAViewOpensButIsNeverSavedOver) {
    const deep::DeepView view = nearTip("1e-20", 2000);
    deep::DeepPicture picture;
    picture.width = picture.height = 32;
    vortexa::BatchOptions options;
    options.output = path("view.png").toStdString();
    vortexa::renderPicture(options, deep::deepPictureJob(view, picture), {});
    const std::string png = startup.read("view.png");

    form->OpenParameterFile(path("view.png"));
    settle();
    ASSERT_TRUE(form->ShownDeepView());
    EXPECT_EQ(form->ShownDeepView()->width, "1e-20");
    EXPECT_TRUE(form->Image1->picture() == renderedAlone(view));
    const std::size_t asked = files.size();
    chosen = {std::nullopt};
    form->Uloit1Click();
    EXPECT_EQ(files.size(), asked + 1) << "Save asks for a name";
    EXPECT_EQ(startup.read("view.png"), png);
}

// The deep limit is fixed from the Settings menu (the View submenu's last
// item: Colours end the menu) and shown.
TEST_F(DeepWindow, TheDeepLimitCanBeFixedAndMadeAutomaticAgain) {
    EXPECT_EQ(form->Zobrazit->actions().back(), form->DeepLimit1);
    form->OpenParameterFile(deepFile("in.vtxd", nearTip("1e-15", 1500)));
    settle();
    EXPECT_TRUE(status().contains("1500")) << status().toStdString();
    EXPECT_TRUE(form->SpinEdit1->toolTip().contains("1500"));
    auto answer = [this](int value) {
        modal = [value](QDialog& window) {
            window.findChild<QSpinBox*>()->setValue(value);
            window.accept();
        };
        form->DeepLimit1->trigger();
        settle();
    };
    answer(777);
    EXPECT_EQ(form->ShownDeepView()->limit, 777u);
    EXPECT_TRUE(status().contains("777"));
    answer(0);
    EXPECT_EQ(form->ShownDeepView()->limit, 1000u + 200u * 15u);
    EXPECT_TRUE(status().contains(form->DeepAutoText->text()));
}

// The export of a deep view is vortexa-render's file, byte for byte.
TEST_F(DeepWindow, TheExportOfADeepViewIsTheBatchRenderersFile) {
    const deep::DeepView view = nearTip("3e-25", 2500);
    form->OpenParameterFile(deepFile("in.vtxd", view));
    modal = [](QDialog& window) {
        for (QSpinBox* box : window.findChildren<QSpinBox*>())
            box->setValue(48);
        window.accept();
    };
    chosen = {ui::FileChoice(path("export.png"), 0)};
    form->Exportovatobrzek1->trigger();
    while (form->Export)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    deep::DeepPicture picture;
    picture.width = picture.height = 48;
    picture.palette = form->ChosenPalette;
    vortexa::BatchOptions options;
    options.output = path("alone.png").toStdString();
    vortexa::renderPicture(options, deep::deepPictureJob(view, picture), {});
    EXPECT_EQ(startup.read("export.png"), startup.read("alone.png"));
}

// The distance colouring with relief shading: the window's deep picture is
// vortexa-render's, and not the count's.
TEST_F(DeepWindow, ADistancePictureIsTheBatchRenderersPicture) {
    const deep::DeepView view = nearTip("8e-14", 4100);
    const core::Bitmap counted = renderedAlone(view);
    form->ChosenStyle = {vortexa::EscapeColouring::Distance, 135.0}; // not stored
    form->OpenParameterFile(deepFile("in.vtxd", view));
    settle();
    const core::Bitmap drawn = form->Image1->picture();
    EXPECT_TRUE(drawn == renderedAlone(view));
    EXPECT_FALSE(drawn == counted);
}

} // namespace

namespace {

// A deep picture is drawn on a worker: the window answers meanwhile, and a
// new command, Esc or closing ends the render at once.
TEST_F(DeepWindow, ANewCommandEscOrClosingCancelsTheDeepRender) {
    // Far more work than a test waits for: only a cancel ends it in time.
    const deep::DeepView heavy = nearTip("4e-14", deep::MaxDeepIterations);
    const QString file = deepFile("heavy.vtxd", heavy);

    form->OpenParameterFile(file);
    EXPECT_TRUE(form->DeepBusy) << "the command returned with the render running";
    form->SpeedButton5Click(); // the defaults: a new picture
    EXPECT_FALSE(form->DeepBusy);
    EXPECT_FALSE(form->ShownDeepView());
    core::Bitmap defaults(form->ImageWidth, form->ImageHeight);
    vortexa::renderMandelbrot(form->CurrentPlaneView(), form->MaxIterations, defaults, {},
                              form->ChosenPalette);
    QApplication::processEvents(); // news of the cancelled render change nothing
    EXPECT_TRUE(form->Image1->picture() == defaults);

    form->OpenParameterFile(file);
    ASSERT_TRUE(form->DeepBusy);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->DeepBusy);

    form->OpenParameterFile(file);
    ASSERT_TRUE(form->DeepBusy);
    answerYes = true; // the question before quitting
    form->close();
    EXPECT_FALSE(form->DeepBusy);
}

} // namespace

namespace {

// Qt sets the C library's locale from the user's at start-up; under Czech a
// reader that follows it takes "-0.8" for 0.
class CzechLocale {
public:
    CzechLocale() : old_(std::setlocale(LC_ALL, nullptr)) {
        set_ = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
        core::setDecimalSeparator(',');
    }
    ~CzechLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    bool set() const { return set_; }

private:
    std::string old_;
    bool set_ = false;
};

TEST_F(DeepWindow, AJuliaDeepViewOpensAndSavesUnderTheCzechLocale) {
    const CzechLocale czech;
    ASSERT_TRUE(czech.set()) << "cs_CZ.UTF-8 is missing: scripts/setup-deps.sh makes it";
    deep::DeepView view = nearTip("1e-15", 1500);
    view.set = vortexa::SetKind::Julia;
    view.re = "0.0123456789012345678901234";
    view.im = "0.2";
    view.juliaRe = "-0.8";
    view.juliaIm = "0.156";
    form->OpenParameterFile(deepFile("julia.vtxd", view));
    settle();
    EXPECT_EQ(editTexts({form->Edit5, form->Edit6}), (std::vector<std::string>{"-0,8", "0,156"}));
    ASSERT_TRUE(form->ShownDeepView());
    EXPECT_EQ(form->ShownDeepView()->juliaRe, "-0.8");

    chosen = {ui::FileChoice(path("julia.vtx"), 1)};
    form->Uloitjako1Click();
    const std::string saved = startup.read("julia.vtx");
    EXPECT_NE(saved.find("\r\n-0,8\r\n0,156\r\nFALSE\r\nTRUE\r\n"), std::string::npos) << saved;

    stop();
    startShown();
    form->OpenParameterFile(path("julia.vtx"));
    EXPECT_TRUE(form->RadioButton2->isChecked());
    EXPECT_EQ(editTexts({form->Edit5, form->Edit6}), (std::vector<std::string>{"-0,8", "0,156"}));
    EXPECT_EQ(form->View.juliaRe(), -0.8);
    EXPECT_EQ(form->View.juliaIm(), 0.156);
}

// Opened and drawn, the file's message stays on the status line, as a
// zoom's does, with the limit after it.
TEST_F(DeepWindow, TheOpenMessageOutlastsTheDeepRender) {
    const QString file = deepFile("in.vtxd", nearTip("1e-15", 1500));
    form->OpenParameterFile(file);
    settle();
    const QString opened = QStringLiteral("Soubor \"") + file + QStringLiteral("\" byl otevřen.");
    EXPECT_TRUE(status().startsWith(opened)) << status().toStdString();
    EXPECT_TRUE(status().contains("1500")) << status().toStdString();
}

// A frame dragged while the deep picture arrives stays one frame: the
// picture under it is the finished one and a move leaves no trace.
TEST_F(DeepWindow, AFrameDraggedWhileTheDeepPictureArrivesLeavesNoTrace) {
    const deep::DeepView view = nearTip("1e-15", 1500);
    form->OpenParameterFile(deepFile("in.vtxd", view));
    ASSERT_TRUE(form->DeepBusy);
    form->Image1MouseDown(Qt::LeftButton, {}, 40, 50);
    form->Image1MouseMove({}, 140, 150);
    settle();
    form->Image1MouseMove({}, 100, 110);
    core::Bitmap expected = renderedAlone(view);
    core::Canvas canvas(expected);
    canvas.penColour = core::clRed;
    canvas.penStyle = core::PenStyle::Dot;
    canvas.penMode = core::PenMode::NotXor;
    canvas.brushStyle = core::BrushStyle::Clear;
    canvas.rectangle(40, 50, form->SelectionEnd.x(), form->SelectionEnd.y());
    EXPECT_TRUE(form->Image1->picture() == expected);
}

// A new size during a deep render draws the view at that size: no picture,
// gauge or status line of the render that was under way stays behind.
TEST_F(DeepWindow, AResizeDuringADeepRenderDrawsTheNewSize) {
    const deep::DeepView view = nearTip("1e-15", 1500);
    form->OpenParameterFile(deepFile("in.vtxd", view));
    ASSERT_TRUE(form->DeepBusy);
    const int width = form->ImageWidth;
    form->showMaximized();
    while (form->ImageWidth == width)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    EXPECT_EQ(form->Image1->picture().width(), form->ImageWidth);
    EXPECT_TRUE(form->Image1->picture() == renderedAlone(view));
    EXPECT_EQ(form->Gauge1->value(), 100);
    EXPECT_TRUE(status().contains("1500")) << status().toStdString();
}

} // namespace

namespace {

// The automatic limit looks at the picture: a view whose depth's rule
// leaves it black is drawn again with more, and the limit in use is the one
// the status line and the box's hint name.
TEST_F(DeepWindow, TheAutomaticLimitFollowsThePicture) {
    deep::DeepView view;
    view.re = "-0.04947002906310409375169222672735363011874571248822487931810494023264219477";
    view.im = "-0.67478757584467536401139205313059765633477070682240348069799979479099419834";
    view.width = "4e-40";
    view.limit = 1000;
    form->OpenParameterFile(deepFile("deep.vtxd", view));
    settle();
    answerDeepLimit(0); // automatic: 1000 + 200 per decade at first
    ASSERT_TRUE(form->ShownDeepView());
    const std::uint32_t limit = form->ShownDeepView()->limit;
    EXPECT_GT(limit, deep::automaticLimit(view)) << "raised from the depth's rule";
    EXPECT_GT(colours(form->Image1->picture()), 12u) << "detail, not black";
    EXPECT_TRUE(status().contains(QString::number(limit))) << status().toStdString();
    EXPECT_TRUE(form->SpinEdit1->toolTip().contains(QString::number(limit)));
}

// A notch, the zoom out and a frame near the centre draw from the last
// picture's orbit; a small frame in a corner lies beyond its reach, and an
// opened file computes its own as vortexa-render does.
TEST_F(DeepWindow, MovesDrawFromTheLastOrbitWhileItServes) {
    const QString file = deepFile("in.vtxd", nearTip("1e-15", 1500));
    const int w = form->ImageWidth, h = form->ImageHeight;
    auto frame = [&](int x0, int y0, int x1, int y1) {
        form->Image1MouseDown(Qt::LeftButton, {}, x0, y0);
        form->Image1MouseMove({}, x1, y1);
        form->Image1MouseUp(Qt::LeftButton, {}, x1, y1);
    };
    struct Step {
        const char* tag;
        std::function<void()> act;
        bool reused;
    };
    for (const Step& s : {
             Step{"a file opened", [&] { form->OpenParameterFile(file); }, false},
             Step{"a notch off the centre", [&] { turnWheel(120, w / 2 + 20, h / 2 - 10); }, true},
             Step{"the zoom out", [&] { form->Zoom2->trigger(); }, true},
             Step{"a frame about the centre",
                  [&] { frame(w / 2 - w / 4, h / 2 - h / 4, w / 2 + w / 4, h / 2 + h / 4); }, true},
             Step{"a small frame in a corner", [&] { frame(2, 2, 2 + w / 16, 2 + h / 16); }, false},
             Step{"the file opened again", [&] { form->OpenParameterFile(file); }, false},
         }) {
        SCOPED_TRACE(s.tag);
        s.act();
        settle();
        ASSERT_TRUE(form->DeepSceneDrawn);
        EXPECT_EQ(form->DeepSceneDrawn->reused(), s.reused);
    }
}

// The original colours give one colour above 255 steps, as specified; the
// status line says once that a palette shows the detail.
TEST_F(DeepWindow, FlatOriginalColoursAreNamedOnce) {
    form->ChosenPalette = vortexa::Palette::Classic;
    form->FlatColoursText->setText(QStringLiteral("Use a palette"));
    form->SpinEdit1->setValue(255);
    form->SpeedButton4Click();
    EXPECT_FALSE(status().contains("Use a palette"));
    form->SpinEdit1->setValue(500);
    form->SpeedButton4Click();
    EXPECT_TRUE(status().endsWith("  Use a palette")) << status().toStdString();
    form->SpeedButton4Click();
    EXPECT_FALSE(status().contains("Use a palette")) << "once";
}

} // namespace
