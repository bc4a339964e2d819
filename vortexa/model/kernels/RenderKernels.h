#pragma once
// Vectorised pixel kernels behind the renderers. Each kernel paints a block of
// pixels and gives every pixel exactly the colour of the one-pixel-at-a-time
// algorithm: the same double operations in the same order (no fused
// multiply-adds), the same escape tests at the same steps, the same black
// pixels. Only the order in which pixels are computed differs, and pixels do
// not depend on each other.
//
// Floating-point flags: a kernel raises every flag the one-by-one algorithm
// raises for its pixels. A plane kernel run with exact = false may raise more
// (it keeps stepping pixels that already escaped); the exact run raises
// precisely the same flags and is the one to use once flags were seen.

#include "Canvas.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vortexa {

enum class InstructionSet { Sse2, Avx2, Avx512 };

const char* instructionSetName(InstructionSet set);
// The instruction sets this processor runs, the best last; Sse2 always.
std::vector<InstructionSet> supportedInstructionSets();
// The kernels in use: the best supported set unless one is forced. Forcing is
// for tests and benchmarks; forcing a set the processor lacks is ignored.
InstructionSet activeInstructionSet();
void forceInstructionSet(std::optional<InstructionSet> set);

// Where a block of pixels goes: pixel (x, y) is written to
// out[(y - outRowBegin) * stride + x].
struct PixelSink {
    core::Colour* out = nullptr;
    std::ptrdiff_t stride = 0;
    int outRowBegin = 0;
};

// Columns [columnBegin, columnEnd) x rows [rowBegin, rowEnd) of a Mandelbrot
// or Julia picture. columnRe[x] and rowIm[y] are the pixel points.
struct PlaneBlock {
    const double* columnRe = nullptr;
    const double* rowIm = nullptr;
    int columnBegin = 0, columnEnd = 0, rowBegin = 0, rowEnd = 0;
    bool julia = false;
    double juliaRe = 0, juliaIm = 0;
    int maxIterations = 1;
    // An escaped pixel is painted base - colourStep * n (the renderers' step
    // is 255 div M; a step of 1 hands the escape count on), a black one 0.
    core::Colour base = 0;
    int colourStep = 0;
    PixelSink sink;
};

// The same for the Newton picture; columnRe[x] + rowIm[y] i is the start
// value of pixel (x, y).
struct NewtonBlock {
    const double* columnRe = nullptr;
    const double* rowIm = nullptr;
    int columnBegin = 0, columnEnd = 0, rowBegin = 0, rowEnd = 0;
    int maxIterations = 1;
    PixelSink sink;
};

void paintPlaneBlock(const PlaneBlock& block, bool exact);

// Whether the plane kernels end a pixel early once its orbit comes back to a
// value it had at an earlier test: such a pixel never escapes, so it is black
// all the same. On unless switched off, which is for benchmarks. Returns the
// previous setting.
bool setCycleDetection(bool on);
bool cycleDetection();

// Moves the plane kernels' frames (and the lanes they keep there) this many
// bytes further down the stack of every thread that paints: for benchmarks
// that must tell the kernels' speed from where their arrays happen to land.
// 0 unless set. Returns the previous setting.
int setKernelStackShift(int bytes);
void paintNewtonBlock(const NewtonBlock& block);

// sqrt(d) < RootTolerance holds exactly when d < newtonRootDistanceSquared(),
// for every double d >= 0: the kernels test the squared distance.
double newtonRootDistanceSquared();

} // namespace vortexa
