#pragma once
// The seam between a picture and whatever paints it. A painter is made once
// per picture and does its setup then (the plane's grid of points, Newton's
// column start values, a deep view's reference orbit); after that it paints
// any band of rows asked for, in any order, each as often as asked, always
// with the same pixels. The batch renderer, the zoom movie and the window's
// renderers all ask makePainter for one and paint through it, so a new
// engine is one more BandPainter and one more branch in makePainter.
//
// A band's pixels go to a PixelSink (RenderKernels.h); its progress and
// faults come out as the engine reports them (LineDone, ParallelRender.h):
// lines in increasing order, numbered 0 .. lines() - 1 over the whole
// picture, and core::FloatError for a line that raised a fault.

#include "ParallelRender.h"
#include "SetKind.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vortexa {

class BandPainter {
public:
    virtual ~BandPainter() = default;
    // The lines the picture's progress is counted in (columns of the plane
    // sets, rows of Newton).
    virtual int lines() const = 0;
    // Paints rows [rowBegin, rowEnd) (0 <= rowBegin <= rowEnd <= height)
    // into sink; lineDone (may be empty) hears the lines of this band.
    virtual void paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                           const LineDone& lineDone) = 0;

    // Painters of escape-time sets also give each pixel's escape count: the
    // index of the first z past the escape radius, CountBlack for a black
    // pixel. Rows [rowBegin, rowEnd) go to counts, `stride` counts apart,
    // rowBegin's first; the same pixels paintRows paints, faults and all.
    virtual bool hasCounts() const { return false; }
    virtual void countRows(int rowBegin, int rowEnd, std::uint32_t* counts, std::ptrdiff_t stride,
                           const LineDone& lineDone);
};

inline constexpr std::uint32_t CountBlack = 0xFFFFFFFF;

// Everything that decides a picture's pixels, whichever set it draws.
struct FractalPicture {
    SetKind set = SetKind::Mandelbrot;
    int width = 0, height = 0; // at least 1 x 1
    int maxIterations = 1;
    PlaneView plane; // Mandelbrot and Julia
    double juliaRe = 0, juliaIm = 0;
    NewtonView newton;
    Palette palette = Palette::Classic; // Newton keeps its own colours
    ColourStyle style;                  // Mandelbrot and Julia
    int threads = 0;                    // 0: renderThreads()'s default
};

// The painter of the picture, its setup done.
std::unique_ptr<BandPainter> makePainter(const FractalPicture& picture);

} // namespace vortexa
