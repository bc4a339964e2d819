#pragma once
// Language files set the texts of controls by number. Each program keeps a
// table of which control and which part of it an ID sets; this is how a part
// is set, the same in both programs, and the built-in texts of IDs that a
// language file older than them does not name.

#include <QString>

class QObject;

namespace ui {

enum class TextPart {
    Caption,     // a menu's title; the text of a menu item, button or group box;
                 // a visible label's text, the label then fits its text
    Hint,        // a control's pop-up hint
    Name,        // what a screen reader calls a control that shows no text
    HintAndName, // a picture button's hint, also its name for screen readers
    Message,     // a hidden message label's text, its size left as it is
    Description, // what a screen reader adds about a control (its keys, its menu)
};

struct TextTarget {
    int id;
    QObject* control;
    TextPart part;
};

void setTextPart(const TextTarget& target, const QString& text);

// The texts of an ID for a language file written before it existed.
struct BuiltInText {
    const char* czech;
    const char* english;
    QString in(bool czech) const { return QString::fromUtf8(czech ? this->czech : english); }
};

} // namespace ui
