#include "LanguageFile.h"

#include "CodePage.h"
#include "RuntimeError.h"

namespace linoria {

LanguageTexts readLanguageTexts(core::TextReader& reader) {
    LanguageTexts result;
    try {
        while (!reader.eof()) {
            const std::int32_t id = reader.readIntegerLine();
            std::string text = core::decodeAnsi(reader.readLine());
            if (id >= 1 && id <= LastTextId) {
                result.texts[id] = std::move(text);
            } else if (id == MessageId && result.messages.size() < MessageCapacity) {
                result.messages.push_back(std::move(text));
            }
        }
    } catch (const core::RuntimeError&) {
        result.error = std::current_exception();
    }
    return result;
}

LanguageTexts loadLanguageFile(const std::string& path) {
    try {
        core::TextReader reader = core::TextReader::open(path);
        return readLanguageTexts(reader);
    } catch (const core::RuntimeError&) {
        LanguageTexts result;
        result.error = std::current_exception();
        return result;
    }
}

} // namespace linoria
