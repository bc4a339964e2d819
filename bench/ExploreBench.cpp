// The window's deep render path without a display: a main window on Qt's
// offscreen platform is wheeled notch by notch at a deep spot, and for every
// notch the time until its first (quarter-size) picture and until its full
// picture is shown is measured. Never run by the tests.
//
//   explore_bench [notches] [runs]
//
// The spot: a seahorse-valley spiral at width 1e-30, limit 20,000, the Fire
// palette, the window's design size (384 x 384 pixels of picture); each
// notch zooms in about a point off the centre. A second table repeats the
// notches with the automatic limit. Beside each notch's time stands the
// pixel work of the picture it ended with: that view painted at its final
// limit from a scene made beforehand (no orbit, no preview, no redraws),
// on the window's threads, and how many of its renders reused the last
// picture's orbit or computed one.

#include "DeepPainter.h"
#include "DeepScene.h"
#include "DeepViewFile.h"
#include "ImageWidget.h"
#include "Platform.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Notch {
    double first = 0, full = 0;   // seconds from the notch
    int reused = 0, computed = 0; // scenes of its renders (a raised limit draws again)
    double sceneSeconds = 0;      // making them: orbits, or tables and steps added
};

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Takes the render's news until its full picture is shown; the first
// change of the picture is its first pass.
Notch await(vortexa::TForm1& form, Clock::time_point start, const core::Bitmap& before) {
    Notch n;
    const vortexa::deep::DeepScene* scene = form.DeepSceneDrawn.get();
    while (form.DeepBusy) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (n.first == 0 && !(form.Image1->picture() == before))
            n.first = seconds(start);
        if (form.DeepSceneDrawn && form.DeepSceneDrawn.get() != scene) {
            scene = form.DeepSceneDrawn.get();
            ++(scene->reused() ? n.reused : n.computed);
            n.sceneSeconds += scene->stats().referenceSeconds;
        }
    }
    n.full = seconds(start);
    if (n.first == 0)
        n.first = n.full;
    return n;
}

void printSpread(const char* what, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("  %-28s min %7.3f s  median %7.3f s  max %7.3f s\n", what, values.front(),
                values[values.size() / 2], values.back());
}

// Seconds of pixel work for the view the window drew last, at its limit:
// from a scene of its own, or (`reused`) from the window's scene, whose
// orbit may have served earlier views.
double pixelWork(const vortexa::TForm1& form, bool reused = false) {
    vortexa::deep::DeepView view = form.DeepDrawn;
    view.limit = form.DeepLimitInUse;
    const int width = form.ImageWidth, height = form.ImageHeight;
    const auto scene = reused
                           ? form.DeepSceneDrawn
                           : std::make_shared<const vortexa::deep::DeepScene>(view, width, height);
    const auto colouring =
        vortexa::deep::resolvedColouring(*scene, form.ChosenPalette, form.ChosenStyle, 0, 0);
    core::Bitmap picture(width, height);
    const auto start = Clock::now();
    vortexa::deep::DeepPainter(scene, colouring, 0, nullptr, std::nullopt)
        .paintRows(0, height, {picture.data(), picture.width(), 0}, {});
    return seconds(start);
}

void run(const QString& folder, const vortexa::deep::DeepView& view, bool automatic, int notches,
         int runs, const char* title) {
    std::printf("%s\n", title);
    std::vector<double> opened, first, full, work, limits;
    for (int r = 0; r < runs; ++r) {
        const QString file = folder + QStringLiteral("/spot.vtxd");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray::fromStdString(vortexa::deep::writeDeepViewFile(view)));
        out.close();
        auto form = std::make_unique<vortexa::TForm1>();
        vortexa::TForm2 about(form.get());
        form->SetAboutWindow(&about);
        form->show();
        QCoreApplication::processEvents();
        form->ChosenPalette = vortexa::Palette::Fire;
        auto start = Clock::now();
        core::Bitmap before = form->Image1->picture();
        form->OpenParameterFile(file);
        Notch o = await(*form, start, before);
        if (automatic) {
            // The file's limit is fixed until the user makes it automatic.
            form->FixedDeepLimit = 0;
            before = form->Image1->picture();
            start = Clock::now();
            form->SpeedButton4Click();
            o = await(*form, start, before);
        }
        opened.push_back(o.full);
        for (int i = 0; i < notches; ++i) {
            before = form->Image1->picture();
            start = Clock::now();
            form->Image1MouseWheel(120, form->ImageWidth / 2 + 40, form->ImageHeight / 2 - 30);
            QCoreApplication::processEvents(); // the wheel's zero-delay timer
            Notch n = await(*form, start, before);
            first.push_back(n.first);
            full.push_back(n.full);
            work.push_back(pixelWork(*form));
            limits.push_back(form->DeepLimitInUse);
            std::printf("  run %d notch %2d: orbits reused %d computed %d (%5.3f s), first %6.3f "
                        "s, full %6.3f s, pixel work %6.3f s (%6.3f s from the window's orbit), "
                        "limit %6u\n",
                        r + 1, i + 1, n.reused, n.computed, n.sceneSeconds, n.first, n.full,
                        work.back(), pixelWork(*form, true), unsigned(form->DeepLimitInUse));
        }
        form->StopDeepRender(true);
    }
    std::printf("  picture %d x %d, %d notches x %d runs\n", 384, 384, notches, runs);
    printSpread("open (new reference)", opened);
    printSpread("notch: first picture", first);
    printSpread("notch: full picture", full);
    printSpread("notch: its pixel work", work);
    std::sort(limits.begin(), limits.end());
    std::printf("  %-28s min %7.0f    median %7.0f    max %7.0f\n", "limit of the notch's picture",
                limits.front(), limits[limits.size() / 2], limits.back());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int notches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The user's settings and the start-up folder are the run's own.
    QTemporaryDir settings, startup;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    for (const char* name : {"Vortexa.ini", "cestina.lng", "english.lng", "About.txt"})
        QFile::copy(QStringLiteral(VORTEXA_DATA_DIR "/") + name, startup.filePath(name));
    QDir::setCurrent(startup.path());
    QApplication::setQuitOnLastWindowClosed(false);

    vortexa::deep::DeepView spot;
    spot.re = "-0.743643887037158704752191506114774";
    spot.im = "0.131825904205311970493132056385139";
    spot.width = "1e-30";
    spot.limit = 20000;
    run(startup.path(), spot, false, notches, runs, "Seahorse valley, width 1e-30, limit 20000");
    run(startup.path(), spot, true, notches, runs, "The same with the automatic limit");
    return 0;
}
