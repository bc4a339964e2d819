#pragma once
// The language registry ("Vortexa.ini") and the language files it names.
// Both readers return values; the main window applies them to its menu and
// controls.

#include "RuntimeError.h"
#include "TextFile.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

namespace vortexa {

constexpr int LanguageSlotCount = 10;

// One item of the language menu. The defaults are the design-time state,
// which a slot keeps when the registry never reaches it.
struct LanguageSlot {
    std::string caption; // UTF-8, may carry an '&' accelerator
    std::string file;    // as the registry writes it, leading backslash included
    bool visible = true;
};

struct LanguageRegistry {
    std::array<LanguageSlot, LanguageSlotCount> languages; // slot N at index N - 1
    // The slot that carries the check mark and is loaded first (1..10), or 0
    // when no slot ever became visible.
    int firstSlot = 0;
};

// Reads the registry lines: only the lines between "[BeginLanguages]" and
// "[EndLanguages]" count, in pairs of caption and file name, one pair per
// slot; a slot is hidden when its latest line is "#NoLanguage" or "#NoFile".
// Lines beyond the tenth pair are ignored; a second "[BeginLanguages]"
// starts again at slot 1. Markers compare with the whole raw line.
LanguageRegistry readLanguageRegistry(core::TextReader& reader);

struct LanguageText {
    int id;
    std::string text; // UTF-8
};

// The pairs of a language file in file order, and the run-time error that
// stopped the reading (null when the file was read to its end). The pairs
// read before an error are still meant to be applied, so the error travels
// as a value next to them; the window rethrows it after applying them.
// Linoria's language files report their errors the same way.
struct LanguageFileContent {
    std::vector<LanguageText> texts;
    std::exception_ptr error;
};

// Reads ID lines (a whole number; blanks and empty lines before it skipped,
// the rest of its line ignored) each followed by a text line taken whole.
// The end of the file, as for Linoria's language files: a file that ends
// right after an ID line gives that ID an empty text; blank lines after the
// last pair make no pair. An ID line that is not a number stops the reading
// with InvalidNumericInput. Never throws a run-time error.
LanguageFileContent readLanguageFile(core::TextReader& reader);
// Opens the file and reads it; an error opening it (FileNotFound, ...) is
// returned like a reading error.
LanguageFileContent loadLanguageFile(const std::string& path);

} // namespace vortexa
