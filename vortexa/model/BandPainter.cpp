/*
 * Chooses the engine for a picture by its set and hands it only the fields that engine takes.
 */
#include "BandPainter.h"

#include "NewtonPainter.h"
#include "PlanePainter.h"

#include <stdexcept>

namespace vortexa {

// Runs when a painter has no override, so ask hasCounts() first, as writePicture does.
void BandPainter::countRows(int, int, std::uint32_t*, std::ptrdiff_t, const LineDone&) {
    throw std::logic_error("countRows: this painter has no escape counts");
}

std::unique_ptr<BandPainter> makePainter(const FractalPicture& p) {
    if (p.set == SetKind::Newton)
        return std::make_unique<NewtonPainter>(
            NewtonPicture{p.newton, p.width, p.height, p.maxIterations, p.threads});
    // Any set but Newton and Julia is painted as Mandelbrot here, so a new SetKind needs its
    // branch above.
    const bool julia = p.set == SetKind::Julia;
    return std::make_unique<PlanePainter>(
        PlanePicture{p.plane, p.width, p.height, julia, p.juliaRe, p.juliaIm, p.maxIterations,
                     julia ? JuliaBase : MandelbrotBase, p.palette, p.style, p.threads});
}

} // namespace vortexa
