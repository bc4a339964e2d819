#pragma once
// Puts a control at its designed place: left, top, width and height in
// pixels in its parent's client area, as the windows' designs give them.
// Every window places its controls through this one helper.

#include <QRect>

namespace ui {

//   Button1 = ui::place(new QPushButton(QStringLiteral("&Ok"), this), 112, 370, 75, 25);
template <class Control>
Control* place(Control* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

// The same from a design table's rectangle.
template <class Control> Control* place(Control* control, const QRect& design) {
    return place(control, design.left(), design.top(), design.width(), design.height());
}

} // namespace ui
