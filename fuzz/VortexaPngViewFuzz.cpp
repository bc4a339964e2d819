// The search for a view in a PNG file's chunks under arbitrary bytes: it
// never reads outside them, and a view found is a piece of them.

#include "ViewFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> text = vortexa::pngViewText(bytes);
    if (text && bytes.find(*text) == std::string_view::npos)
        std::abort();
    return 0;
}
