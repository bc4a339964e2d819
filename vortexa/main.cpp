#include "Platform.h"
#include "Unit1.h"
#include "Unit1Icons.h"
#include "Unit2.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ui::initDecimalSeparatorFromLocale();
    ui::setApplicationTitle(QStringLiteral("Vortexa"));
    QApplication::setWindowIcon(vortexa::vortexaIcon());

    vortexa::TForm1 form1;
    vortexa::TForm2 form2(&form1);
    form1.SetAboutWindow(&form2);

    const QRect screen = form1.screen()->availableGeometry();
    form1.move(screen.center() - form1.rect().center());
    form1.show();
    return app.exec();
}
