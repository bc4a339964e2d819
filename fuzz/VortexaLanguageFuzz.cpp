// Vortexa's language-file reader under arbitrary bytes: it never throws,
// never makes more pairs than the file has lines, and stops only with
// "Invalid numeric input".

#include "Language.h"

#include "CodePage.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    const vortexa::LanguageFileContent content = vortexa::readLanguageFile(reader);
    const auto lineEnds = std::size_t(std::count(bytes.begin(), bytes.end(), '\r') +
                                      std::count(bytes.begin(), bytes.end(), '\n'));
    if (content.texts.size() > lineEnds + 1)
        std::abort();
    for (const vortexa::LanguageText& text : content.texts)
        if (!core::isValidUtf8(text.text))
            std::abort();
    if (content.error) {
        try {
            std::rethrow_exception(content.error);
        } catch (const core::InOutError& error) {
            if (error.code() != core::InOutError::InvalidNumericInput)
                std::abort();
        }
    }
    return 0;
}
