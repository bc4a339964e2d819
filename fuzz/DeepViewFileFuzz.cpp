// The deep view file reader under arbitrary bytes. A file is either refused
// with a DeepViewError or gives a view that passes checkDeepView, and whose
// file reads back to the same view, every digit kept.

#include "DeepView.h"
#include "DeepViewFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool same(const vortexa::deep::DeepView& a, const vortexa::deep::DeepView& b) {
    return a.set == b.set && a.re == b.re && a.im == b.im && a.width == b.width &&
           a.juliaRe == b.juliaRe && a.juliaIm == b.juliaIm && a.limit == b.limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vortexa::deep::DeepView view;
    try {
        view = vortexa::deep::readDeepViewFile(bytes);
    } catch (const vortexa::deep::DeepViewError&) {
        return 0;
    }
    vortexa::deep::checkDeepView(view);
    const std::string written = vortexa::deep::writeDeepViewFile(view);
    check(same(vortexa::deep::readDeepViewFile(written), view));
    return 0;
}
