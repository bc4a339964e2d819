#pragma once
// The deep-zoom engine: escape counts of a deep view's pixels, computed as
// small differences from one reference orbit.
//
// How a pixel is computed:
//   - The reference orbit Z_n of the view's centre (Mandelbrot: Z_0 = 0,
//     c = centre; Julia: Z_0 = centre, c = the Julia constant) is iterated
//     once in MPFR at precisionBits(view) and kept as two doubles per step;
//     the few steps closer to 0 than 2^-450 are kept aside with a wide
//     exponent. A Julia view also keeps the orbit of 0, which pixels rebase
//     to. The orbit stops at its escape, at the last counted index or after
//     MaxReferenceLength steps. When a Mandelbrot centre escapes before the
//     limit, the orbit of the view's first periodic point is taken instead
//     (its period from the disc of the view's z_n first holding 0, its
//     nucleus by Newton's method in MPFR, kept when it lies within four view
//     radii of the centre): it never escapes, so pixels stay near it and the
//     tables keep skipping; pixel offsets are then taken from that point.
//     The window, exploring, keeps an earlier view's orbit while its point
//     lies within four radii of the new view's centre (DeepScene::explored).
//   - A pixel's z_n = Z_m + dz is advanced as dz' = 2 Z_m dz + dz^2 + dc
//     (Julia: dc = 0, dz_0 = the pixel's offset from the centre): in doubles
//     while |dz| >= 2^-500, below that as a double mantissa with a separate
//     integer exponent, so 1e-1000 and 1e-5000 work alike.
//   - Rebasing: when |z| < |dz| or when the orbit ends, dz := z and m := 0
//     on the orbit of 0. A kept-aside step is taken in wide numbers: a
//     rebase there would round away the pixels' differences (the orbit of
//     the deepest benchmark passes 2^-1553 from 0 while its pixels differ by
//     2^-3600). No glitch detection.
//   - Bilinear tables: runs of 2^l steps (l >= 2, aligned) merged into
//     dz -> A dz + B dc, each valid while |dz| stays below a radius that keeps
//     the dropped dz^2 under 2^-32 of the linear term and every skipped z
//     inside |z| < 2, so a skip never passes an escape. The radius holds for
//     every |dc| up to the picture's half diagonal.
//   - Lanes: a row's pixels go eight (AVX-512) or four (AVX2) at a time
//     through the plain double step, each lane on its own place of its own
//     orbit; whatever else a pixel needs (a table step, a rebase, a
//     kept-aside step, a tiny dz, its escape) it takes one pixel at a time.
//     The operations and their order are the same, so are the counts.
//   - The count is the index k of the first z_k with |z_k|^2 > 4 (z_k as
//     Z_m + dz in doubles; where |Z_m|^2 lies within 2^-30 of 4, from the
//     orbit's exact excess and dz's terms each with its own exponent), or
//     DeepBlack as lastCountedIndex in DeepView.h states: the shallow
//     renderer's rule.
//   - Exactness: a pixel whose exact count does not change when its point
//     moves by a millionth of the pixel spacing gets that count.
//
// Memory: 16 bytes per reference step for the orbit and 52 bytes per table
// entry (48 for the step, 4 for its radius packed apart), about one entry per
// two steps, and the shortest steps' radii once more for the hot loop: 43
// bytes per reference step in all (MaxReferenceLength caps it near 180 MB
// per orbit; a Julia view keeps two). The counts go straight to the caller's
// buffer.
//
// Rooms: WideNumber.h (numbers with a wide exponent), ReferenceOrbit.h (the
// MPFR orbit and the periodic-point search), BilinearTables.h, DeepScene.h
// (a view prepared for a picture size), PixelIterator.h (one pixel), and
// here the paint over threads.

#include "DeepScene.h"
#include "Palette.h"
#include "WideNumber.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vortexa::deep {

struct DeepRun {
    int threads = 0; // 0: one per processor
    // Checked before every pixel; a set flag ends the paint early.
    const std::atomic<bool>* cancel = nullptr;
    // Called after each finished row with the number of rows finished so
    // far, from the worker that finished it, one call at a time.
    std::function<void(int rowsDone)> rowDone;
    // At most this many pixels at a time in vector lanes (8 or 4, as far as
    // the processor has them; below 4: one at a time). The counts are the
    // same.
    int lanes = 8;
};

// Writes the escape count of every pixel of `rect` (inside the picture) to
// counts[row * stride + column], rows of the rect from the top. Returns false
// when cancelled (the counts are then partly written). A rect outside the
// picture throws DeepViewError before any pixel is written. `stats`, when given,
// gets the scene's facts and the iterations of this paint.
bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, const DeepRun& run, DeepStats* stats = nullptr);

// The same with each pixel's EscapeDetail (Palette.h) in
// detail[row * detailStride + column] as well: after the escape at count k,
// z = Z_m + dz takes more steps, perturbed on its orbit up to |z| = 4 and
// then in plain doubles, until |z| passes SmoothRadius (Render.h); the
// continuous count takes smoothEscapeCount's rule from there. z' (dz/dc,
// Julia dz/dz0) is carried beside dz through the plain, scaled and
// kept-aside steps (a rebase leaves it, a table step takes it to A z' + B,
// Julia A z'), in pixel units with a wide exponent. DeepBlack pixels get a
// zero detail. The counts are those of the paint without details.
bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, EscapeDetail* detail, std::ptrdiff_t detailStride,
                     const DeepRun& run, DeepStats* stats = nullptr);

// Counts (and with `detail` details, z' in units of the scene's pixel
// spacing) of any n points given as offsets from the view's centre, each
// computed as a pixel at that point would be, into counts[i] (detail[i]).
// The points go `perRow` at a time as one unit of work and of run.rowDone.
// Every offset must lie within the scene's half diagonal, which its tables
// were made for (DeepViewError before any point is computed). Returns false
// when cancelled.
bool paintDeepPoints(const DeepScene& scene, const WideComplex* offsets, std::size_t n, int perRow,
                     std::uint32_t* counts, EscapeDetail* detail, const DeepRun& run,
                     DeepStats* stats = nullptr);

} // namespace vortexa::deep
