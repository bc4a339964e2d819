// The double renderer's distance estimate against an independent one: the
// potential ln|z_N| of the same orbit in MPFR, its gradient taken by central
// differences; the distance is ln|z_N| / |grad ln|z_N||.

#include "Render.h"

#include <mpfr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr long Bits = 320;

class Mpfr {
public:
    Mpfr() { mpfr_init2(v_, Bits); }
    ~Mpfr() { mpfr_clear(v_); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_ptr operator*() { return v_; }

private:
    mpfr_t v_;
};

// ln|z_N| at the point moved by (dx, dy) pixel spacings times `h`, into
// `out`; N the steps the double renderer took: the escape count, then on
// until |z| passes SmoothRadius. The point moved is z0 (Julia) or c
// (Mandelbrot, z0 = 0).
void potential(Mpfr& out, bool julia, double re, double im, double cRe, double cIm, int steps,
               int dx, int dy, double h) {
    Mpfr zr, zi, cr, ci, t, u, v;
    mpfr_set_d(*zr, julia ? re : 0, MPFR_RNDN);
    mpfr_set_d(*zi, julia ? im : 0, MPFR_RNDN);
    mpfr_set_d(*cr, julia ? cRe : re, MPFR_RNDN);
    mpfr_set_d(*ci, julia ? cIm : im, MPFR_RNDN);
    mpfr_set_d(*t, h, MPFR_RNDN);
    mpfr_mul_si(*u, *t, dx, MPFR_RNDN);
    mpfr_add(julia ? *zr : *cr, julia ? *zr : *cr, *u, MPFR_RNDN);
    mpfr_mul_si(*u, *t, dy, MPFR_RNDN);
    mpfr_add(julia ? *zi : *ci, julia ? *zi : *ci, *u, MPFR_RNDN);
    for (int n = 0; n < steps; ++n) {
        mpfr_mul(*t, *zr, *zi, MPFR_RNDN);
        mpfr_sqr(*u, *zr, MPFR_RNDN);
        mpfr_sqr(*v, *zi, MPFR_RNDN);
        mpfr_sub(*zr, *u, *v, MPFR_RNDN);
        mpfr_add(*zr, *zr, *cr, MPFR_RNDN);
        mpfr_mul_2ui(*zi, *t, 1, MPFR_RNDN);
        mpfr_add(*zi, *zi, *ci, MPFR_RNDN);
    }
    mpfr_hypot(*t, *zr, *zi, MPFR_RNDN);
    mpfr_log(*out, *t, MPFR_RNDN);
}

// The steps the double renderer's continuous count took.
int smoothSteps(double z0Re, double z0Im, double cRe, double cIm, int count) {
    double a = z0Re, b = z0Im;
    int n = 0;
    for (; n < count || (a * a + b * b <= vortexa::SmoothRadius * vortexa::SmoothRadius &&
                         n < count + vortexa::SmoothExtraSteps);
         ++n) {
        const double re = a * a - b * b + cRe;
        b = 2 * a * b + cIm;
        a = re;
    }
    return n;
}

// Pixels a few pixel spacings from the boundary, where the estimate counts.
TEST(PlaneDistance, AgreesWithTheMpfrPotentialsGradient) {
    struct Case {
        const char* tag;
        bool julia;
        double re, im;   // the pixel's point
        double cRe, cIm; // Julia's constant
        double spacing;  // the pixel spacing
    };
    const Case cases[] = {
        {"Mandelbrot, seahorse valley", false, -0.7436, 0.1318, 0, 0, 2e-5},
        {"Mandelbrot, the neck of the 1/2 bulb", false, -0.75, 0.004, 0, 0, 1e-4},
        {"Mandelbrot, right of the cusp", false, 0.2505, 0, 0, 0, 1e-4},
        {"Mandelbrot, a filament", false, -1.7693, 0.0051, 0, 0, 1e-4},
        {"Julia, the rabbit", true, 0.3565, 0.107, -0.123, 0.745, 1e-3},
        {"Julia, the dendrite", true, 0.0012, 0.004, 0, 1, 1e-3},
        {"Julia, San Marco", true, 1.0969, 0.2194, -0.75, 0, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const double z0Re = c.julia ? c.re : 0, z0Im = c.julia ? c.im : 0;
        const double cRe = c.julia ? c.cRe : c.re, cIm = c.julia ? c.cIm : c.im;
        const int count = vortexa::escapeCount(z0Re, z0Im, cRe, cIm, 100000);
        ASSERT_NE(count, vortexa::EscapeBlack);
        const vortexa::EscapeDetail detail =
            vortexa::escapeDetail(z0Re, z0Im, cRe, cIm, count, c.julia, c.spacing);
        const int steps = smoothSteps(z0Re, z0Im, cRe, cIm, count);
        const double h = c.spacing * 1e-20;
        auto g = [&](Mpfr& out, int dx, int dy) {
            potential(out, c.julia, c.re, c.im, c.cRe, c.cIm, steps, dx, dy, h);
        };
        // (g(+h) - g(-h)) / 2h, the difference taken in MPFR.
        auto slope = [&](int dx, int dy) {
            Mpfr plus, minus;
            g(plus, dx, dy);
            g(minus, -dx, -dy);
            mpfr_sub(*plus, *plus, *minus, MPFR_RNDN);
            return mpfr_get_d(*plus, MPFR_RNDN) / (2 * h);
        };
        const double gx = slope(1, 0), gy = slope(0, 1);
        Mpfr here;
        g(here, 0, 0);
        const double potentialHere = mpfr_get_d(*here, MPFR_RNDN);
        const double expected = potentialHere / std::hypot(gx, gy) / c.spacing;
        EXPECT_LT(detail.distance, 20) << "near the boundary";
        EXPECT_NEAR(detail.distance, expected, 0.01 * expected) << count << " steps";
        // The normal points up the potential's slope.
        EXPECT_NEAR(detail.normalRe * gy - detail.normalIm * gx, 0, 1e-3 * std::hypot(gx, gy));
        EXPECT_GT(detail.normalRe * gx + detail.normalIm * gy, 0);
    }
}

} // namespace
