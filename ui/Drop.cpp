/*
 * Sorts a drag's data into nothing, one local file or a refusal, and keeps the last result from
 * the drag's movement in case the drop itself arrives without URLs.
 */
#include "Drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace ui {

DroppedFile droppedFile(const QMimeData& data) {
    if (!data.hasUrls() || data.urls().isEmpty())
        return {};
    const QList<QUrl> urls = data.urls();
    // Two files or a web address give Refused, not None, so take() still accepts the drop and the
    // caller learns of it.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {DroppedFile::Kind::Refused, {}};
    const QFileInfo file(urls.first().toLocalFile());
    if (file.isDir())
        return {DroppedFile::Kind::Refused, {}};
    return {DroppedFile::Kind::One, file.absoluteFilePath()};
}

bool DropWatch::moved(const QMimeData& data) {
    seen_ = droppedFile(data);
    return seen_.kind != DroppedFile::Kind::None;
}

DroppedFile DropWatch::dropped(const QMimeData& data) {
    DroppedFile file = droppedFile(data);
    if (file.kind == DroppedFile::Kind::None)
        file = seen_;
    // Cleared so that a later drop cannot inherit this file.
    seen_ = {};
    return file;
}

void DropWatch::answer(QDropEvent& event) {
    if (moved(*event.mimeData()))
        event.acceptProposedAction();
}

DroppedFile DropWatch::take(QDropEvent& event) {
    DroppedFile file = dropped(*event.mimeData());
    if (file.kind != DroppedFile::Kind::None)
        event.acceptProposedAction();
    return file;
}

} // namespace ui
