#pragma once
// One pixel's escape count as a small difference from the scene's reference
// orbit; see DeepRender.h for the method. One iterator per thread: it sums
// its pixels' iterations and skips.

#include "DeepScene.h"
#include "ReferenceOrbit.h"
#include "WideNumber.h"

#include <cstdint>

namespace vortexa::deep {

// One pixel at a time; see DeepRender.h for the method.
struct PixelIterator {
    const DeepOrbit* start;
    const DeepOrbit* rebase;
    std::uint32_t counted;
    bool julia;
    Wide width;
    int pictureWidth, pictureHeight;
    WideComplex minusShift;
    std::uint64_t iterations = 0, skipped = 0;

    static PixelIterator forScene(const DeepScene& scene) {
        return {scene.main_.get(),
                scene.rebase_.get(),
                lastCountedIndex(scene.view().limit),
                scene.view().set == SetKind::Julia,
                wideFromText(normalizedNumber(scene.view().width, "width")),
                scene.pictureWidth(),
                scene.pictureHeight(),
                {-scene.main_->shift.re, -scene.main_->shift.im, scene.main_->shift.e}};
    }

    std::uint32_t pixel(int px, int py) {
        // Offsets w (2 px - W) / (2 W) and w (H - 2 py) / (2 W): one rounding
        // each, the same whatever band or crop asks.
        const double twoW = 2.0 * pictureWidth;
        const double fx = double(2L * px - pictureWidth) / twoW;
        const double fy = double(long(pictureHeight) - 2L * py) / twoW;
        const WideComplex offset =
            add(wideComplex(width.m * fx, width.m * fy, width.e), minusShift);
        return julia ? iterate(offset, WideComplex{}, false) : iterate(WideComplex{}, offset, true);
    }

    std::uint32_t iterate(WideComplex dz0, WideComplex dc, bool hasDc);
};

} // namespace vortexa::deep
