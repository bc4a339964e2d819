// Handlers whose behaviour arrives with the language, file and view work;
// each definition leaves this file when its real one lands.

#include "vortexa/Unit1.h"

#include "ui/LinkLabel.h"

void TForm1::ReadLanguageRegistry() {}
void TForm1::LoadLanguageFile(const QString&) {}
void TForm1::Jazyk1Click() {}
void TForm1::Jazyk2Click() {}
void TForm1::Jazyk3Click() {}
void TForm1::Jazyk4Click() {}
void TForm1::Jazyk5Click() {}
void TForm1::Jazyk6Click() {}
void TForm1::Jazyk7Click() {}
void TForm1::Jazyk8Click() {}
void TForm1::Jazyk9Click() {}
void TForm1::Jazyk10Click() {}

void TForm1::Otevt1Click() {}
void TForm1::Uloit1Click() {}
void TForm1::Uloitjako1Click() {}
void TForm1::UloitjakoBMP1Click() {}

void TForm1::Oprogramu1Click() {}
void TForm1::Label12Click() {
    Label12->setRed(false);
}
void TForm1::Label12MouseMove() {
    Label12->setRed(true);
}
void TForm1::FormMouseMove() {
    Label12->setRed(false);
}
void TForm1::Zobrazit1Click() {}
void TForm1::Zobrazit2Click() {}
