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
//   - A pixel's z_n = Z_m + dz is advanced as dz' = 2 Z_m dz + dz^2 + dc
//     (Julia: dc = 0, dz_0 = the pixel's offset from the centre): in doubles
//     while |dz| >= 2^-500, below that as a double mantissa with a separate
//     integer exponent, so 1e-1000 and 1e-5000 work alike.
//   - Rebasing: when |z| < |dz|, when the orbit ends, or at a kept-aside
//     step, dz := z and m := 0 on the orbit of 0. No glitch detection.
//   - Bilinear tables: runs of 2^l steps (l >= 2, aligned) merged into
//     dz -> A dz + B dc, each valid while |dz| stays below a radius that keeps
//     the dropped dz^2 under 2^-32 of the linear term and every skipped z
//     inside |z| < 2, so a skip never passes an escape. The radius holds for
//     every |dc| up to the picture's half diagonal.
//   - The count is the index k of the first z_k with |z_k|^2 > 4 (z_k as
//     Z_m + dz in doubles), or DeepBlack as lastCountedIndex in DeepView.h
//     states: the shallow renderer's rule.
//
// Memory: 16 bytes per reference step for the orbit and 52 bytes per table
// entry (48 for the step, 4 for its radius packed apart), about one entry per
// two steps, and the shortest steps' radii once more for the hot loop: 43
// bytes per reference step in all (MaxReferenceLength caps it near 180 MB
// per orbit; a Julia view keeps two). The counts go straight to the caller's
// buffer.

#include "DeepView.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace vortexa::deep {

inline constexpr std::uint32_t DeepBlack = 0xFFFFFFFF;
inline constexpr std::uint32_t MaxReferenceLength = 1u << 22;

// A window of a W x H picture; pixels keep their place in the whole picture,
// so a crop's counts equal the same pixels of the whole.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct DeepStats {
    double referenceSeconds = 0; // orbit and tables of the scene
    std::uint64_t referenceLength = 0;
    std::size_t referenceBytes = 0;
    std::uint64_t iterations = 0; // sum of the pixels' escape indices
    std::uint64_t skipped = 0;    // of them, stepped over by the tables
};

struct DeepOrbit;

class DeepCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A view prepared for a picture size: the orbits and their tables, shared and
// read-only, so any number of paints (bands, crops, threads) may use one.
class DeepScene {
public:
    // Checks the view (DeepViewError) and computes the orbits. The picture's
    // size sets the largest |dc| the tables must hold for. A movie zooming in
    // passes the precision of its deepest frame (precisionBits), so that the
    // first frame's orbit serves every later one. A set `cancel` flag ends
    // the orbit's computation (seconds to minutes for the deepest views and
    // highest limits) with DeepCancelled.
    DeepScene(const DeepView& view, int pictureWidth, int pictureHeight, long minimumPrecision = 0,
              const std::atomic<bool>* cancel = nullptr);
    // The same, reusing `earlier`'s orbits and tables when they serve: same
    // set, centre texts and Julia constant, at least this view's precision,
    // an orbit long enough for this limit and tables built for at least this
    // picture's half diagonal (a zoom movie's frames narrowing to one
    // centre).
    DeepScene(const DeepView& view, int pictureWidth, int pictureHeight, const DeepScene& earlier,
              const std::atomic<bool>* cancel = nullptr);
    ~DeepScene();
    DeepScene(const DeepScene&);
    DeepScene& operator=(const DeepScene&);

    const DeepView& view() const { return view_; }
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }
    // Whether the orbits came from `earlier`.
    bool reused() const { return reused_; }
    // Orbit and table facts for a benchmark (iterations and skips left 0).
    DeepStats stats() const;

private:
    friend struct PixelIterator;
    void prepare(const DeepScene* earlier, long minimumPrecision, const std::atomic<bool>* cancel);

    DeepView view_;
    int width_ = 0, height_ = 0;
    long precision_ = 0;
    bool reused_ = false;
    double seconds_ = 0;
    std::shared_ptr<const DeepOrbit> main_, rebase_; // rebase_ == main_ for Mandelbrot
};

struct DeepRun {
    int threads = 0; // 0: one per processor
    // Checked before every pixel; a set flag ends the paint early.
    const std::atomic<bool>* cancel = nullptr;
    // Called after each finished row with the number of rows finished so
    // far, from the worker that finished it, one call at a time.
    std::function<void(int rowsDone)> rowDone;
};

// Writes the escape count of every pixel of `rect` (inside the picture) to
// counts[row * stride + column], rows of the rect from the top. Returns false
// when cancelled (the counts are then partly written). A rect outside the
// picture throws DeepViewError before any pixel is written. `stats`, when given,
// gets the scene's facts and the iterations of this paint.
bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, const DeepRun& run, DeepStats* stats = nullptr);

} // namespace vortexa::deep
