#pragma once
// The three fractal renderers: a view, an iteration limit and a bitmap in,
// pixels and progress reports out. No window, no Qt.
//
// Every value is a double and every formula is evaluated in double precision
// in the order written here (the build forbids contraction into fused
// multiply-adds), so a picture is reproducible to the pixel. Floating-point
// faults are not masked: a render throws core::FloatError for the first column
// (plane sets) or row (Newton) that raised one, reporting no progress from that
// line on. The renders run on several threads (see ParallelRender.h); the
// pixels do not depend on how many.

#include "Canvas.h"
#include "Palette.h"

#include <functional>
#include <string_view>

namespace vortexa {

// The rectangle of the complex plane shown by a Mandelbrot or Julia picture.
// Column 0 shows XFrom, row 0 shows YTo; XTo and YFrom lie one step beyond
// the last column and row.
struct PlaneView {
    double XFrom = 0, YFrom = 0, XTo = 0, YTo = 0;
};

// The Newton picture: the plane's origin sits at pixel (CentreX, CentreY) and
// one unit is SizeConstant pixels; the imaginary axis points up.
struct NewtonView {
    double CentreX = 0, CentreY = 0, SizeConstant = 0;
};

inline constexpr core::Colour MandelbrotBase = 0xF020FF;
inline constexpr core::Colour JuliaBase = 0xFF20FF;
inline constexpr int MinIterations = 1;
inline constexpr int MaxIterationLimit = 500;

// Called with the whole percentage done (0..99) after every tenth column
// (plane sets) or row (Newton), starting with the first.
using Progress = std::function<void(int percent)>;

// Paint every pixel of `bitmap` (its size is the image size, at least 1 x 1).
void renderMandelbrot(const PlaneView& view, int maxIterations, core::Bitmap& bitmap,
                      const Progress& progress, Palette palette = Palette::Classic,
                      const ColourStyle& style = {});
void renderJulia(const PlaneView& view, double juliaRe, double juliaIm, int maxIterations,
                 core::Bitmap& bitmap, const Progress& progress, Palette palette = Palette::Classic,
                 const ColourStyle& style = {});
void renderNewton(const NewtonView& view, int maxIterations, core::Bitmap& bitmap,
                  const Progress& progress);

// The distance between neighbouring columns and rows of a plane picture.
double planeStepX(const PlaneView& view, int imageWidth);
double planeStepY(const PlaneView& view, int imageHeight);

// One pixel of the plane sets. The first eight steps are tested one by one,
// then only every eighth; an escape found at a block's end is located inside
// the block afterwards. Returns the escape count, or EscapeBlack when the
// pixel is black (no escape found before the limit).
inline constexpr int EscapeBlack = -1;
int escapeCount(double z0Re, double z0Im, double cRe, double cIm, int maxIterations);
// base - (255 div M) * n on the whole colour value (for M < 8 a large n
// borrows from the green byte); black for EscapeBlack.
core::Colour escapeColour(int count, int maxIterations, core::Colour base);

// The continuous escape count of a pixel that escaped after `count` steps:
// its z after those steps (taken again as escapeCount takes them), then more
// steps until |z| passes SmoothRadius, at most SmoothExtraSteps; with N the
// steps in all, N - log2(ln|z| / ln SmoothRadius): about N - 1 to N, and
// without a jump where N changes. Gives `count` itself for an orbit that does
// not get that far, and is never below 0. May raise floating-point flags of
// its own: a caller that checks flags keeps them out.
inline constexpr double SmoothRadius = 65536;
inline constexpr int SmoothExtraSteps = 100;
double smoothEscapeCount(double z0Re, double z0Im, double cRe, double cIm, int count);

// The same pixel's EscapeDetail: smoothEscapeCount's value, and the
// derivative z' carried along the same steps to the same final z (Mandelbrot,
// z0 = 0: dz/dc; Julia: dz/dz0), for the distance in units of `spacing` (the
// pixel spacing) and the normal. An orbit that does not get past
// SmoothRadius has distance 0 and no normal. The same flags rule as above.
EscapeDetail escapeDetail(double z0Re, double z0Im, double cRe, double cIm, int count, bool julia,
                          double spacing);

// One Newton pixel starting at z = re + im*i: the shade of the root of
// z^3 - 1 reached (red for 1, green and blue for the two complex roots), or
// black when no root is reached within the limit. The shade 256 (convergence
// at the first step with a limit above 256) is painted as 255.
core::Colour newtonColour(double re, double im, int maxIterations);

// The iteration limit of a spin box text: a whole number clamped to 1..500;
// any other text counts as 1.
int iterationLimit(std::string_view text);

} // namespace vortexa
