#pragma once
// A deep view prepared for a picture size: its reference orbits and their
// tables (ReferenceOrbit.h, BilinearTables.h), shared and read-only.

#include "DeepView.h"
#include "WideNumber.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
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
    // A view the user reached from `earlier` (null: none) by a notch, zoom,
    // rubber band or a new limit: `earlier`'s orbits when they still
    // serve, the centre moved or not (see reuseNearby), else new ones with
    // precision to spare for the zooms that follow. A pixel's count may
    // then differ from a fresh scene's where the picture is chaotic; for
    // exploring, not for pictures that must equal vortexa-render's.
    static DeepScene explored(const DeepView& view, int pictureWidth, int pictureHeight,
                              const DeepScene* earlier, const std::atomic<bool>* cancel = nullptr);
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
    enum class Reuse { SameCentre, Nearby };
    DeepScene(const DeepView& view, int pictureWidth, int pictureHeight, const DeepScene* earlier,
              Reuse reuse, long minimumPrecision, const std::atomic<bool>* cancel);
    void prepare(const DeepScene* earlier, Reuse reuse, long minimumPrecision,
                 const std::atomic<bool>* cancel);
    bool reuseNearby(const DeepScene& earlier, const Wide& dcMax, std::uint32_t length,
                     const std::atomic<bool>* cancel);

    DeepView view_;
    int width_ = 0, height_ = 0;
    long precision_ = 0;
    bool reused_ = false;
    double seconds_ = 0;
    std::shared_ptr<const DeepOrbit> main_, rebase_; // rebase_ == main_ for Mandelbrot
    WideComplex shift_; // the main orbit's point minus this view's centre
};

} // namespace vortexa::deep
