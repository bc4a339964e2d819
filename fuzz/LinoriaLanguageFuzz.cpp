// Linoria's language-file reader under arbitrary bytes: it never throws,
// keeps at most the window's number of messages, and every text it returns
// is valid UTF-8.

#include "LanguageFile.h"

#include "CodePage.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::TextReader reader =
        core::TextReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    const linoria::LanguageTexts texts = linoria::readLanguageTexts(reader);
    if (texts.messages.size() > linoria::MessageCapacity)
        std::abort();
    for (const auto& text : texts.texts)
        if (text && !core::isValidUtf8(*text))
            std::abort();
    for (const auto& message : texts.messages)
        if (!core::isValidUtf8(message))
            std::abort();
    if (texts.error) {
        try {
            std::rethrow_exception(texts.error);
        } catch (const core::InOutError& error) {
            if (error.code() != core::InOutError::InvalidNumericInput)
                std::abort();
        }
    }
    return 0;
}
