#include "LanguageFile.h"

#include "CodePage.h"
#include "RuntimeError.h"

namespace linoria {

LanguageTexts readLanguageTexts(core::TextReader& reader) {
    LanguageTexts result;
    while (!reader.eof()) {
        const std::string token = reader.readTokenLine();
        // Only blanks and line ends were left: the file is done.
        if (token.empty() && reader.eof())
            break;
        std::int32_t id = 0;
        if (!core::parseInteger32(token, id)) {
            result.error =
                std::make_exception_ptr(core::InOutError(core::InOutError::InvalidNumericInput));
            break;
        }
        std::string text = core::decodeAnsi(reader.readLine());
        if (id >= 1 && id <= LastTextId) {
            result.texts[id] = std::move(text);
        } else if (id == MessageId && result.messages.size() < MessageCapacity) {
            result.messages.push_back(std::move(text));
        }
    }
    return result;
}

LanguageTexts loadLanguageFile(const std::string& path) {
    return core::readReportingErrors<LanguageTexts>(path, readLanguageTexts);
}

} // namespace linoria
