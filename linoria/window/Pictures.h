#pragma once
// Linoria's small pictures, drawn in code: the two language flags (30 x 20)
// and the program icon (32 x 32), shared by the main, Info and Help windows.

#include <QIcon>
#include <QPixmap>

namespace linoria {

QPixmap czechFlag();
QPixmap unitedKingdomFlag();
QPixmap programIconPixmap();
QIcon programIcon();

} // namespace linoria
