#pragma once
// One pixel's escape count as a small difference from the scene's reference
// orbit, and on request its EscapeDetail; see DeepRender.h for the method.
// One iterator per thread: it sums its pixels' iterations and skips.

#include "DeepScene.h"
#include "Palette.h"
#include "ReferenceOrbit.h"
#include "WideNumber.h"

#include <atomic>
#include <cstdint>

namespace vortexa::deep {

// One pixel, or a row's pixels in vector lanes; see DeepRender.h for the
// method.
struct PixelIterator {
    const DeepOrbit* start;
    const DeepOrbit* rebase;
    std::uint32_t counted;
    bool julia;
    Wide width;
    int pictureWidth, pictureHeight;
    WideComplex minusShift;
    Wide spacing;    // between neighbouring pixels
    double cRe, cIm; // the orbits' c in doubles: the details' steps past the escape
    // Pixels at a time in vector lanes: 8 (AVX-512), 4 (AVX2) or 0 (one
    // at a time); the counts are the same.
    int lanes = 0;
    std::uint64_t iterations = 0, skipped = 0;
    // When set, pixel px of any row is the point offsets[px] from the view's
    // centre instead of its place in the picture (paintDeepPoints).
    const WideComplex* offsets = nullptr;

    static PixelIterator forScene(const DeepScene& scene);
    std::uint32_t pixel(int px, int py, EscapeDetail* detail = nullptr);
    // Pixels x0 .. x0 + n - 1 of row py into out[0 .. n - 1], and with
    // `detail` their details into detail[0 .. n - 1] (zero for DeepBlack);
    // false when `cancel` was set (checked before each pixel starts). The
    // counts are the same with or without details.
    bool row(int py, int x0, int n, std::uint32_t* out, EscapeDetail* detail,
             const std::atomic<bool>* cancel);
};

} // namespace vortexa::deep
