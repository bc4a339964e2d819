#pragma once
// The files a program opened or saved last, newest first, kept in the
// user's settings (QSettings of an organisation and application) between
// runs, and the menu that lists them. The list holds absolute paths, each
// once; an entry whose file has gone is dropped when it is chosen.

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace ui {

class RecentFiles {
public:
    static constexpr int Capacity = 8;

    // The list under `key` in the settings of organisation/application.
    RecentFiles(QString organization, QString application, QString key);

    QStringList files() const;
    // Puts a file first (moving it up when listed); the ninth one goes.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

private:
    void store(const QStringList& files);
    QString organization_, application_, key_;
};

// What the menu's items do.
struct RecentMenuActions {
    std::function<void(const QString&)> open; // an entry chosen
    QAction* clearItem;                       // the last item, "Clear list"; the caller's
};

// Fills a menu with "&1 path" .. "&8 path", a separator and the clear item
// (disabled when the list is empty).
void fillRecentMenu(QMenu& menu, const QStringList& files, const RecentMenuActions& actions);

} // namespace ui
