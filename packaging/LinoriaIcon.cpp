// Exports Linoria's icon (drawn in code) as PNG files for the installed
// desktop entry. Usage: linoria-icon <icon-theme-root>
#include "Pictures.h"
#include "IconExport.h"

#include <QGuiApplication>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2)
        return 2;
    return exportIcon(linoria::programIcon(), QString::fromLocal8Bit(argv[1]),
                      QStringLiteral("linoria"));
}
