// The search for a view in a PNG file's chunks under arbitrary bytes: it
// never reads outside them, a view found is a piece of them, and a view
// over the parameter file's limit is refused.

#include "ViewFile.h"

#include "RuntimeError.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> text;
    try {
        text = vortexa::pngViewText(bytes);
    } catch (const core::InputRefused&) {
        return 0;
    }
    if (text && bytes.find(*text) == std::string_view::npos)
        std::abort();
    return 0;
}
