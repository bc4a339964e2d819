#include "Platform.h"

#include "NumberText.h"
#include "TitleBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QWidget>

namespace ui {

namespace {
QString& title() {
    static QString value;
    return value;
}
// An empty title is a title too: only a title never set falls back.
bool& titleSet() {
    static bool value = false;
    return value;
}
} // namespace

void initDecimalSeparatorFromLocale() {
    const QString point = QLocale::system().decimalPoint();
    const char c = point.isEmpty() ? '\0' : point.front().toLatin1();
    // Number texts are 8-bit: a separator outside Latin-1 falls back to '.'.
    core::setDecimalSeparator(c != '\0' ? c : '.');
}

void applyDesignFont(QWidget* widget, int pixelSize) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

QString applicationTitle() {
    if (titleSet())
        return title();
    return QCoreApplication::applicationName();
}

void setApplicationTitle(const QString& value) {
    title() = value;
    titleSet() = true;
    // Not the display name: on X11 and Wayland Qt appends that to every
    // window title, which would change the programs' captions and box titles.
    QCoreApplication::setApplicationName(value);
    // An empty caption would otherwise show the name just set, or a stale one.
    keepEmptyTitlesEmpty();
}

QString currentDirectory() {
    return QDir::currentPath();
}

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace ui
