/*
 * Sorts numbered texts into fixed slots and a capped message list, and returns them together with
 * the error that ended the reading.
 */
#include "LanguageFile.h"

#include "NumberedLines.h"

namespace linoria {

LanguageTexts readLanguageTexts(core::TextReader& reader) {
    LanguageTexts result;
    result.error = core::readNumberedLines(reader, [&](std::int32_t id, std::string text) {
        // The lower bound keeps zero and negative IDs from indexing the array.
        if (id >= 1 && id <= LastTextId)
            result.texts[id] = std::move(text);
        else if (id == MessageId && result.messages.size() < MessageCapacity)
            result.messages.push_back(std::move(text));
    });
    return result;
}

LanguageTexts loadLanguageFile(const std::string& path) {
    return core::readReportingErrors<LanguageTexts>(path, readLanguageTexts);
}

} // namespace linoria
