/*
 * Converts a FractalParams to and from the fifteen lines of a parameter file. Writer and reader
 * share no table of fields: they agree only by position, so a line moved in one must move in the
 * other. Texts pass through the ANSI code page both ways, and numbers are parsed only on reading.
 */
#include "ParamFile.h"

#include "CodePage.h"
#include "NumberText.h"
#include "RuntimeError.h"

#include <algorithm>
#include <array>

namespace vortexa {

namespace {

constexpr const char* True = "TRUE";
constexpr const char* False = "FALSE";

// A whole-number line: blanks before the number are skipped, the number ends
// at the first blank or control character, the rest of the line is ignored.
std::int32_t wholeNumber(const std::string& line) {
    std::size_t begin = 0;
    while (begin < line.size() && (line[begin] == ' ' || line[begin] == '\t'))
        ++begin;
    std::size_t end = begin;
    // The cast keeps bytes from 0x80 up inside the number's text; as negative chars they would
    // compare below a blank and end it early.
    while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ')
        ++end;
    std::int32_t value = 0;
    if (!core::parseInteger32(std::string_view(line).substr(begin, end - begin), value))
        throw core::InOutError(core::InOutError::InvalidNumericInput);
    return value;
}

} // namespace

std::optional<SetKind> FractalParams::chosenSet() const {
    // Tested in reverse file order, so that the last TRUE line wins: TRUE, TRUE, FALSE gives
    // Julia.
    if (newton)
        return SetKind::Newton;
    if (julia)
        return SetKind::Julia;
    if (mandelbrot)
        return SetKind::Mandelbrot;
    return std::nullopt;
}

void FractalParams::chooseSet(std::optional<SetKind> set) {
    // An empty optional equals no kind, so it clears all three.
    mandelbrot = set == SetKind::Mandelbrot;
    julia = set == SetKind::Julia;
    newton = set == SetKind::Newton;
}

// Values go out unchecked; readParamFile takes the result back only if both reference sizes are
// positive.
std::string writeParamFile(const FractalParams& p) {
    core::TextWriter out;
    out.writeLine(core::formatInteger(p.iterations));
    out.writeLine(core::encodeAnsi(p.juliaRe));
    out.writeLine(core::encodeAnsi(p.juliaIm));
    out.writeLine(p.mandelbrot ? True : False);
    out.writeLine(p.julia ? True : False);
    out.writeLine(p.newton ? True : False);
    // These seven land on lines[6] to lines[12] in readParamFile.
    for (const std::string* text :
         {&p.xFrom, &p.xTo, &p.yFrom, &p.yTo, &p.centreX, &p.centreY, &p.sizeConstant})
        out.writeLine(core::encodeAnsi(*text));
    out.writeLine(core::formatInteger(p.referenceWidth));
    out.writeLine(core::formatInteger(p.referenceHeight));
    return out.bytes();
}

FractalParams readParamFile(core::TextReader& reader) {
    // All lines are gathered before any is parsed, so a short file reports ReadBeyondEnd even when
    // its first number is bad.
    std::array<std::string, ParamFileLineCount> lines;
    for (std::string& line : lines) {
        if (reader.eof())
            throw core::InOutError(core::InOutError::ReadBeyondEnd);
        line = reader.readLine();
    }

    FractalParams p;
    // Out-of-range limits are pulled in, not refused: 750 becomes 500, 0 becomes 1.
    p.iterations = std::clamp(wholeNumber(lines[0]), MinIterations, MaxIterationLimit);
    p.juliaRe = core::decodeAnsi(lines[1]);
    p.juliaIm = core::decodeAnsi(lines[2]);
    p.mandelbrot = lines[3] == True;
    p.julia = lines[4] == True;
    p.newton = lines[5] == True;
    p.xFrom = core::decodeAnsi(lines[6]);
    p.xTo = core::decodeAnsi(lines[7]);
    p.yFrom = core::decodeAnsi(lines[8]);
    p.yTo = core::decodeAnsi(lines[9]);
    p.centreX = core::decodeAnsi(lines[10]);
    p.centreY = core::decodeAnsi(lines[11]);
    p.sizeConstant = core::decodeAnsi(lines[12]);
    p.referenceWidth = wholeNumber(lines[13]);
    p.referenceHeight = wholeNumber(lines[14]);
    if (p.referenceWidth <= 0 || p.referenceHeight <= 0)
        throw core::InOutError(core::InOutError::InvalidNumericInput);
    return p;
}

} // namespace vortexa
