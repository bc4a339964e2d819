/*
 * Turns two line-based text formats into plain values. The registry reader is a small state
 * machine: a marker line switches the section on or off and restarts the line count that picks
 * slot and field. The language file reader gathers its pairs through a callback and returns the
 * error beside them.
 */
#include "Language.h"

#include "CodePage.h"
#include "NumberedLines.h"

namespace vortexa {

namespace {

constexpr const char* BeginMarker = "[BeginLanguages]";
constexpr const char* EndMarker = "[EndLanguages]";
constexpr const char* NoLanguage = "#NoLanguage";
constexpr const char* NoFile = "#NoFile";

} // namespace

LanguageRegistry readLanguageRegistry(core::TextReader& reader) {
    LanguageRegistry registry;
    bool inside = false;
    int n = 0;
    bool noneTicked = true;
    while (!reader.eof()) {
        const std::string line = reader.readLine();
        if (line == BeginMarker) {
            inside = true;
            n = 0;
        } else if (line == EndMarker) {
            inside = false;
            n = 0;
        } else if (inside) {
            ++n;
            const int slot = (n + 1) / 2;
            if (slot > LanguageSlotCount)
                continue;
            LanguageSlot& item = registry.languages[slot - 1];
            if (n % 2 == 1)
                item.caption = core::decodeAnsi(line);
            else
                item.file = core::decodeAnsi(line);
            // Each of the two lines decides anew, so the file line has the
            // last word on whether the slot shows.
            item.visible = line != NoLanguage && line != NoFile;
            if (item.visible && noneTicked) {
                registry.firstSlot = slot;
                noneTicked = false;
            }
        }
    }
    return registry;
}

LanguageFileContent readLanguageFile(core::TextReader& reader) {
    LanguageFileContent content;
    // The callback appends straight to content.texts, so pairs delivered before an error are still
    // there when the error is stored.
    content.error = core::readNumberedLines(reader, [&](std::int32_t id, std::string text) {
        content.texts.push_back({id, std::move(text)});
    });
    return content;
}

LanguageFileContent loadLanguageFile(const std::string& path) {
    return core::readReportingErrors<LanguageFileContent>(path, readLanguageFile);
}

} // namespace vortexa
