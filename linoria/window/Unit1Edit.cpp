// Undo, redo and cancel from the keyboard. The keys belong to the whole
// window, whichever control has the focus; a modal window above it takes
// them away.
#include "Unit1.h"

#include "Handler.h"

#include <QKeySequence>
#include <QShortcut>

#include <utility>

namespace linoria {

void TForm1::CreateEditKeys() {
    const std::pair<QKeySequence, void (TForm1::*)()> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::EditUndo},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::EditRedo},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::EditRedo},
        {QKeySequence(Qt::Key_Escape), &TForm1::EditCancel},
    };
    for (const auto& [sequence, handler] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        ui::connectGuarded(shortcut, &QShortcut::activated, this, handler);
    }
}

void TForm1::EditUndo() {
    if (!Editor.Undo())
        return;
    DrawingChanged();
    ShowCurrentMessage();
    RefreshCanvas();
}

void TForm1::EditRedo() {
    if (!Editor.Redo())
        return;
    DrawingChanged();
    ShowCurrentMessage();
    RefreshCanvas();
}

void TForm1::EditCancel() {
    if (!Editor.Escape())
        return;
    ShowCurrentMessage();
    RefreshCanvas();
}

} // namespace linoria
