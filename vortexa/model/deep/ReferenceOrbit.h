#pragma once
// The reference orbit: Z_0 = start, Z_{n+1} = Z_n^2 + c, iterated once in
// MPFR and kept as two doubles per step (the few steps nearer 0 than
// 2^-450 kept aside with a wide exponent), with the bilinear tables built
// on it (BilinearTables.h). For a Mandelbrot centre that escapes early, the
// orbit of the view's first periodic point instead (mandelbrotOrbit).

#include "DeepScene.h"
#include "WideNumber.h"

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vortexa::deep {

// |Z|^2 within this of 4 is tested with the orbit's exact excess.
constexpr double NearRadius = 0x1p-30;

struct DeepOrbit {
    // A step dz -> A dz + B dc over 2^level orbit steps; valid while
    // |dz|^2 < 2^radiusLog (a power of two at or below the radius squared).
    struct Entry {
        double ar, ai, br, bi;
        std::int32_t ea, eb, radiusLog;
    };

    std::vector<double> z; // re, im of Z_0 .. Z_last
    std::uint32_t last = 0;
    std::vector<std::uint32_t> tinyAt; // increasing
    std::vector<WideComplex> tinyZ;
    std::vector<std::vector<Entry>> levels; // levels[i]: level MinLevel + i
    // The entries' radiusLog again, packed apart and grouped by where the
    // steps start: from m = 4j + 1 start the levels 0 .. countr_zero(j)
    // (every level for j = 0), which lie together from radiiAt(j) on, so
    // the search for the longest step reads one or two cache lines. A level
    // without an entry there holds INT_MIN.
    std::vector<std::int32_t> radii;
    // Level 0's again, by j, with INT_MIN past its end up to m = last: the
    // hot loop's first test, read without a bound check.
    std::vector<std::int32_t> firstRadius;

    // |Z|^2 - 4 from MPFR at the steps where |Z|^2 lies within NearRadius of
    // 4: there the rounded Z cannot tell whether Z + dz has escaped.
    std::vector<std::uint32_t> nearAt; // increasing
    std::vector<double> nearExcess;

    // The orbit's c minus the view's centre: nonzero when a periodic point of
    // the view replaced a centre that escapes early.
    WideComplex shift;
    // The point it follows, exactly (Mandelbrot: c; Julia: Z_0), from which
    // another view's pixels may take their offsets.
    std::string pointRe, pointIm;
    // Its c, and where it stopped short of an escape its last Z, exactly:
    // enough to iterate it further (extendedOrbit).
    std::string cRe, cIm, endRe, endIm;
    long precision = 0;
    std::uint32_t madeFor = 0; // the last counted index it was iterated to
    bool ended = false;        // escaped or capped: serves every limit
    Wide dcMax;

    // How many levels start from m = 4j + 1.
    std::size_t levelsFrom(std::size_t j) const {
        return j == 0 ? levels.size()
                      : std::min<std::size_t>(levels.size(), std::countr_zero(j) + 1);
    }
    std::size_t radiiAt(std::size_t j) const {
        // Group i > 0 takes countr_zero(i) + 1 places, and the sum of
        // countr_zero(i) over 0 < i < j is (j - 1) - popcount(j - 1).
        return j == 0 ? 0 : levels.size() + 2 * (j - 1) - bitCount(j - 1);
    }
    // std::popcount is a library call on processors without its instruction.
    static std::size_t bitCount(std::uint64_t v) {
        v -= (v >> 1) & 0x5555555555555555;
        v = (v & 0x3333333333333333) + ((v >> 2) & 0x3333333333333333);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0F;
        return std::size_t((v * 0x0101010101010101) >> 56);
    }

    std::size_t bytes() const {
        std::size_t n = z.size() * sizeof(double) + tinyAt.size() * (4 + sizeof(WideComplex)) +
                        nearAt.size() * (4 + sizeof(double));
        for (const auto& level : levels)
            n += level.size() * sizeof(Entry);
        n += (radii.size() + firstRadius.size()) * sizeof(std::int32_t);
        return n;
    }

    // Whether Z_m + dz (dz scaled by 2^e) lies outside |z|^2 = 4, for a Z_m
    // near that circle.
    bool escapedNear(std::uint32_t m, double dzr, double dzi, long e) const {
        const auto it = std::lower_bound(nearAt.begin(), nearAt.end(), m);
        const double zr = z[2 * m], zi = z[2 * m + 1];
        if (it == nearAt.end() || *it != m)
            return (zr + scaled(dzr, e)) * (zr + scaled(dzr, e)) +
                       (zi + scaled(dzi, e)) * (zi + scaled(dzi, e)) >
                   4;
        // |Z + dz|^2 - 4 = excess + 2 Re(conj(Z) dz) + |dz|^2, each term
        // with an exponent of its own: on the line through -2 the first two
        // vanish and |dz|^2 (say 1e-404) alone decides.
        const Wide terms[] = {wide(nearExcess[std::size_t(it - nearAt.begin())], 0),
                              wide(2 * (zr * dzr + zi * dzi), e),
                              wide(dzr * dzr + dzi * dzi, 2 * e)};
        long top = LONG_MIN;
        for (const Wide& t : terms)
            if (t.m != 0)
                top = std::max(top, t.e);
        double sum = 0;
        for (const Wide& t : terms)
            if (t.m != 0)
                sum += scaled(t.m, t.e - top);
        return sum > 0;
    }

    WideComplex at(std::uint32_t m) const {
        const auto it = std::lower_bound(tinyAt.begin(), tinyAt.end(), m);
        if (it != tinyAt.end() && *it == m)
            return tinyZ[std::size_t(it - tinyAt.begin())];
        return wideComplex(z[2 * m], z[2 * m + 1], 0);
    }
};

// Z_0 = start, Z_{n+1} = Z_n^2 + c in MPFR at `bits`, kept until it escapes
// or reaches `length` steps; a set `cancel` throws DeepCancelled.
std::shared_ptr<DeepOrbit> iterateOrbit(const std::string& startRe, const std::string& startIm,
                                        const std::string& cRe, const std::string& cIm, long bits,
                                        std::uint32_t length, const std::atomic<bool>* cancel);

// The orbit's steps without its tables, iterated on to step `length` where
// it stopped short of it and of an escape.
std::shared_ptr<DeepOrbit> extendedOrbit(const DeepOrbit& orbit, std::uint32_t length,
                                         const std::atomic<bool>* cancel);

// A Mandelbrot orbit for the view: the centre's, or when that escapes before
// the limit, the orbit of the view's periodic point found from it (its
// period from the disc of the view's z_n first holding 0, its nucleus by
// Newton's method in MPFR, kept within four view radii of the centre),
// which never escapes and lets the tables skip to the end. Its `shift` is
// that point minus the centre; its point texts are set either way.
std::shared_ptr<DeepOrbit> mandelbrotOrbit(const std::string& re, const std::string& im, long bits,
                                           std::uint32_t length, const Wide& radius,
                                           const std::atomic<bool>* cancel);

} // namespace vortexa::deep
