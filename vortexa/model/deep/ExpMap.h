#pragma once
// A deep zoom movie assembled from one exponential-map strip instead of
// rendering every frame.
//
// The frames of a zoom movie (deepFrameView) all show the fixed point P at
// the same place on the screen and differ only in scale about it. The strip
// samples the plane around P once: column k at angle 2 pi k / C (one full
// turn), row j at radius r_j = r_0 exp(-2 pi j / C), so its cells are square
// in log-polar terms. r_0 is the widest frame's farthest corner; the rows go
// down to half a pixel of the narrowest frame. C is chosen so that a cell is
// no wider than a pixel at the frames' farthest corner. Each cell is the
// deep engine's count (and detail) of the point P + r_j e^(i theta_k), as a
// frame pixel there would be computed, with the movie's limit; rows go in
// bands of a few octaves, each band on a scene of its own whose tables are
// made for the band's own radius. A frame's pixel is then found in the
// strip by its log radius and angle from P and its colour interpolated
// bilinearly between the four cells around it, each coloured as the frame's
// own painter would colour it (the automatic cycle and origin from the
// frame's own sample pixels, counted exactly on the band's scene; distances
// in the frame's pixels).
//

#include "DeepBatch.h"

#include <functional>
#include <memory>

namespace vortexa::deep {

struct ExpMapStrip;

class ExpMapMovie {
public:
    // Computes the strip that frames movie.first .. movie.last need at the
    // picture's size times `samples` a side (the strip's rows and
    // scenes depend only on the movie and the size, so the frames do not
    // depend on the range); progress(0 .. 100) after each strip row.
    // Throws OptionError when the two views have the same width (no fixed
    // point) and RenderCancelled when picture.cancel is set.
    ExpMapMovie(const DeepPicture& picture, const DeepMovie& movie, int samples,
                const std::function<void(int)>& progress);
    ~ExpMapMovie();

    // Frame `frame`'s picture (its texts those of the frame's view), painted
    // from the strip.
    PictureJob frameJob(int frame) const;
    int columns() const;
    int rows() const;

private:
    DeepPicture picture_;
    DeepMovie movie_;
    std::shared_ptr<const ExpMapStrip> strip_;
};

// renderDeepZoomMovie's frames: those below the take-over width (DeepView.h)
// resampled from one strip, the wider ones rendered as that movie renders
// them.
void renderExpMapMovie(const BatchOptions& options, const DeepPicture& picture,
                       const DeepMovie& movie, const std::function<void(int)>& progress);

} // namespace vortexa::deep
