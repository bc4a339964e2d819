// The deep view readers under arbitrary bytes: a deep view file and a PNG's
// view text. Each is refused with DeepViewError or gives a checked view whose
// file reads back to the same bytes.

#include "DeepView.h"
#include "DeepViewFile.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

void roundTrip(const vortexa::deep::DeepView& view) {
    const std::string bytes = vortexa::deep::writeDeepViewFile(view);
    check(vortexa::deep::writeDeepViewFile(vortexa::deep::readDeepViewFile(bytes)) == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        roundTrip(vortexa::deep::readDeepViewFile(bytes));
    } catch (const vortexa::deep::DeepViewError&) {
    }
    try {
        std::istringstream png(bytes);
        if (const std::optional<vortexa::deep::DeepView> view =
                vortexa::deep::readPngDeepView(png))
            roundTrip(*view);
    } catch (const vortexa::deep::DeepViewError&) {
    }
    return 0;
}
