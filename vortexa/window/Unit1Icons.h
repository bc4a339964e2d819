#pragma once
// The pictures of the tool bar buttons and the program's icon, drawn at
// start-up so that the program ships no image files.

#include <QIcon>

namespace vortexa {

enum class SpeedIcon { Open, Save, SaveBitmap, Compute, Reset, ZoomIn, ZoomOut, About, Exit };

QIcon speedButtonIcon(SpeedIcon which);
// A small Mandelbrot picture drawn by the program's own renderer.
QIcon vortexaIcon();

} // namespace vortexa
