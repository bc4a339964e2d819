#pragma once
// A window whose title is empty shows an empty title bar. Qt's X11 platform
// names such a window after the application instead, and the programs keep
// their last caption as the application's name (Platform.h), so the title
// bar would show a stale caption. Once kept, the window manager's name
// properties of every top-level window with an empty title are cleared after
// each title change and each showing. Other platforms are left as Qt makes
// them.

#include <QString>

#include <optional>

class QWidget;

namespace ui {

// Installs the keeper on the application, once; later calls do nothing.
void keepEmptyTitlesEmpty();

// The name the window manager shows for a window (X11's _NET_WM_NAME), or
// nullopt on a platform without one or before the window exists.
std::optional<QString> shownTitle(const QWidget& window);

} // namespace ui
