#include "MinibrotFinder.h"

#include "DeepScene.h"
#include "MpfrNumber.h"
#include "MpfrRender.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

using namespace vortexa;
using namespace vortexa::deep;

namespace {

// (a - b) / width at a generous precision, for offsets far below a pixel.
double inWidths(const std::string& a, const std::string& b, const std::string& width) {
    const MpfrNumber x(8000, a), y(8000, b), w(8000, width);
    MpfrNumber d(8000);
    mpfr_sub(d.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_div(d.get(), d.get(), w.get(), MPFR_RNDN);
    return std::fabs(mpfr_get_d(d.get(), MPFR_RNDN));
}

// How far the nucleus of period n that Newton's method reaches from the
// found one, at four times its precision, lies from it, in framed widths.
double nucleusOffset(const Minibrot& m, std::uint32_t n) {
    const long bits = 4 * precisionBits(m.framed);
    const exact::Nucleus truth = exact::findNucleus(m.re, m.im, int(n), bits);
    // Newton's method run off to infinity (MPFR writes "@NaN@", "@Inf@"):
    // no nucleus of period n near.
    if (truth.re.find('@') != std::string::npos || truth.im.find('@') != std::string::npos)
        return HUGE_VAL;
    return std::max(inWidths(m.re, truth.re, m.framed.width),
                    inWidths(m.im, truth.im, m.framed.width));
}

struct KnownMinibrot {
    const char* name;
    DeepView view;
    int side;
    double px, py;
    std::uint32_t period;
    const char* size; // a prefix of the size's text
};

const KnownMinibrot Known[] = {
    // The whole set, and the period-2 disc with no island among periods 3
    // and 4 near it: sizes 1 and 0.5 by the size formula's own
    // normalisation (the disc's diameter).
    {"main cardioid", exact::mandelbrot("0.1", "0.05", "0.5", 100), 64, 32, 32, 1, "1"},
    {"period-2 disc", exact::mandelbrot("-1.02", "0.01", "0.3", 100), 64, 32, 32, 2, "5e-1"},
    {"period 3 on the axis", exact::mandelbrot("-1.75", "0", "0.1", 1000), 64, 32, 32, 3, "1.90"},
    // A bulb leads to the island it grows on, or when it grows on the whole
    // set, to the island nearest the point among the next periods: at the
    // start view's seahorse valley the disc shows the 14/29 bulb, but the
    // minibrot is a period-35 island beside it.
    {"start view's seahorse valley, cursor", exact::mandelbrot("-0.1", "0", "4.8", 500), 384, 140,
     184, 35, "1.03"},
    {"seahorse valley, another cursor", exact::mandelbrot("-0.5", "0", "3", 500), 384, 160, 179, 37,
     "2.32"},
    {"the period-6 bulb of the period-3 island", exact::mandelbrot("-1.7728", "0", "0.002", 1000),
     64, 32, 32, 3, "1.90"},
    // Near the tip: the orbit hangs at |z| = 2 for 39 steps, so the minibrot
    // is 1e-46 across; the search needs five times the view's digits.
    {"period 40 near -2", exact::mandelbrot("-1.99999999999999999999989", "0", "3e-23", 100000), 64,
     32, 32, 40, "3.64"},
    {"benchmark location 1e14",
     exact::mandelbrot("-1.759817130804847813610825010561798238244",
                       "-0.01259331079974986538374663184326485845034", "4e-14", 4036),
     64, 32, 32, 252, "4.12"},
};

void PrintTo(const KnownMinibrot& k, std::ostream* out) {
    *out << k.name;
}

class KnownMinibrots : public testing::TestWithParam<KnownMinibrot> {};

TEST_P(KnownMinibrots, LandOnTheNucleusToTheFramedViewsPrecision) {
    const KnownMinibrot& k = GetParam();
    const Minibrot m = findMinibrot(k.view, k.side, k.side, k.px, k.py);
    EXPECT_EQ(m.period, k.period);
    EXPECT_EQ(m.size.rfind(k.size, 0), 0u) << m.size;
    // Far below a pixel of the framed picture, and no nucleus of a divisor
    // of the period there.
    EXPECT_LT(nucleusOffset(m, m.period), 0x1p-40);
    for (std::uint32_t d = 1; d < m.period; ++d) {
        if (m.period % d == 0) {
            EXPECT_GT(nucleusOffset(m, d), 1e-3) << "period " << d;
        }
    }
    EXPECT_EQ(m.framed.re, m.re);
    EXPECT_EQ(m.framed.im, m.im);
    EXPECT_GE(m.framed.limit, k.view.limit + 100 * m.period);
    EXPECT_NO_THROW(checkDeepView(m.framed));
}

INSTANTIATE_TEST_SUITE_P(Table, KnownMinibrots, testing::ValuesIn(Known), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(MinibrotFinder, Period3NucleusIsTheRootOfItsPolynomial) {
    // c^3 + 2c^2 + c + 1 = 0 has this real root.
    const Minibrot m = findMinibrot(exact::mandelbrot("-1.75", "0", "0.1", 1000), 64, 64, 32, 32);
    EXPECT_EQ(m.re.substr(0, 21), "-1.754877666246692760");
}

TEST(MinibrotFinder, RefusesWhatHasNoMinibrot) {
    DeepView julia = exact::mandelbrot("0", "0", "3", 100);
    julia.set = SetKind::Julia;
    julia.juliaRe = "-0.8";
    julia.juliaIm = "0.156";
    const struct {
        DeepView view;
        MinibrotError::Reason reason;
    } cases[] = {
        {julia, MinibrotError::Reason::NotMandelbrot},
        // Every point escapes within a few steps.
        {exact::mandelbrot("1.5", "1.5", "0.01", 100), MinibrotError::Reason::NoPeriod},
    };
    for (const auto& c : cases) {
        try {
            findMinibrot(c.view, 64, 64, 32, 32);
            ADD_FAILURE() << "found a minibrot at " << c.view.re;
        } catch (const MinibrotError& e) {
            EXPECT_EQ(e.reason, c.reason) << e.what();
        }
    }
}

TEST(MinibrotFinder, HearsTheCancelFlag) {
    std::atomic<bool> cancel{true};
    EXPECT_THROW(
        findMinibrot(exact::mandelbrot("-1.75", "0", "0.1", 1000), 64, 64, 32, 32, &cancel),
        DeepCancelled);
}

} // namespace
