// Exports Vortexa's icon (drawn in code) as PNG files for the installed
// desktop entry. Usage: vortexa-icon <icon-theme-root>
#include "IconExport.h"
#include "Unit1Icons.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2)
        return 2;
    return exportIcon(vortexa::vortexaIcon(), QString::fromLocal8Bit(argv[1]),
                      QStringLiteral("vortexa"));
}
