#include "Drop.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace ui {

DroppedFile droppedFile(const QMimeData& data) {
    if (!data.hasUrls() || data.urls().isEmpty())
        return {};
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {DroppedFile::Kind::Refused, {}};
    const QFileInfo file(urls.first().toLocalFile());
    if (file.isDir())
        return {DroppedFile::Kind::Refused, {}};
    return {DroppedFile::Kind::One, file.absoluteFilePath()};
}

} // namespace ui
