#pragma once
// The body of both programs' language files: pairs of lines, a whole number
// (the text ID) and the text it names.

#include "TextFile.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace core {

// Reads ID and text pairs to the end of the file and hands each to `take`,
// the text decoded from the file's code page. Stops at the first ID line that
// is not a number and returns its error (an InOutError, invalid numeric
// input); what was handed on before stays. Blanks and line ends after the
// last pair end the file quietly, where a number would read as 0.
std::exception_ptr
readNumberedLines(TextReader& reader,
                  const std::function<void(std::int32_t id, std::string text)>& take);

} // namespace core
