// Placeholders until the project-file and Info/Help handlers land.
#include "linoria/Unit1.h"

void TForm1::Button4Click() {
    Editor.AbandonGesture();
    Editor.Doc.Clear();
    RedrawAll();
}

void TForm1::Button5Click() {}

void TForm1::Button6Click() {}

void TForm1::Button1Click() {}

void TForm1::Button7Click() {}
