#pragma once
// Data files are 8-bit text. Bytes decode as UTF-8 when they are valid UTF-8,
// else as Windows-1250; text written to files is Windows-1250.

#include <string>
#include <string_view>

namespace core {

bool isValidUtf8(std::string_view bytes);
// Bytes of a file to UTF-8.
std::string decodeAnsi(std::string_view bytes);
// UTF-8 to Windows-1250 bytes; characters it lacks become '?'.
std::string encodeAnsi(std::string_view utf8);

} // namespace core
