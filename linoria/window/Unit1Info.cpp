// "&Info" and "Nápo&věda": the Info and Help windows with "info.txt" and
// "help.txt", read from the start-up directory at every press.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace linoria {

void TForm1::Button1Click() {
    EndDrag();
    InfoWindow->ShowFile(StartupPath("\\info.txt"));
}

void TForm1::Button7Click() {
    EndDrag();
    HelpWindow->ShowFile(StartupPath("\\help.txt"));
}

} // namespace linoria
