#include "BandPainter.h"

#include "NewtonPainter.h"
#include "PlanePainter.h"

namespace vortexa {

std::unique_ptr<BandPainter> makePainter(const FractalPicture& p) {
    if (p.set == SetKind::Newton)
        return std::make_unique<NewtonPainter>(
            NewtonPicture{p.newton, p.width, p.height, p.maxIterations, p.threads});
    const bool julia = p.set == SetKind::Julia;
    return std::make_unique<PlanePainter>(
        PlanePicture{p.plane, p.width, p.height, julia, p.juliaRe, p.juliaIm, p.maxIterations,
                     julia ? JuliaBase : MandelbrotBase, p.palette, p.threads});
}

} // namespace vortexa
