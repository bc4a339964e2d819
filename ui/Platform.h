#pragma once
// Process-wide set-up shared by both programs.

#include <QString>

#include <string>

class QWidget;

namespace ui {

// Takes the decimal separator from the user's locale (once, at start-up).
void initDecimalSeparatorFromLocale();
// The design font: the default UI font at the pixel size of "MS Sans Serif"
// height -11.
void applyDesignFont(QWidget* widget, int pixelSize = 11);
// The application title shown by the box for unhandled errors (until set:
// the application name).
QString applicationTitle();
void setApplicationTitle(const QString& title);
// The process's current directory without a trailing separator.
QString currentDirectory();
// A file name as the system's calls take it (the locale's encoding of it).
std::string localPath(const QString& path);

} // namespace ui
