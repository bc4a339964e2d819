// The command line of vortexa-render under arbitrary words (the input split
// at NUL bytes): nothing is read, written or rendered; every set of words is
// either a usage error with a message or arguments the renderer can take
// (sizes, counts and frames in their bounds, an output of a known format
// whatever frame of a movie it names).

#include "RenderArguments.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

constexpr std::size_t MaxWords = 64;

void checkArguments(const vortexa::RenderArguments& a) {
    if (a.help || a.version)
        return;
    const vortexa::BatchOptions& o = a.options;
    // Only a view given by the options alone has no input file.
    check(!o.output.empty() && (!o.input.empty() || a.view.any()));
    check(a.deep || !a.view.any());
    if (a.deep) // the options' view is whole (else DeepViewError escapes)
        vortexa::deep::withOptions(vortexa::deep::DeepView(), a.view);
    if (o.crop)
        check(o.crop->x >= 0 && o.crop->y >= 0 && o.crop->width >= 1 && o.crop->height >= 1 &&
              o.crop->x + o.crop->width <= vortexa::MaxRenderSide &&
              o.crop->y + o.crop->height <= vortexa::MaxRenderSide);
    check(a.cycle >= 0);
    const auto format = vortexa::pictureFormatOf(o.output);
    check(format.has_value());
    check((o.width == 0 && o.height == 0) || (o.width >= 1 && o.width <= vortexa::MaxRenderSide &&
                                              o.height >= 1 && o.height <= vortexa::MaxRenderSide));
    if (*format == vortexa::PictureFormat::Bmp)
        check(54 + ((std::uint64_t(o.width) * 3 + 3) & ~std::uint64_t(3)) *
                       std::uint64_t(o.height) <=
              0xFFFFFFFFull);
    check(o.threads >= 0 && o.threads <= vortexa::MaxRenderThreads);
    check(o.iterations >= 0 &&
          std::int64_t(o.iterations) <= (a.deep ? std::int64_t(vortexa::deep::MaxDeepIterations)
                                                : std::int64_t(vortexa::MaxRenderIterations)));
    if (!a.zoomTo)
        return;
    check(!a.zoomTo->empty());
    check(a.frames >= 2 && a.frames <= 1'000'000);
    check(0 <= a.first && a.first <= a.last && a.last < a.frames);
    check(vortexa::framePath(a.pattern, 0) == o.output);
    for (const std::int64_t frame : {a.first, a.last, a.frames - 1})
        check(vortexa::pictureFormatOf(vortexa::framePath(a.pattern, frame)) == format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words{"vortexa-render"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < MaxWords; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (words.size() < MaxWords)
        words.push_back(word);
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    const auto parsed = vortexa::parseRenderArguments(int(words.size()), argv.data());
    if (const auto* wrong = std::get_if<vortexa::UsageError>(&parsed))
        check(!wrong->message.empty());
    else
        checkArguments(std::get<vortexa::RenderArguments>(parsed));
    return 0;
}
