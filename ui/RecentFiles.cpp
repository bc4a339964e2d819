/*
 * Keeps a list of file paths in QSettings, newest first, and builds menu entries from such a list.
 * The object holds no copy: add() and remove() read the stored list through files(), edit it and
 * write it back through store(). Both make the path absolute first, so a relative path matches its
 * stored entry.
 */
#include "RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace ui {

RecentFiles::RecentFiles(QString organization, QString application, QString key)
    : organization_(std::move(organization)), application_(std::move(application)),
      key_(std::move(key)) {}

QStringList RecentFiles::files() const {
    const QSettings settings(organization_, application_);
    QStringList list = settings.value(key_).toStringList();
    // Blanks and duplicates go before the cut, so they take no place within Capacity.
    list.removeAll(QString());
    list.removeDuplicates();
    return list.mid(0, Capacity);
}

void RecentFiles::add(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    // Adding B to A, B gives B, A: a known path moves up instead of appearing twice.
    list.removeAll(absolute);
    list.prepend(absolute);
    store(list.mid(0, Capacity));
}

void RecentFiles::remove(const QString& path) {
    QStringList list = files();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    store(list);
}

void RecentFiles::clear() {
    store({});
}

void RecentFiles::store(const QStringList& list) {
    QSettings settings(organization_, application_);
    if (list.isEmpty())
        settings.remove(key_);
    else
        settings.setValue(key_, list);
}

void fillRecentMenu(QMenu& menu, const QStringList& files, const RecentMenuActions& actions) {
    // An entry may be the one being chosen right now: it goes later.
    for (QAction* old : menu.actions()) {
        menu.removeAction(old);
        // The clear item is reused below, so it is only taken out, never deleted.
        if (old != actions.clearItem && old->parent() == &menu)
            old->deleteLater();
    }
    int number = 0;
    for (const QString& path : files) {
        ++number;
        QString shown = QDir::toNativeSeparators(path);
        // A single & would mark a shortcut letter; "R&D" becomes "R&&D" and shows as "R&D".
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = menu.addAction(QStringLiteral("&%1 %2").arg(number).arg(shown));
        item->setData(path);
        QObject::connect(item, &QAction::triggered, &menu,
                         [open = actions.open, path] { open(path); });
    }
    menu.addSeparator();
    menu.addAction(actions.clearItem);
    actions.clearItem->setEnabled(!files.isEmpty());
}

} // namespace ui
