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
    QApplication::setWindowIcon(vortexaIcon());

    TForm1 form1;
    Form1 = &form1;
    TForm2 form2(&form1);
    Form2 = &form2;

    const QRect screen = form1.screen()->availableGeometry();
    form1.move(screen.center() - form1.rect().center());
    form1.show();
    const int result = app.exec();
    Form2 = nullptr;
    Form1 = nullptr;
    return result;
}
