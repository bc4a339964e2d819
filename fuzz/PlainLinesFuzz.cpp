// The plain text lists (About, Info and Help windows): every line of the
// file up to Ctrl-Z, none holding a line end, each decoded to valid UTF-8,
// and never more lines than line ends plus one.

#include "CodePage.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    const auto ends = std::size_t(std::count(bytes.begin(), bytes.end(), '\r') +
                                  std::count(bytes.begin(), bytes.end(), '\n'));
    std::size_t lines = 0;
    while (!reader.eof()) {
        const std::string line = reader.readLine();
        if (line.find_first_of("\r\n\x1A") != std::string::npos)
            std::abort();
        if (!core::isValidUtf8(core::decodeAnsi(line)))
            std::abort();
        if (++lines > ends + 1)
            std::abort();
    }
    return 0;
}
