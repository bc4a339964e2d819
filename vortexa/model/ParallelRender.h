#pragma once
// The renderers' engine: paints a picture, or a band of its rows, on several
// threads with the vectorised kernels, and gives every pixel the colour the
// one-pixel-at-a-time algorithm gives it, whatever the number of threads.
//
// Lines are columns for the plane sets and rows for Newton, as the one-by-one
// renderers run them. After each line that algorithm checks the
// floating-point flags its line raised; here the flags of every line are
// collected as well, so a render fails with the same error at the same line.
//
// The painters (PlanePainter.h, NewtonPainter.h) do a picture's setup once
// and hand its lines to runLines; paintPlaneRows and paintNewtonRows paint
// one band of a picture on their own.

#include "Render.h"
#include "RenderKernels.h"

#include <functional>
#include <vector>

namespace vortexa {

// The thread count of a picture that asks for none (0): one per processor
// unless set here (tests and benchmarks vary it). Returns the previous one.
int setRenderThreads(int count);
// The threads a picture asking for `requested` (0: the default) runs on.
int renderThreads(int requested = 0);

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
    // Any style that needs the escape detail colours the counts too, Classic
    // from `base`.
    ColourStyle style = {};
    int threads = 0; // 0: renderThreads()'s default
};

struct NewtonPicture {
    NewtonView view;
    int width = 0, height = 0;
    int maxIterations = 1;
    int threads = 0; // 0: renderThreads()'s default
};

// Called on the calling thread with every line index in increasing order,
// once the line is painted. A line that raised a floating-point fault and
// every line after it are not reported; the paint then ends by throwing
// core::FloatError for that line's fault (core::floatFault), with every
// pixel painted.
using LineDone = std::function<void(int line)>;

// Paints rows [rowBegin, rowEnd) of the picture into sink, with the
// picture's setup done for this band alone.
void paintPlaneRows(const PlanePicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                    const LineDone& lineDone);
void paintNewtonRows(const NewtonPicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                     const LineDone& lineDone);

// The floating-point flags raised so far on this thread, cleared.
int takeFloatFlags();

// What runLines paints: lines [first, last) with the fast kernels, or with
// the exact ones (see RenderKernels.h) to learn which line raised what.
using LinePaint = std::function<void(int first, int last, bool exact)>;

struct LineWork {
    int count = 0;        // lines [0, count)
    int lineLength = 1;   // pixels per line: units hold about the same pixels
    int lineMultiple = 1; // units hold a multiple of this many lines where they can
    // Faults each line owes before it is painted (its share of the setup);
    // count entries.
    std::vector<int> lineFlags;
    // 0: renderThreads()'s default, or fewer where each would have only a
    // few hundred pixels (unless setRenderThreads chose a count).
    int threads = 0;
};

// Paints the lines in units of neighbouring lines on the calling thread and
// helper threads, and reports them through lineDone as described above.
void runLines(LineWork work, const LinePaint& paint, const LineDone& lineDone);

} // namespace vortexa
