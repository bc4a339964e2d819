#pragma once
// The renderers' engine: paints a picture, or a band of its rows, on several
// threads with the vectorised kernels, and gives every pixel the colour the
// one-pixel-at-a-time algorithm gives it, whatever the number of threads.
//
// Lines are columns for the plane sets and rows for Newton, as the one-by-one
// renderers run them. After each line that algorithm checks the
// floating-point flags its line raised; here the flags of every line are
// collected as well, so a render fails with the same error at the same line.

#include "Render.h"
#include "RenderKernels.h"

#include <functional>

namespace vortexa {

// Threads a render uses; 0 (the default) means one per processor. Returns
// the previous setting.
int setRenderThreads(int count);
int renderThreads();

// A Mandelbrot or Julia picture of width x height pixels. The points of
// later columns and rows are accumulated one step at a time from the
// top-left corner.
struct PlanePicture {
    PlaneView view;
    int width = 0, height = 0;
    bool julia = false;
    double juliaRe = 0, juliaIm = 0;
    int maxIterations = 1;
    core::Colour base = 0;
    // Any palette but Classic colours the continuous escape count; `base` is
    // then left unused.
    Palette palette = Palette::Classic;
};

struct NewtonPicture {
    NewtonView view;
    int width = 0, height = 0;
    int maxIterations = 1;
};

// Called on the calling thread with every line index in increasing order,
// once the line is painted. A line that raised a floating-point fault and
// every line after it are not reported; the paint then ends by throwing
// core::FloatError for that line's fault (core::floatFault), with every
// pixel painted.
using LineDone = std::function<void(int line)>;

// Paints rows [rowBegin, rowEnd) of the picture into sink.
void paintPlaneRows(const PlanePicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                    const LineDone& lineDone);
void paintNewtonRows(const NewtonPicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                     const LineDone& lineDone);

} // namespace vortexa
