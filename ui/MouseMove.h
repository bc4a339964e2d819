#pragma once
// Mouse-move handlers for ordinary controls: Qt only reports movements
// without a pressed button to widgets that track the mouse, and a child
// widget swallows them. This installs an event filter that does both.
// Windows bind their handlers through connectGuarded(control, ui::MouseMove,
// ...) in Handler.h, which builds on this.

#include <functional>

class QWidget;

namespace ui {

// Calls handler(x, y) (widget coordinates) on every mouse movement over
// widget, with or without a pressed button. The widget's own mouse events no
// longer travel on to its parent, so the parent's handler stays quiet over it.
void onMouseMove(QWidget* widget, std::function<void(int x, int y)> handler);

} // namespace ui
