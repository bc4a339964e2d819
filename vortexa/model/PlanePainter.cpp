#include "PlanePainter.h"

#include "FloatGuard.h"

#include <cfenv>
#include <type_traits>

namespace vortexa {

namespace {

// A palette render first paints B - n for a pixel that escaped after n
// steps (black stays 0); B lies above every limit.
constexpr core::Colour CountBase = 0x7FFFFFFF;

// Units of columns are multiples of the widest kernel's lanes, which take
// the columns of a row eight at a time.
constexpr int WidestLanes = 8;

// Turns the escape counts the kernels painted into the block's pixels into
// palette colours, lit as the picture's style asks. The floating-point flags
// are left as the kernels raised them: the faults are the algorithm's alone.
void colourCounts(const PlanePicture& picture, const PlaneBlock& block) {
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    const PixelSink& sink = block.sink;
    const bool styled = picture.style.needsDetail();
    const double spacing = planeStepX(picture.view, picture.width);
    for (int y = block.rowBegin; y < block.rowEnd; ++y) {
        core::Colour* row = sink.out + std::ptrdiff_t(y - sink.outRowBegin) * sink.stride;
        for (int x = block.columnBegin; x < block.columnEnd; ++x) {
            if (row[x] == core::clBlack)
                continue;
            const int count = int(CountBase - row[x]);
            const double re = block.columnRe[x], im = block.rowIm[y];
            const double z0Re = picture.julia ? re : 0, z0Im = picture.julia ? im : 0;
            const double cRe = picture.julia ? picture.juliaRe : re;
            const double cIm = picture.julia ? picture.juliaIm : im;
            if (!styled) {
                row[x] =
                    paletteColour(picture.palette, smoothEscapeCount(z0Re, z0Im, cRe, cIm, count));
                continue;
            }
            const EscapeDetail detail =
                escapeDetail(z0Re, z0Im, cRe, cIm, count, picture.julia, spacing);
            const core::Colour colour =
                picture.palette == Palette::Classic
                    ? escapeColour(count, picture.maxIterations, picture.base)
                    : paletteColour(picture.palette, detail.smooth);
            row[x] = styledColour(colour, detail, picture.style);
        }
    }
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

} // namespace

PlanePainter::PlanePainter(const PlanePicture& picture) : picture_(picture) {
    // The smooth palettes run on the continuous count under every colouring,
    // and Classic keeps its count's colours: Smooth alone is Count's picture.
    if (picture_.style == ColourStyle{EscapeColouring::Smooth, std::nullopt})
        picture_.style = {};
    const int width = picture.width;
    const int height = picture.height;
    if (width <= 0)
        return;
    // The points as the one-by-one renderer accumulates them. Every column
    // steps through all rows (one step past the last), which belongs to the
    // first column's faults; the step to the next column belongs to its own.
    core::clearFloatFlags();
    const double stepX = planeStepX(picture.view, width);
    const double stepY = planeStepY(picture.view, height);
    rowIm_.resize(height);
    double im = picture.view.YTo;
    for (int y = 0; y < height; ++y) {
        rowIm_[y] = im;
        im = im - stepY;
    }
    gridFlags_.assign(width, 0);
    gridFlags_[0] = takeFloatFlags();
    columnRe_.resize(width);
    auto columns = [&](bool perColumn) {
        double re = picture.view.XFrom;
        for (int x = 0; x < width; ++x) {
            columnRe_[x] = re;
            re = re + stepX;
            if (perColumn)
                gridFlags_[x] |= takeFloatFlags();
        }
    };
    columns(false);
    if (takeFloatFlags() != 0)
        columns(true); // only to learn which columns raised what
}

void PlanePainter::paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                             const LineDone& lineDone) {
    runRows(rowBegin, rowEnd, sink, lineDone, false);
}

void PlanePainter::countRows(int rowBegin, int rowEnd, std::uint32_t* counts, std::ptrdiff_t stride,
                             const LineDone& lineDone) {
    if (picture_.width <= 0 || rowBegin >= rowEnd)
        return;
    // The kernels paint CountBase - n into the counts' own words (a colour is
    // 32 bits too); black stays 0.
    static_assert(std::is_same_v<core::Colour, std::uint32_t>);
    runRows(rowBegin, rowEnd, {counts, stride, rowBegin}, lineDone, true);
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::uint32_t* row = counts + std::ptrdiff_t(y - rowBegin) * stride;
        for (int x = 0; x < picture_.width; ++x)
            row[x] = row[x] == core::clBlack ? CountBlack : std::uint32_t(CountBase - row[x]);
    }
}

void PlanePainter::runRows(int rowBegin, int rowEnd, const PixelSink& sink,
                           const LineDone& lineDone, bool countsOnly) {
    if (picture_.width <= 0 || rowBegin >= rowEnd)
        return;
    PlaneBlock block;
    block.columnRe = columnRe_.data();
    block.rowIm = rowIm_.data();
    block.rowBegin = rowBegin;
    block.rowEnd = rowEnd;
    block.julia = picture_.julia;
    block.juliaRe = picture_.juliaRe;
    block.juliaIm = picture_.juliaIm;
    block.maxIterations = picture_.maxIterations;
    const bool counts =
        countsOnly || picture_.palette != Palette::Classic || picture_.style.needsDetail();
    block.base = counts ? CountBase : picture_.base;
    block.colourStep = counts ? 1 : 255 / picture_.maxIterations;
    block.sink = sink;
    runLines(
        {picture_.width, rowEnd - rowBegin, WidestLanes, gridFlags_, picture_.threads},
        [&](int first, int last, bool exact) {
            PlaneBlock part = block;
            part.columnBegin = first;
            part.columnEnd = last;
            paintPlaneBlock(part, exact);
            if (counts && !countsOnly)
                colourCounts(picture_, part);
        },
        lineDone);
}

void paintPlaneRows(const PlanePicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                    const LineDone& lineDone) {
    if (picture.width <= 0 || rowBegin >= rowEnd)
        return;
    PlanePainter(picture).paintRows(rowBegin, rowEnd, sink, lineDone);
}

} // namespace vortexa
