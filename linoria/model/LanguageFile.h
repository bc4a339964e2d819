#pragma once
// Linoria's language files: a sequence of pairs, an ID line (a whole number)
// followed by a text line. IDs 1 to 37 name captions and hints of the main
// window, 38 to 55 came after them (below), ID 1000 appends the next status
// message; every other ID is read and ignored. The reader is pure: the window
// applies what it returns.

#include "TextFile.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace linoria {

// The locale of Qt's own texts (file dialogs, ...), such as "cs_CZ".
constexpr int QtLocaleId = 38;
// The names a screen reader gives the canvas and the tolerance's up and down
// arrows, which show no text of their own.
constexpr int CanvasNameId = 39;
constexpr int ToleranceUpNameId = 40;
constexpr int ToleranceDownNameId = 41;
// The tolerance box's context-menu item that turns snapping to key points on.
constexpr int SnapToPointsId = 42;
// The question at start whether to restore a drawing a crash left unsaved.
constexpr int RestoreQuestionId = 43;
// 44 to 53: the context menus of "Otevřít" and "Uložit", their status
// texts and the two buttons' descriptions for screen readers.
// The title of the restore question's box, and the status text for a
// recovery file that could not be read and was kept aside.
constexpr int RestoreTitleId = 54;
constexpr int RecoveryKeptId = 55;
// 60 to 64: the templates of the measurements in the status line, in the
// order of MeasureKind (Measurement.h).
constexpr int FirstMeasureId = 60;
// 65 to 82: the Properties box, its command and its texts, and the grid.
constexpr int PropertiesItemId = 65; // "Vlastnosti...", also the box's title
constexpr int GridItemId = 66;
constexpr int GridSpacingId = 67;       // the submenu of the grid's spacing
constexpr int FirstLineFieldId = 68;    // 68 to 71: a line's four fields
constexpr int FirstEllipseFieldId = 72; // 72 to 75: an ellipse's four fields
constexpr int FirstCircleFieldId = 76;  // 76 to 78: a circle's three fields
constexpr int CancelId = 79;
constexpr int OutOfRangeId = 80; // %1 the value typed, %2 and %3 the bounds
constexpr int NoSizeId = 81;
constexpr int ExportGridId = 82; // "Uložit"'s menu: exports with the grid
constexpr int LastTextId = 82;
constexpr int MessageId = 1000;
// The window keeps this many messages; ID-1000 pairs beyond them are ignored.
constexpr int MessageCapacity = 200;

struct LanguageTexts {
    // Index = text ID 1..LastTextId (index 0 unused); the last pair read for an ID
    // wins. Empty: the file did not set that ID, its target keeps its text.
    std::array<std::optional<std::string>, LastTextId + 1> texts;
    // The texts of the ID-1000 pairs in file order: element 0 is message 1.
    std::vector<std::string> messages;
    // The run-time error that stopped the reading (the file could not be
    // opened, or an ID line held no number); null when the file was read to
    // its end. Everything above was read before the error.
    std::exception_ptr error;
};

// Reads ID lines (a whole number; blanks, tabs and empty lines before it
// skipped, the rest of its line ignored) each followed by a text line taken
// whole and decoded to UTF-8 (core::decodeAnsi). The end of the file, as for
// Vortexa's language files: a file that ends right after an ID line gives
// that ID an empty text; blank lines after the last pair make no pair. An ID
// line that is not a number stops the reading with InvalidNumericInput.
// Never throws a run-time error: it is returned in LanguageTexts::error.
LanguageTexts readLanguageTexts(core::TextReader& reader);
// Opens the file and reads it; an error opening it (FileNotFound, ...) is
// returned like a reading error.
LanguageTexts loadLanguageFile(const std::string& path);

} // namespace linoria
