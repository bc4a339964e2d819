#pragma once
// Writes every size of a program icon drawn in code as a PNG into an icon
// theme tree: <root>/hicolor/<N>x<N>/apps/<name>.png.

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstdio>

inline int exportIcon(const QIcon& icon, const QString& root, const QString& name) {
    const auto sizes = icon.availableSizes();
    if (sizes.isEmpty()) {
        std::fprintf(stderr, "the icon has no pictures\n");
        return 1;
    }
    for (const QSize& size : sizes) {
        const QString folder =
            QStringLiteral("%1/hicolor/%2x%3/apps").arg(root).arg(size.width()).arg(size.height());
        if (!QDir().mkpath(folder) ||
            !icon.pixmap(size).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "cannot write the %dx%d icon into %s\n", size.width(),
                         size.height(), qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
