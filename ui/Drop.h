#pragma once
// Files dropped on a window: only one file at a time is opened; several
// files, or a folder, are refused as a whole, so that a drop never opens
// something other than what the user meant.

#include <QString>

class QDropEvent;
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

// A window's view of one drag: what the drag carried while it entered and
// moved is what its drop opens. Qt's X11 drop can hand over empty data when
// the drag did carry a file (seen with XTest-driven drags), so the file seen
// on the way stands in for it.
class DropWatch {
public:
    // A drag entered or moved: true when the window takes it (files).
    bool moved(const QMimeData& data);
    // The drop: its own data, else what the drag carried on the way.
    DroppedFile dropped(const QMimeData& data);

    // A window's drag events: accepts an entering or moving drag of files,
    // and a drop of them, which take() then returns (None: not a drop of
    // files, left to Qt).
    void answer(QDropEvent& event);
    DroppedFile take(QDropEvent& event);

private:
    DroppedFile seen_;
};

} // namespace ui
