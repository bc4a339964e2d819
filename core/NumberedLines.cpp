/*
 * Reads pairs of ID line and text line, handing a bad ID back as a stored exception instead of
 * throwing it.
 */
#include "NumberedLines.h"

#include "CodePage.h"
#include "RuntimeError.h"

namespace core {

std::exception_ptr
readNumberedLines(TextReader& reader,
                  const std::function<void(std::int32_t id, std::string text)>& take) {
    while (!reader.eof()) {
        const std::string_view token = reader.readTokenLine();
        // Skipping blanks crosses line ends, so an empty token means the end.
        if (token.empty() && reader.eof())
            break;
        std::int32_t id = 0;
        if (!parseInteger32(token, id))
            return std::make_exception_ptr(InOutError(InOutError::InvalidNumericInput));
        take(id, decodeAnsi(reader.readLine()));
    }
    return nullptr;
}

} // namespace core
