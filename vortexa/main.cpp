#include "Desktop.h"
#include "Platform.h"
#include "Unit1.h"
#include "Unit1Icons.h"
#include "Unit2.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    // Help is answered before Qt opens a display, so it needs none.
    if (const ui::CommandLine early = ui::readCommandLine(ui::commandArguments(argc, argv));
        early.use == ui::CommandLine::Use::Help)
        return ui::printUsage(early, "vortexa", "vtx");
    QApplication app(argc, argv);
    // "vortexa [FILE.vtx]": read before any window, so that wrong use starts none.
    const ui::CommandLine commandLine = ui::readCommandLine(QApplication::arguments());
    if (commandLine.use != ui::CommandLine::Use::Start)
        return ui::printUsage(commandLine, "vortexa", "vtx");
    ui::initDecimalSeparatorFromLocale();
    ui::setApplicationTitle(QStringLiteral("Vortexa"));
    QApplication::setWindowIcon(vortexa::vortexaIcon());

    vortexa::TForm1 form1;
    vortexa::TForm2 form2(&form1);
    form1.SetAboutWindow(&form2);

    const QRect screen = form1.screen()->availableGeometry();
    form1.move(screen.center() - form1.rect().center());
    form1.show();
    // After the start-up's own queued work, so a box has the window behind it.
    if (!commandLine.file.isEmpty())
        QMetaObject::invokeMethod(
            &form1, [&] { form1.OpenStartupFile(commandLine.file); }, Qt::QueuedConnection);
    return app.exec();
}
