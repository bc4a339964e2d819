#include "Render.h"

#include "BandPainter.h"

#include "FloatGuard.h"
#include "RenderConstants.h"
#include "TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vortexa {

namespace {

constexpr int ProgressEvery = 10;

inline bool escaped(double a, double b) {
    return a * a + b * b > EscapeRadiusSquared;
}

// z := z^2 + c, each new part stored as a double.
inline void step(double& a, double& b, double cRe, double cIm) {
    const double re = a * a - b * b + cRe;
    const double im = 2 * a * b + cIm;
    a = re;
    b = im;
}

// Whatever the progress display computes is no fault of the render.
void report(const Progress& progress, int index, int count) {
    if (index % ProgressEvery == 0 && progress) {
        progress(index * 100 / count);
        core::clearFloatFlags();
    }
}

// The engine paints on every processor with vector kernels, pixel for pixel
// as the loops of escapeCount and newtonColour would; the picture is the
// bitmap's size and the progress counts the painter's lines.
void renderPicture(FractalPicture picture, core::Bitmap& bitmap, const Progress& progress) {
    picture.width = bitmap.width();
    picture.height = bitmap.height();
    const std::unique_ptr<BandPainter> painter = makePainter(picture);
    const int lines = painter->lines();
    painter->paintRows(0, bitmap.height(), {bitmap.data(), bitmap.width(), 0},
                       [&](int line) { report(progress, line, lines); });
}

} // namespace

double planeStepX(const PlaneView& view, int imageWidth) {
    return (view.XTo - view.XFrom) / imageWidth;
}

double planeStepY(const PlaneView& view, int imageHeight) {
    return (view.YTo - view.YFrom) / imageHeight;
}

int escapeCount(double z0Re, double z0Im, double cRe, double cIm, int maxIterations) {
    double a = z0Re;
    double b = z0Im;
    int n = 0;
    while (n < BlockSteps && !escaped(a, b)) {
        step(a, b, cRe, cIm);
        ++n;
    }
    if (n < BlockSteps || escaped(a, b))
        return n;

    // Blocks of steps, tested only at their end.
    double nextRe = a;
    double nextIm = b;
    while (n < maxIterations && !escaped(a, b)) {
        step(a, b, cRe, cIm);
        nextRe = a;
        nextIm = b;
        for (int i = 1; i < BlockSteps; ++i)
            step(a, b, cRe, cIm);
        n += BlockSteps;
    }
    if (n >= maxIterations)
        return EscapeBlack;

    // The escape lies inside the last block: redo it from its first step.
    n -= BlockSteps - 1;
    a = nextRe;
    b = nextIm;
    while (!escaped(a, b)) {
        step(a, b, cRe, cIm);
        ++n;
    }
    return n;
}

core::Colour escapeColour(int count, int maxIterations, core::Colour base) {
    if (count == EscapeBlack)
        return core::clBlack;
    const std::int32_t value = std::int32_t(base) - (255 / maxIterations) * count;
    return core::Colour(value) & 0xFFFFFF;
}

namespace {

// z' := 2 z z' + d (d: 1 for dz/dc, 0 for dz/dz0), before z takes its step.
// |z'| is about |z| ln|z| over the distance to the boundary: it leaves the
// doubles' range only within 1e-290 of it, and then reads as on it.
struct Derivative {
    double re = 0, im = 0;
    double add = 0;

    void step(double a, double b) {
        const double re2 = 2 * (a * re - b * im) + add;
        const double im2 = 2 * (a * im + b * re);
        re = re2;
        im = im2;
    }
};

// The orbit from z0 to where smoothEscapeCount reads it: `count` steps, then
// extra ones until |z| passes SmoothRadius (at most SmoothExtraSteps). Each
// z is computed as escapeCount computes it; z' goes along when asked.
struct SmoothOrbit {
    double a = 0, b = 0;
    int extra = 0;
    bool escaped = false; // |z| passed SmoothRadius
};

SmoothOrbit smoothOrbit(double z0Re, double z0Im, double cRe, double cIm, int count,
                        Derivative* derivative) {
    SmoothOrbit o{z0Re, z0Im};
    auto advance = [&] {
        if (derivative)
            derivative->step(o.a, o.b);
        step(o.a, o.b, cRe, cIm);
    };
    for (int n = 0; n < count; ++n)
        advance();
    constexpr double radiusSquared = SmoothRadius * SmoothRadius;
    while (o.a * o.a + o.b * o.b <= radiusSquared && o.extra < SmoothExtraSteps) {
        advance();
        ++o.extra;
    }
    o.escaped = o.a * o.a + o.b * o.b > radiusSquared; // false too when not a number
    return o;
}

double smoothCount(const SmoothOrbit& o, int count) {
    if (!o.escaped) // came back in, or not a number
        return count;
    constexpr double radiusSquared = SmoothRadius * SmoothRadius;
    const double size = o.a * o.a + o.b * o.b;
    const double steps = double(count) + o.extra;
    // A square past the doubles' range lies far beyond the next step.
    const double mu =
        std::isinf(size) ? steps - 1 : steps - std::log2(std::log(size) / std::log(radiusSquared));
    return std::max(mu, 0.0);
}

} // namespace

double smoothEscapeCount(double z0Re, double z0Im, double cRe, double cIm, int count) {
    return smoothCount(smoothOrbit(z0Re, z0Im, cRe, cIm, count, nullptr), count);
}

EscapeDetail escapeDetail(double z0Re, double z0Im, double cRe, double cIm, int count, bool julia,
                          double spacing) {
    Derivative d;
    if (julia)
        d.re = 1;
    else
        d.add = 1;
    const SmoothOrbit o = smoothOrbit(z0Re, z0Im, cRe, cIm, count, &d);
    EscapeDetail detail;
    detail.smooth = smoothCount(o, count);
    const double z = std::hypot(o.a, o.b);
    const double dz = std::hypot(d.re, d.im);
    if (!o.escaped || !std::isfinite(z) || !(dz > 0) || !std::isfinite(dz))
        return detail;
    const double distance = z * std::log(z) / dz / std::abs(spacing);
    detail.distance = std::isfinite(distance) ? distance : 0;
    // z / z' points along z * conj(z').
    const double nRe = o.a * d.re + o.b * d.im, nIm = o.b * d.re - o.a * d.im;
    const double length = std::hypot(nRe, nIm);
    if (length > 0 && std::isfinite(length)) {
        detail.normalRe = nRe / length;
        detail.normalIm = nIm / length;
    }
    return detail;
}

core::Colour newtonColour(double re, double im, int maxIterations) {
    const double rootIm = NewtonRootIm;
    double a = re;
    double b = im;
    int root = 0;
    int n = 1;
    for (int i = 0; i < maxIterations; ++i) {
        // z := (2 z^3 + 1) / (3 z^2); zero stays zero.
        if (!(a == 0 && b == 0)) {
            const double pr = (a * a * a - 3 * a * b * b) * 2 + 1;
            const double pi = (3 * b * a * a - b * b * b) * 2;
            const double dr = (a * a - b * b) * 3;
            const double di = 6 * a * b;
            const double newRe = (pr * dr + di * pi) / (dr * dr + di * di);
            const double newIm = (pi * dr - pr * di) / (dr * dr + di * di);
            a = newRe;
            b = newIm;
        }
        if (std::sqrt((a - 1) * (a - 1) + b * b) < RootTolerance)
            root = 1;
        else if (std::sqrt((a + 0.5) * (a + 0.5) + (b - rootIm) * (b - rootIm)) < RootTolerance)
            root = 2;
        else if (std::sqrt((a + 0.5) * (a + 0.5) + (b + rootIm) * (b + rootIm)) < RootTolerance)
            root = 3;
        if (root != 0)
            break;
        ++n;
    }
    if (root == 0)
        return core::clBlack;
    // In 64 bits: n * 256 passes 2^31 for limits above 2^23.
    std::int64_t v = 256 - std::int64_t(n) * 256 / maxIterations;
    if (v > 255)
        v = 255;
    return core::Colour(v) << (8 * (root - 1));
}

void renderMandelbrot(const PlaneView& view, int maxIterations, core::Bitmap& bitmap,
                      const Progress& progress, Palette palette, const ColourStyle& style) {
    FractalPicture picture;
    picture.set = SetKind::Mandelbrot;
    picture.plane = view;
    picture.maxIterations = maxIterations;
    picture.palette = palette;
    picture.style = style;
    renderPicture(picture, bitmap, progress);
}

void renderJulia(const PlaneView& view, double juliaRe, double juliaIm, int maxIterations,
                 core::Bitmap& bitmap, const Progress& progress, Palette palette,
                 const ColourStyle& style) {
    FractalPicture picture;
    picture.set = SetKind::Julia;
    picture.plane = view;
    picture.juliaRe = juliaRe;
    picture.juliaIm = juliaIm;
    picture.maxIterations = maxIterations;
    picture.palette = palette;
    picture.style = style;
    renderPicture(picture, bitmap, progress);
}

void renderNewton(const NewtonView& view, int maxIterations, core::Bitmap& bitmap,
                  const Progress& progress) {
    FractalPicture picture;
    picture.set = SetKind::Newton;
    picture.newton = view;
    picture.maxIterations = maxIterations;
    renderPicture(picture, bitmap, progress);
}

int iterationLimit(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int32_t value = 0;
    if (!core::parseInteger32(text, value))
        return MinIterations;
    if (value < MinIterations)
        return MinIterations;
    if (value > MaxIterationLimit)
        return MaxIterationLimit;
    return value;
}

} // namespace vortexa
