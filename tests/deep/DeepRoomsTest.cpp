// The engine's rooms on their own: wide numbers, the reference orbit, the
// bilinear tables.
#include "BilinearTables.h"
#include "ReferenceOrbit.h"
#include "WideNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>

using namespace vortexa::deep;

TEST(WideNumber, KeepsExponentsFarBelowDoubles) {
    const WideComplex a = wideComplex(1.5, 0, -3000);
    const WideComplex square = mul(a, a); // 2.25 * 2^-6000
    EXPECT_EQ(square.re, 1.125);
    EXPECT_EQ(square.e, -5999);
    const WideComplex sum = add(wideComplex(1, 0, -5000), wideComplex(3, 0, -5000));
    EXPECT_EQ(sum.re, 1);
    EXPECT_EQ(sum.e, -4998);
    // A term 2^-60 below the other still counts; 2^-2000 below, it vanishes.
    EXPECT_EQ(add(wideComplex(1, 0, -5000), wideComplex(1, 0, -5060)).re, 1 + 0x1p-60);
    EXPECT_EQ(add(wideComplex(1, 0, -3000), wideComplex(1, 0, -5000)).re, 1);
    EXPECT_TRUE(less(wide(1.9, -5001), wide(1, -5000)));
    EXPECT_FALSE(less(wide(1, -5000), wide(1.9, -5001)));
    EXPECT_TRUE(less(Wide{}, wide(1, -9000)));
    EXPECT_EQ(subClamped(wide(1, -4000), wide(1, -3999)).m, 0);
    EXPECT_EQ(wideFromText("3e-1500").e, long(std::floor(std::log2(3.0) - 1500 * std::log2(10.0))));
}

TEST(ReferenceOrbit, KeepsTheStepsAtTheCircleAndNearZero) {
    // c = -2: 0, -2, 2, 2, ... every step from 1 on exactly on |z| = 2.
    const auto tip = iterateOrbit("0", "0", "-2", "0", 128, 100, nullptr);
    EXPECT_EQ(tip->last, 100u);
    EXPECT_FALSE(tip->ended);
    ASSERT_EQ(tip->nearAt.size(), 100u);
    EXPECT_EQ(tip->nearAt.front(), 1u);
    EXPECT_EQ(tip->nearExcess.front(), 0);
    EXPECT_EQ(tip->z[2], -2);
    EXPECT_EQ(tip->z[4], 2);
    // A Julia orbit from 1e-300 (z -> z^2): its first steps lie far below
    // doubles' reach and are kept aside with their exponents.
    const auto tiny = iterateOrbit("1e-300", "0", "0", "0", 128, 3, nullptr);
    ASSERT_GE(tiny->tinyAt.size(), 3u);
    EXPECT_EQ(tiny->tinyAt[1], 1u);
    EXPECT_EQ(tiny->at(1).e, long(std::floor(-600 * std::log2(10.0))));
    // Escapes end the orbit.
    const auto out = iterateOrbit("0", "0", "1", "0", 128, 100, nullptr);
    EXPECT_TRUE(out->ended);
    EXPECT_EQ(out->last, 3u); // 0, 1, 2, 5
}

// An orbit iterated on from where it stopped holds the steps of one
// iterated that far at once, cut at an ordinary step, at one on the circle
// |z| = 2, at one kept aside near 0 and before an escape.
TEST(ReferenceOrbit, IteratedOnItHoldsTheStepsOfOneIteratedAtOnce) {
    struct Case {
        const char* tag;
        std::string startRe, cRe, cIm;
        std::uint32_t cut, length;
    };
    for (const Case& c : {
             Case{"seahorse valley", "0", "-0.7436438870371587", "0.13182590420531197", 1001, 3000},
             Case{"c = -2 on the circle", "0", "-2", "0", 7, 50},
             Case{"z^2 from 1e-300 near 0", "1e-300", "0", "0", 1, 3},
             Case{"an escape after the cut", "0", "0.3", "0", 5, 100},
         }) {
        SCOPED_TRACE(c.tag);
        const auto once = iterateOrbit(c.startRe, "0", c.cRe, c.cIm, 128, c.length, nullptr);
        const auto cut = iterateOrbit(c.startRe, "0", c.cRe, c.cIm, 128, c.cut, nullptr);
        const auto on = extendedOrbit(*cut, c.length, nullptr);
        EXPECT_EQ(on->last, once->last);
        EXPECT_EQ(on->ended, once->ended);
        EXPECT_EQ(on->z, once->z);
        EXPECT_EQ(on->tinyAt, once->tinyAt);
        ASSERT_EQ(on->tinyZ.size(), once->tinyZ.size());
        for (std::size_t i = 0; i < on->tinyZ.size(); ++i)
            EXPECT_TRUE(on->tinyZ[i].re == once->tinyZ[i].re &&
                        on->tinyZ[i].im == once->tinyZ[i].im && on->tinyZ[i].e == once->tinyZ[i].e);
        EXPECT_EQ(on->nearAt, once->nearAt);
        EXPECT_EQ(on->nearExcess, once->nearExcess);
    }
}

TEST(BilinearTables, EachStepMatchesTheStepsItMerges) {
    const auto orbit =
        iterateOrbit("0", "0", "-0.7436438870371587", "0.13182590420531197", 128, 4000, nullptr);
    const Wide dcMax = wide(1, -40);
    buildTables(*orbit, dcMax);
    ASSERT_GE(orbit->levels.size(), 4u);
    const std::complex<double> dc(0x1p-41, -0x1p-42);
    int checked = 0;
    for (std::size_t level = 0; level < 4; ++level) {
        const auto& entries = orbit->levels[level];
        const std::uint32_t span = 1u << (MinLevel + level);
        for (std::size_t j = 0; j < entries.size(); j += 37) {
            const auto& en = entries[j];
            if (en.radiusLog == INT_MIN)
                continue;
            // A dz at half the radius.
            const std::complex<double> dz0(std::ldexp(0.5, en.radiusLog / 2), 0);
            std::complex<double> dz = dz0;
            const std::uint32_t m0 = 1 + std::uint32_t(j) * span;
            for (std::uint32_t m = m0; m < m0 + span; ++m) {
                const std::complex<double> z(orbit->z[2 * m], orbit->z[2 * m + 1]);
                dz = (2.0 * z + dz) * dz + dc;
            }
            const std::complex<double> a(std::ldexp(en.ar, en.ea), std::ldexp(en.ai, en.ea));
            const std::complex<double> b(std::ldexp(en.br, en.eb), std::ldexp(en.bi, en.eb));
            const std::complex<double> linear = a * dz0 + b * dc;
            EXPECT_LE(std::abs(linear - dz), 0x1p-20 * std::abs(dz))
                << "level " << level << " at " << m0;
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}
