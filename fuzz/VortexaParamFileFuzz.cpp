// Vortexa's parameter-file reader under arbitrary bytes. A file is either
// refused with an input/output error or gives values the window can take
// (iteration limit 1..500, a positive reference size), and saving those
// values gives a file that reads back to the same numbers and flags.

#include "ParamFile.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::TextReader reader =
        core::TextReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    vortexa::FractalParams params;
    try {
        params = vortexa::readParamFile(reader);
    } catch (const core::InOutError& error) {
        check(error.code() == core::InOutError::InvalidNumericInput ||
              error.code() == core::InOutError::ReadBeyondEnd);
        return 0;
    }
    check(params.iterations >= 1 && params.iterations <= 500);
    check(params.referenceWidth > 0 && params.referenceHeight > 0);

    core::TextReader again = core::TextReader::fromBytes(vortexa::writeParamFile(params));
    const vortexa::FractalParams reread = vortexa::readParamFile(again);
    check(reread.iterations == params.iterations);
    check(reread.mandelbrot == params.mandelbrot && reread.julia == params.julia &&
          reread.newton == params.newton);
    check(reread.referenceWidth == params.referenceWidth &&
          reread.referenceHeight == params.referenceHeight);
    for (const auto field : {&vortexa::FractalParams::juliaRe, &vortexa::FractalParams::juliaIm,
                             &vortexa::FractalParams::xFrom, &vortexa::FractalParams::xTo,
                             &vortexa::FractalParams::yFrom, &vortexa::FractalParams::yTo,
                             &vortexa::FractalParams::centreX, &vortexa::FractalParams::centreY,
                             &vortexa::FractalParams::sizeConstant})
        check(!isAscii(params.*field) || reread.*field == params.*field);
    return 0;
}
