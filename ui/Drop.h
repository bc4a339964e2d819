#pragma once
// Files dropped on a window: only one file at a time is opened; several
// files, or a folder, are refused as a whole, so that a drop never opens
// something other than what the user meant.

#include <QString>

class QMimeData;

namespace ui {

struct DroppedFile {
    enum class Kind {
        None,    // nothing a window opens (text, a picture's pixels, ...)
        One,     // one local file: path
        Refused, // several files, a folder or a remote address
    };
    Kind kind = Kind::None;
    QString path; // absolute
};

DroppedFile droppedFile(const QMimeData& data);

} // namespace ui
