#pragma once
// The plain reference renderer: every pixel iterated in MPFR at a precision
// beyond the engine's, with the escape rule of DeepView.h. Slow (a few
// microseconds per step): for crops of a few hundred pixels.

#include "DeepRender.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vortexa::deep::exact {

// A Mandelbrot view of these texts.
inline DeepView mandelbrot(std::string re, std::string im, std::string width, std::uint32_t limit) {
    DeepView v;
    v.re = std::move(re);
    v.im = std::move(im);
    v.width = std::move(width);
    v.limit = limit;
    return v;
}

// At `bits` (0: the view's precisionBits plus 64), each pixel's point moved
// by (moveX, moveY) pixel spacings.
std::vector<std::uint32_t> mpfrCounts(const DeepView& view, int pictureWidth, int pictureHeight,
                                      PixelRect rect, int threads = 2, long bits = 0,
                                      double moveX = 0, double moveY = 0);

// One pixel iterated in MPFR past its escape as EscapeDetail (Palette.h)
// takes it: its count (DeepBlack when it stays), and for an escaped pixel
// its continuous count and its distance in pixel units, with z' taken as the
// finite difference of the orbits of its point and of that point moved by
// `h` pixel spacings along the real axis (Julia: of z_0), each iterated to
// the same step.
struct Detail {
    std::uint32_t count = DeepBlack;
    double smooth = 0, distance = 0;
};
Detail mpfrDetail(const DeepView& view, int pictureWidth, int pictureHeight, int px, int py,
                  double h, long bits);

// The nucleus of the period-p component nearest `guess` by Newton's method
// on z_p(c) = 0, in MPFR at `bits`, as decimal texts; and its size estimate
// (as a decimal text with a few digits).
struct Nucleus {
    std::string re, im, size;
};
// a + b and (1 + sqrt(1 - 4c)) / 2 (the Julia set's repelling fixed point
// beta, a point of the Julia set) as decimal texts of about bits * 0.3
// digits.
std::string sum(const std::string& a, const std::string& b, long bits);
std::pair<std::string, std::string> juliaBeta(const std::string& cRe, const std::string& cIm,
                                              long bits);

// For the Julia set of c = i: a point z_0 whose z_1 lies about
// 10^-depth from 0 and whose z_2 lies on the Julia set (pulled back from
// the fixed point beta along the 2-cycle -1 + i, -i), as decimal texts.
std::pair<std::string, std::string> juliaOfINearZero(int depth, long bits);

Nucleus findNucleus(const std::string& re, const std::string& im, int period, long bits);

} // namespace vortexa::deep::exact
