// Linoria: creates the main window, then the Info and Help windows hidden,
// and runs the message loop until the main window is closed. "linoria
// FILE.lnr" opens the file once the window is shown.

#include "Pictures.h"
#include "Settings.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "Desktop.h"
#include "Platform.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    // Help is answered before Qt opens a display, so it needs none.
    if (const ui::CommandLine early = ui::readCommandLine(ui::commandArguments(argc, argv));
        early.use == ui::CommandLine::Use::Help)
        return ui::printUsage(early, "linoria", "lnr");
    QApplication application(argc, argv);
    // Read before any window, so that wrong use starts none.
    const ui::CommandLine commandLine = ui::readCommandLine(QApplication::arguments());
    if (commandLine.use != ui::CommandLine::Use::Start)
        return ui::printUsage(commandLine, "linoria", "lnr");
    ui::setApplicationTitle(QString::fromUtf8(linoria::settings::ApplicationTitle));
    application.setWindowIcon(linoria::programIcon());

    linoria::TForm1 Form1;
    linoria::TForm2 Form2(&Form1);
    linoria::TForm3 Form3(&Form1);
    Form1.SetInfoAndHelpWindows(Form2, Form3);

    // Centred on the screen when first shown.
    if (const QScreen* screen = Form1.screen()) {
        QRect frame = Form1.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        Form1.move(frame.topLeft());
    }
    Form1.show();
    if (!commandLine.file.isEmpty())
        QMetaObject::invokeMethod(
            &Form1, [&] { Form1.OpenStartupFile(commandLine.file); }, Qt::QueuedConnection);
    return application.exec();
}
