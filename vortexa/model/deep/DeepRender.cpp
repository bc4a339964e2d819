#include "DeepRender.h"

#include "MpfrNumber.h"

#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace vortexa::deep {

namespace {

// The dropped dz^2 of a table step stays below this share of its linear term.
// 2^-24, common in the field, moves about one count in ten on a chaotic crop
// of the seahorse valley at 3000 iterations; 2^-32 keeps the tests' crop
// table exact.
constexpr double BlaEpsilon = 0x1p-32;
// A table step starting at a |Z| above this is never taken: with |dz| below
// 2^-32 |Z| every skipped z stays inside |z| < 2.
constexpr double EscapeGuard = 2 - 0x1p-30;
// Orbit steps nearer 0 than 2^TinyExponent are kept aside exactly.
constexpr int TinyExponent = -450;
// dz lives in plain doubles from 2^PlainExponent up (its square then stays a
// normal double), scaled below; the gap avoids switching to and fro.
constexpr int PlainExponent = -500;
constexpr int ScaledExponent = -510;
constexpr int MinLevel = 2;
constexpr std::uint32_t MinMask = (1u << MinLevel) - 1;
// Mantissas of a scaled dz are brought back to 1 when they leave this range.
constexpr double RescaleHigh = 0x1p32, RescaleLow = 0x1p-32;
// |Z|^2 within this of 4 is tested with the orbit's exact excess.
constexpr double NearRadius = 0x1p-30;

// m * 2^e, m in [1, 2) or 0.
struct Wide {
    double m = 0;
    long e = 0;
};
// (re + i im) * 2^e, max(|re|, |im|) in [1, 2) or both 0.
struct WideComplex {
    double re = 0, im = 0;
    long e = 0;
};

// 2^k for a normal power of two, built from its bits (ldexp is a library
// call, and these run for every table step).
inline double powerOfTwo(long k) {
    return std::bit_cast<double>(std::uint64_t(k + 1023) << 52);
}

inline double scaled(double x, long shift) {
    if (shift >= -1022 && shift <= 1023)
        return x * powerOfTwo(shift);
    return std::ldexp(x, int(std::clamp(shift, -4000L, 4000L)));
}

// floor(log2 |x|) of a finite nonzero x.
inline int binaryExponent(double x) {
    const int biased = int(std::bit_cast<std::uint64_t>(x) >> 52 & 0x7FF);
    return biased != 0 ? biased - 1023 : std::ilogb(x);
}

Wide wide(double m, long e) {
    if (m == 0 || !std::isfinite(m))
        return {0, 0};
    const int k = binaryExponent(m);
    return {scaled(m, -k), e + k};
}

WideComplex wideComplex(double re, double im, long e) {
    const double a = std::max(std::fabs(re), std::fabs(im));
    if (a == 0)
        return {0, 0, 0};
    const int k = binaryExponent(a);
    const double f = k > -1023 && k < 1023 ? powerOfTwo(-k) : 0;
    if (f != 0)
        return {re * f, im * f, e + k};
    return {std::ldexp(re, -k), std::ldexp(im, -k), e + k};
}

bool isZero(const WideComplex& a) {
    return a.re == 0 && a.im == 0;
}

WideComplex mul(const WideComplex& a, const WideComplex& b) {
    return wideComplex(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re, a.e + b.e);
}

WideComplex add(const WideComplex& a, const WideComplex& b) {
    if (isZero(a))
        return b;
    if (isZero(b))
        return a;
    const long e = std::max(a.e, b.e);
    return wideComplex(scaled(a.re, a.e - e) + scaled(b.re, b.e - e),
                       scaled(a.im, a.e - e) + scaled(b.im, b.e - e), e);
}

Wide magnitude(const WideComplex& a) {
    return wide(std::hypot(a.re, a.im), a.e);
}

Wide mul(const Wide& a, const Wide& b) {
    return wide(a.m * b.m, a.e + b.e);
}

// a - b, or 0 when negative.
Wide subClamped(const Wide& a, const Wide& b) {
    if (b.m == 0)
        return a;
    if (a.m == 0)
        return {0, 0};
    const long e = std::max(a.e, b.e);
    const double d = scaled(a.m, a.e - e) - scaled(b.m, b.e - e);
    return d > 0 ? wide(d, e) : Wide{0, 0};
}

Wide div(const Wide& a, const Wide& b) {
    return wide(a.m / b.m, a.e - b.e);
}

bool less(const Wide& a, const Wide& b) {
    if (a.m == 0 || b.m == 0)
        return a.m < b.m;
    return a.e != b.e ? a.e < b.e : a.m < b.m;
}

WideComplex fromMpfr(const mpfr_t re, const mpfr_t im) {
    long er = 0, ei = 0;
    const double mr = mpfr_get_d_2exp(&er, re, MPFR_RNDN);
    const double mi = mpfr_get_d_2exp(&ei, im, MPFR_RNDN);
    return add(wideComplex(mr, 0, er), wideComplex(0, mi, ei));
}

Wide wideFromText(const std::string& text) {
    mpfr_t v;
    mpfr_init2(v, 64);
    mpfr_set_str(v, text.c_str(), 10, MPFR_RNDN);
    long e = 0;
    const double m = mpfr_get_d_2exp(&e, v, MPFR_RNDN);
    mpfr_clear(v);
    return wide(m, e);
}

} // namespace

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

namespace {

// Z_0 = start, Z_{n+1} = Z_n^2 + c in MPFR, kept until it escapes or reaches
// `length` steps.
std::shared_ptr<DeepOrbit> iterateOrbit(const std::string& startRe, const std::string& startIm,
                                        const std::string& cRe, const std::string& cIm, long bits,
                                        std::uint32_t length, const std::atomic<bool>* cancel) {
    auto orbit = std::make_shared<DeepOrbit>();
    mpfr_t zr, zi, cr, ci, rr, ii, ri, excess;
    for (mpfr_ptr p : {zr, zi, cr, ci, rr, ii, ri, excess})
        mpfr_init2(p, bits);
    mpfr_set_str(zr, startRe.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(zi, startIm.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(cr, cRe.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(ci, cIm.c_str(), 10, MPFR_RNDN);
    bool cancelled = false;
    orbit->z.reserve(2 * std::size_t(std::min<std::uint32_t>(length, 1u << 16) + 1));
    for (std::uint32_t n = 0;; ++n) {
        const double re = mpfr_get_d(zr, MPFR_RNDN);
        const double im = mpfr_get_d(zi, MPFR_RNDN);
        const bool zero = mpfr_zero_p(zr) && mpfr_zero_p(zi);
        const bool tiny = !zero && (mpfr_zero_p(zr) || mpfr_get_exp(zr) < TinyExponent) &&
                          (mpfr_zero_p(zi) || mpfr_get_exp(zi) < TinyExponent);
        if (tiny || (zero && n > 0)) {
            orbit->tinyAt.push_back(n);
            orbit->tinyZ.push_back(fromMpfr(zr, zi));
            orbit->z.push_back(0);
            orbit->z.push_back(0);
        } else {
            orbit->z.push_back(re);
            orbit->z.push_back(im);
        }
        orbit->last = n;
        if (std::fabs(re * re + im * im - 4) < 2 * NearRadius) {
            mpfr_sqr(rr, zr, MPFR_RNDN);
            mpfr_sqr(ii, zi, MPFR_RNDN);
            mpfr_add(excess, rr, ii, MPFR_RNDN);
            mpfr_sub_ui(excess, excess, 4, MPFR_RNDN);
            orbit->nearAt.push_back(n);
            orbit->nearExcess.push_back(mpfr_get_d(excess, MPFR_RNDN));
        }
        if (re * re + im * im > 4) {
            orbit->ended = true;
            break;
        }
        if (n == length) {
            orbit->ended = length == MaxReferenceLength;
            break;
        }
        if (cancel && n % 4096 == 0 && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        mpfr_sqr(rr, zr, MPFR_RNDN);
        mpfr_sqr(ii, zi, MPFR_RNDN);
        mpfr_mul(ri, zr, zi, MPFR_RNDN);
        mpfr_sub(zr, rr, ii, MPFR_RNDN);
        mpfr_add(zr, zr, cr, MPFR_RNDN);
        mpfr_mul_2ui(zi, ri, 1, MPFR_RNDN);
        mpfr_add(zi, zi, ci, MPFR_RNDN);
    }
    for (mpfr_ptr p : {zr, zi, cr, ci, rr, ii, ri, excess})
        mpfr_clear(p);
    if (cancelled)
        throw DeepCancelled("cancelled");
    orbit->precision = bits;
    return orbit;
}

// The period of the view's first periodic point: the first n at which the
// disc of the view's z_n (about |dZ_n/dc| times the view's radius) holds 0.
// 0 when the orbit escapes first.
std::uint32_t viewPeriod(const DeepOrbit& orbit, const Wide& radius) {
    WideComplex d{0, 0, 0};
    for (std::uint32_t n = 0; n < orbit.last; ++n) {
        const WideComplex z = orbit.at(n);
        // dZ_{n+1}/dc = 2 Z_n dZ_n/dc + 1
        d = add(mul(wideComplex(2 * z.re, 2 * z.im, z.e), d), wideComplex(1, 0, 0));
        if (n + 1 < orbit.last && less(magnitude(orbit.at(n + 1)), mul(magnitude(d), radius)))
            return n + 1;
    }
    return 0;
}

// Newton's method on Z_p(c) = 0 from the centre, in MPFR at `bits`; writes c
// and returns whether it converged.
bool findNucleus(mpfr_t cr, mpfr_t ci, std::uint32_t period, long bits,
                 const std::atomic<bool>* cancel) {
    mpfr_t zr, zi, dr, di, t1, t2, t3, den;
    for (mpfr_ptr p : {zr, zi, dr, di, t1, t2, t3, den})
        mpfr_init2(p, bits);
    bool converged = false;
    for (int step = 0; step < 64 && !converged; ++step) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        mpfr_set_zero(zr, 1);
        mpfr_set_zero(zi, 1);
        mpfr_set_zero(dr, 1);
        mpfr_set_zero(di, 1);
        for (std::uint32_t k = 0; k < period; ++k) {
            // d := 2 z d + 1, z := z^2 + c
            mpfr_mul(t1, zr, dr, MPFR_RNDN);
            mpfr_mul(t2, zi, di, MPFR_RNDN);
            mpfr_sub(t1, t1, t2, MPFR_RNDN);
            mpfr_mul(t2, zr, di, MPFR_RNDN);
            mpfr_mul(t3, zi, dr, MPFR_RNDN);
            mpfr_add(t2, t2, t3, MPFR_RNDN);
            mpfr_mul_2ui(dr, t1, 1, MPFR_RNDN);
            mpfr_add_ui(dr, dr, 1, MPFR_RNDN);
            mpfr_mul_2ui(di, t2, 1, MPFR_RNDN);
            mpfr_sqr(t1, zr, MPFR_RNDN);
            mpfr_sqr(t2, zi, MPFR_RNDN);
            mpfr_mul(t3, zr, zi, MPFR_RNDN);
            mpfr_sub(zr, t1, t2, MPFR_RNDN);
            mpfr_add(zr, zr, cr, MPFR_RNDN);
            mpfr_mul_2ui(zi, t3, 1, MPFR_RNDN);
            mpfr_add(zi, zi, ci, MPFR_RNDN);
        }
        // c -= z / d
        mpfr_sqr(den, dr, MPFR_RNDN);
        mpfr_sqr(t1, di, MPFR_RNDN);
        mpfr_add(den, den, t1, MPFR_RNDN);
        if (mpfr_zero_p(den) || !mpfr_number_p(den))
            break;
        mpfr_mul(t1, zr, dr, MPFR_RNDN);
        mpfr_mul(t2, zi, di, MPFR_RNDN);
        mpfr_add(t1, t1, t2, MPFR_RNDN);
        mpfr_div(t1, t1, den, MPFR_RNDN);
        mpfr_mul(t2, zi, dr, MPFR_RNDN);
        mpfr_mul(t3, zr, di, MPFR_RNDN);
        mpfr_sub(t2, t2, t3, MPFR_RNDN);
        mpfr_div(t2, t2, den, MPFR_RNDN);
        mpfr_sub(cr, cr, t1, MPFR_RNDN);
        mpfr_sub(ci, ci, t2, MPFR_RNDN);
        auto small = [&](mpfr_srcptr v) { return mpfr_zero_p(v) || mpfr_get_exp(v) < -bits + 12; };
        converged = small(t1) && small(t2);
    }
    for (mpfr_ptr p : {zr, zi, dr, di, t1, t2, t3, den})
        mpfr_clear(p);
    return converged && mpfr_number_p(cr) && mpfr_number_p(ci);
}

std::string decimal(mpfr_srcptr v, long bits) {
    std::vector<char> buf(std::size_t(double(bits) * 0.30103) + 64);
    mpfr_snprintf(buf.data(), buf.size(), "%.*Re", int(double(bits) * 0.30103) + 3, v);
    return buf.data();
}

// A Mandelbrot orbit for the view: the centre's, or when that escapes before
// the limit, the orbit of the view's periodic point found from it (within a
// few view radii), which never escapes and lets the tables skip to the end.
std::shared_ptr<DeepOrbit> mandelbrotOrbit(const std::string& re, const std::string& im, long bits,
                                           std::uint32_t length, const Wide& radius,
                                           const std::atomic<bool>* cancel) {
    auto centre = iterateOrbit("0", "0", re, im, bits, length, cancel);
    if (centre->last >= length || !centre->ended || centre->last == MaxReferenceLength)
        return centre;
    const std::uint32_t period = viewPeriod(*centre, radius);
    if (period == 0)
        return centre;
    MpfrNumber cr(bits), ci(bits), dr(bits), di(bits);
    mpfr_set_str(cr.v, re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(ci.v, im.c_str(), 10, MPFR_RNDN);
    if (!findNucleus(cr.v, ci.v, period, bits, cancel))
        return centre;
    mpfr_set_str(dr.v, re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(di.v, im.c_str(), 10, MPFR_RNDN);
    mpfr_sub(dr.v, cr.v, dr.v, MPFR_RNDN);
    mpfr_sub(di.v, ci.v, di.v, MPFR_RNDN);
    const WideComplex shift = fromMpfr(dr.v, di.v);
    if (!less(magnitude(shift), mul(radius, wide(4, 0))))
        return centre;
    auto periodic =
        iterateOrbit("0", "0", decimal(cr.v, bits), decimal(ci.v, bits), bits, length, cancel);
    if (periodic->last <= centre->last)
        return centre;
    periodic->shift = shift;
    return periodic;
}

struct Step {
    WideComplex a, b;
    Wide r;
};

Step singleStep(const DeepOrbit& orbit, std::uint32_t m) {
    const WideComplex z = orbit.at(m);
    Step s{wideComplex(2 * z.re, 2 * z.im, z.e), wideComplex(1, 0, 0), Wide{}};
    const bool tiny = std::binary_search(orbit.tinyAt.begin(), orbit.tinyAt.end(), m);
    const Wide size = magnitude(z);
    if (!tiny && !less(wide(EscapeGuard, 0), size))
        s.r = mul(size, wide(BlaEpsilon, 0));
    return s;
}

// x first, then y.
Step merge(const Step& x, const Step& y, const Wide& dcMax) {
    Step s{mul(y.a, x.a), add(mul(y.a, x.b), y.b), x.r};
    const Wide ax = magnitude(x.a);
    if (ax.m != 0) {
        const Wide ry = div(subClamped(y.r, mul(magnitude(x.b), dcMax)), ax);
        if (less(ry, s.r))
            s.r = ry;
    }
    return s;
}

DeepOrbit::Entry entryOf(const Step& s) {
    DeepOrbit::Entry e{s.a.re, s.a.im, s.b.re, s.b.im, std::int32_t(s.a.e), std::int32_t(s.b.e),
                       INT_MIN};
    if (s.r.m != 0)
        e.radiusLog = std::int32_t(std::ilogb(s.r.m * s.r.m) + 2 * s.r.e);
    return e;
}

Step stepOf(const DeepOrbit::Entry& e) {
    Step s{{e.ar, e.ai, e.ea}, {e.br, e.bi, e.eb}, Wide{}};
    if (e.radiusLog != INT_MIN) {
        // The stored power of two, as a radius (rounded down).
        const long half = e.radiusLog >= 0 ? e.radiusLog / 2 : -((1 - long(e.radiusLog)) / 2);
        s.r = wide(1, half);
    }
    return s;
}

void buildTables(DeepOrbit& orbit, const Wide& dcMax) {
    orbit.dcMax = dcMax;
    const std::uint32_t span = 1u << MinLevel;
    std::vector<DeepOrbit::Entry> first;
    for (std::uint32_t m = 1; m + span <= orbit.last; m += span) {
        Step s = singleStep(orbit, m);
        for (std::uint32_t i = 1; i < span; ++i)
            s = merge(s, singleStep(orbit, m + i), dcMax);
        first.push_back(entryOf(s));
    }
    orbit.levels.clear();
    orbit.radii.clear();
    orbit.firstRadius.assign((orbit.last >> MinLevel) + 1, INT_MIN);
    for (std::size_t j = 0; j < first.size(); ++j)
        orbit.firstRadius[j] = first[j].radiusLog;
    if (first.empty())
        return;
    orbit.levels.push_back(std::move(first));
    while (orbit.levels.back().size() >= 2) {
        const auto& below = orbit.levels.back();
        std::vector<DeepOrbit::Entry> next;
        next.reserve(below.size() / 2);
        for (std::size_t j = 0; j + 1 < below.size(); j += 2) {
            Step s = merge(stepOf(below[j]), stepOf(below[j + 1]), dcMax);
            next.push_back(entryOf(s));
        }
        orbit.levels.push_back(std::move(next));
    }
    const std::size_t starts = orbit.levels.front().size();
    orbit.radii.assign(orbit.radiiAt(starts), INT_MIN);
    for (std::size_t j = 0; j < starts; ++j) {
        const std::size_t count = orbit.levelsFrom(j);
        for (std::size_t i = 0; i < count && (j >> i) < orbit.levels[i].size(); ++i)
            orbit.radii[orbit.radiiAt(j) + i] = orbit.levels[i][j >> i].radiusLog;
    }
}

} // namespace

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     long minimumPrecision, const std::atomic<bool>* cancel)
    : view_(view), width_(pictureWidth), height_(pictureHeight) {
    prepare(nullptr, minimumPrecision, cancel);
}

DeepScene::DeepScene(const DeepView& view, int pictureWidth, int pictureHeight,
                     const DeepScene& earlier, const std::atomic<bool>* cancel)
    : view_(view), width_(pictureWidth), height_(pictureHeight) {
    prepare(&earlier, 0, cancel);
}

DeepScene::~DeepScene() = default;
DeepScene::DeepScene(const DeepScene&) = default;
DeepScene& DeepScene::operator=(const DeepScene&) = default;

void DeepScene::prepare(const DeepScene* earlier, long minimumPrecision,
                        const std::atomic<bool>* cancel) {
    checkDeepView(view_);
    if (width_ < 1 || height_ < 1 || width_ > 65536 || height_ > 65536)
        throw DeepViewError("size: must be 1..65536 pixels each way");
    precision_ = precisionBits(view_);
    const std::uint32_t counted = lastCountedIndex(view_.limit);
    const std::uint32_t length = std::min(counted, MaxReferenceLength);
    // Half the picture's diagonal, with a margin for the rounded offsets.
    const Wide w = wideFromText(normalizedNumber(view_.width, "width"));
    const double aspect = double(height_) / width_;
    const Wide dcMax = mul(w, wide(0.5 * std::sqrt(1 + aspect * aspect) * 1.01, 0));

    auto serves = [&](const DeepOrbit& o) {
        return o.precision >= precision_ && (o.ended || o.madeFor >= length) &&
               !less(o.dcMax, dcMax);
    };
    if (earlier && earlier->main_ && earlier->view_.set == view_.set &&
        earlier->view_.re == view_.re && earlier->view_.im == view_.im &&
        (view_.set == DeepSet::Mandelbrot ||
         (earlier->view_.juliaRe == view_.juliaRe && earlier->view_.juliaIm == view_.juliaIm)) &&
        serves(*earlier->main_) && serves(*earlier->rebase_)) {
        main_ = earlier->main_;
        rebase_ = earlier->rebase_;
        seconds_ = 0;
        reused_ = true;
        return;
    }

    const auto start = std::chrono::steady_clock::now();
    precision_ = std::max(precision_, minimumPrecision);
    const std::string re = normalizedNumber(view_.re, "re");
    const std::string im = normalizedNumber(view_.im, "im");
    auto finish = [&](std::shared_ptr<DeepOrbit> o) {
        o->madeFor = length;
        buildTables(*o, dcMax);
        return std::shared_ptr<const DeepOrbit>(std::move(o));
    };
    if (view_.set == DeepSet::Mandelbrot) {
        main_ = finish(mandelbrotOrbit(re, im, precision_, length, dcMax, cancel));
        rebase_ = main_;
    } else {
        const std::string jr = normalizedNumber(view_.juliaRe, "julia-re");
        const std::string ji = normalizedNumber(view_.juliaIm, "julia-im");
        auto centre = iterateOrbit(re, im, jr, ji, precision_, length, cancel);
        // A Julia centre orbit starting closer to 0 than kept in doubles is
        // left at once for the orbit of 0.
        if (centre->z[0] == 0 && centre->z[1] == 0 &&
            (centre->tinyAt.empty() || centre->tinyAt.front() != 0)) {
            const bool exactZero = re.find_first_of("123456789") == std::string::npos &&
                                   im.find_first_of("123456789") == std::string::npos;
            if (!exactZero) {
                centre->tinyAt.insert(centre->tinyAt.begin(), 0);
                MpfrNumber a(precision_), b(precision_);
                mpfr_set_str(a.v, re.c_str(), 10, MPFR_RNDN);
                mpfr_set_str(b.v, im.c_str(), 10, MPFR_RNDN);
                centre->tinyZ.insert(centre->tinyZ.begin(), fromMpfr(a.v, b.v));
            }
        }
        main_ = finish(std::move(centre));
        rebase_ = finish(iterateOrbit("0", "0", jr, ji, precision_, length, cancel));
    }
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

DeepStats DeepScene::stats() const {
    DeepStats s;
    s.referenceSeconds = seconds_;
    s.referenceLength = main_->last;
    s.referenceBytes = main_->bytes() + (rebase_ != main_ ? rebase_->bytes() : 0);
    return s;
}

// One pixel at a time; see DeepRender.h for the method.
struct PixelIterator {
    const DeepOrbit* start;
    const DeepOrbit* rebase;
    std::uint32_t counted;
    bool julia;
    Wide width;
    int pictureWidth, pictureHeight;
    WideComplex minusShift;
    std::uint64_t iterations = 0, skipped = 0;

    static PixelIterator forScene(const DeepScene& scene) {
        return {scene.main_.get(),
                scene.rebase_.get(),
                lastCountedIndex(scene.view().limit),
                scene.view().set == DeepSet::Julia,
                wideFromText(normalizedNumber(scene.view().width, "width")),
                scene.pictureWidth(),
                scene.pictureHeight(),
                {-scene.main_->shift.re, -scene.main_->shift.im, scene.main_->shift.e}};
    }

    std::uint32_t pixel(int px, int py) {
        // Offsets w (2 px - W) / (2 W) and w (H - 2 py) / (2 W): one rounding
        // each, the same whatever band or crop asks.
        const double twoW = 2.0 * pictureWidth;
        const double fx = double(2L * px - pictureWidth) / twoW;
        const double fy = double(long(pictureHeight) - 2L * py) / twoW;
        const WideComplex offset =
            add(wideComplex(width.m * fx, width.m * fy, width.e), minusShift);
        return julia ? iterate(offset, WideComplex{}, false) : iterate(WideComplex{}, offset, true);
    }

    std::uint32_t iterate(WideComplex dz0, WideComplex dc, bool hasDc);
};

std::uint32_t PixelIterator::iterate(WideComplex dz0, WideComplex dc, bool hasDc) {
    const DeepOrbit* o = start;
    std::uint32_t m = 0, k = 0;
    std::size_t tinyPos = 0;
    std::uint32_t nextTiny = o->tinyAt.empty() ? UINT32_MAX : o->tinyAt[0];
    const double dcr = hasDc ? scaled(dc.re, dc.e) : 0;
    const double dci = hasDc ? scaled(dc.im, dc.e) : 0;

    bool plain = true;
    double x = 0, y = 0; // dz, or its mantissa when scaled
    long e = 0;
    double s = 1, t = 0; // 2^e and 2^(dc.e - e) when scaled

    auto setScale = [&] {
        if (hasDc && dc.e - e > 600) {
            x = scaled(x, e - dc.e);
            y = scaled(y, e - dc.e);
            e = dc.e;
        }
        s = scaled(1, e);
        t = hasDc ? scaled(1, dc.e - e) : 0;
    };
    auto setDz = [&](const WideComplex& v) {
        if (isZero(v)) {
            plain = !(hasDc && dc.e < PlainExponent);
            x = y = 0;
            e = hasDc ? dc.e : 0;
        } else if (v.e >= PlainExponent) {
            plain = true;
            x = scaled(v.re, v.e);
            y = scaled(v.im, v.e);
        } else {
            plain = false;
            x = v.re;
            y = v.im;
            e = v.e;
        }
        if (!plain)
            setScale();
    };
    auto dzWide = [&] { return plain ? wideComplex(x, y, 0) : wideComplex(x, y, e); };
    auto doRebase = [&] {
        WideComplex z;
        if (m == nextTiny)
            z = add(o->tinyZ[tinyPos], dzWide());
        else
            z = add(wideComplex(o->z[2 * m], o->z[2 * m + 1], 0), dzWide());
        o = rebase;
        m = 0;
        tinyPos = 0;
        nextTiny = o->tinyAt.empty() ? UINT32_MAX : o->tinyAt[0];
        setDz(z);
    };
    // A kept-aside step, in wide numbers: rebasing there would put Z_m
    // (perhaps 2^-1500) into dz and round away the pixels' differences
    // (perhaps 2^-3600), so it is taken like any other step unless the
    // usual rule |z| < |dz| asks for a rebase.
    auto tinyStep = [&] {
        const WideComplex d = dzWide();
        const WideComplex& zm = o->tinyZ[tinyPos];
        if (less(magnitude(add(zm, d)), magnitude(d))) {
            doRebase();
            return;
        }
        WideComplex next = mul(add(wideComplex(2 * zm.re, 2 * zm.im, zm.e), d), d);
        if (hasDc)
            next = add(next, dc);
        ++m;
        ++k;
        ++tinyPos;
        nextTiny = tinyPos < o->tinyAt.size() ? o->tinyAt[tinyPos] : UINT32_MAX;
        setDz(next);
    };
    // The longest valid table step at m for |dz|^2 of binary exponent
    // `sizeLog`; returns its level index or -1.
    // Every condition holds for a level only if it holds for all lower ones
    // (a merged radius is at most its first half's), so the levels are read
    // upwards until one fails.
    auto findStep = [&](long sizeLog) -> int {
        const std::size_t j = (m - 1) >> MinLevel;
        if (o->levels.empty() || j >= o->levels.front().size())
            return -1;
        const std::size_t count = o->levelsFrom(j);
        const std::int32_t* radii = o->radii.data() + o->radiiAt(j);
        int found = -1;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t radiusLog = radii[i];
            if (radiusLog == INT_MIN || radiusLog <= sizeLog ||
                std::uint64_t(k) + (1u << (MinLevel + i)) > counted)
                break;
            found = int(i);
        }
        return found;
    };
    auto applyStep = [&](int i) {
        const auto& en = o->levels[std::size_t(i)][(m - 1) >> (MinLevel + i)];
        const std::uint32_t n = 1u << (MinLevel + i);
        m += n;
        k += n;
        skipped += n;
        // In plain doubles when every factor is a normal double.
        const long eb = en.eb + dc.e;
        if (plain && en.ea > -1000 && en.ea < 1000 && (!hasDc || (eb > -1000 && eb < 1000))) {
            const double fa = powerOfTwo(en.ea);
            double nx = (en.ar * x - en.ai * y) * fa;
            double ny = (en.ar * y + en.ai * x) * fa;
            if (hasDc) {
                const double fb = powerOfTwo(eb);
                nx += (en.br * dc.re - en.bi * dc.im) * fb;
                ny += (en.br * dc.im + en.bi * dc.re) * fb;
            }
            if (std::max(std::fabs(nx), std::fabs(ny)) >= 0x1p-500) {
                x = nx;
                y = ny;
                return;
            }
        }
        WideComplex r = mul(WideComplex{en.ar, en.ai, en.ea}, dzWide());
        if (hasDc)
            r = add(r, mul(WideComplex{en.br, en.bi, en.eb}, dc));
        setDz(r);
    };

    setDz(hasDc ? WideComplex{} : dz0);
    for (;;) {
        const double* z = o->z.data();
        if (plain) {
            // The hot loop keeps dz, m and k in locals: the helpers above
            // capture them by reference, which would keep them in memory.
            double lx = x, ly = y;
            std::uint32_t lm = m, lk = k;
            // A table step never passes the orbit's end or a kept-aside
            // step (its radius there is 0), so m meets them exactly.
            const std::uint32_t stop = std::min(o->last, nextTiny);
            const std::int32_t* firstRadius = o->firstRadius.data();
            for (;;) {
                const double zr0 = z[2 * lm], zi0 = z[2 * lm + 1];
                const double zr = zr0 + lx, zi = zi0 + ly;
                const double zn = zr * zr + zi * zi;
                if (zn > 4 - NearRadius &&
                    (zn > 4 + NearRadius ? true : o->escapedNear(lm, lx, ly, 0))) {
                    iterations += lk;
                    return lk;
                }
                if (lk >= counted) {
                    iterations += lk;
                    return DeepBlack;
                }
                const double dn = lx * lx + ly * ly;
                if (zn < dn || lm == stop) {
                    x = lx, y = ly, m = lm, k = lk;
                    if (zn < dn || lm == o->last)
                        doRebase();
                    else
                        tinyStep();
                    break;
                }
                if ((lm & MinMask) == 1) {
                    // The shortest step's radius first: most often it rules
                    // out every level.
                    const long sizeLog = dn == 0 ? LONG_MIN : binaryExponent(dn);
                    if (firstRadius[lm >> MinLevel] > sizeLog) {
                        m = lm, k = lk;
                        const int i = findStep(sizeLog);
                        if (i >= 0) {
                            x = lx, y = ly;
                            applyStep(i);
                            if (!plain)
                                break;
                            lx = x, ly = y, lm = m, lk = k;
                            continue;
                        }
                    }
                }
                const double ar = 2 * zr0 + lx, ai = 2 * zi0 + ly;
                const double nx = ar * lx - ai * ly + dcr;
                const double ny = ar * ly + ai * lx + dci;
                lx = nx;
                ly = ny;
                ++lm;
                ++lk;
                if (std::fabs(lx) < 0x1p-510 && std::fabs(ly) < 0x1p-510) {
                    m = lm, k = lk;
                    setDz(wideComplex(lx, ly, 0));
                    if (!plain)
                        break;
                    lx = x, ly = y;
                }
            }
        } else {
            for (;;) {
                const double zr0 = z[2 * m], zi0 = z[2 * m + 1];
                // |dz| < 2^-500 is far below any escape or rebase decision
                // next to |Z| >= 2^-450.
                const double zn = zr0 * zr0 + zi0 * zi0;
                if (zn > 4 - NearRadius &&
                    (zn > 4 + NearRadius ? true : o->escapedNear(m, x, y, e))) {
                    iterations += k;
                    return k;
                }
                if (k >= counted) {
                    iterations += k;
                    return DeepBlack;
                }
                if (m == o->last || m == nextTiny) {
                    if (m == o->last)
                        doRebase();
                    else
                        tinyStep();
                    break;
                }
                if ((m & MinMask) == 1) {
                    const double n = x * x + y * y;
                    const int i = findStep(n == 0 ? LONG_MIN : binaryExponent(n) + 2 * e);
                    if (i >= 0) {
                        applyStep(i);
                        if (plain)
                            break;
                        continue;
                    }
                }
                const double ar = 2 * zr0 + s * x, ai = 2 * zi0 + s * y;
                const double nx = ar * x - ai * y + t * dc.re;
                const double ny = ar * y + ai * x + t * dc.im;
                x = nx;
                y = ny;
                ++m;
                ++k;
                const double a = std::max(std::fabs(x), std::fabs(y));
                if ((a > RescaleHigh || a < RescaleLow) && a != 0) {
                    setDz(wideComplex(x, y, e));
                    if (plain)
                        break;
                }
            }
        }
    }
}

bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, const DeepRun& run, DeepStats* stats) {
    if (rect.width < 0 || rect.height < 0 || rect.x < 0 || rect.y < 0 ||
        rect.x > scene.pictureWidth() - rect.width ||
        rect.y > scene.pictureHeight() - rect.height || (rect.height > 1 && stride < rect.width))
        throw DeepViewError("crop: must lie inside the picture");
    const int threads =
        run.threads > 0 ? run.threads : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<int> nextRow{0};
    std::atomic<bool> stopped{false};
    std::mutex reportLock;
    int rowsDone = 0;
    std::atomic<std::uint64_t> iterations{0}, skipped{0};
    const PixelIterator prototype = PixelIterator::forScene(scene);

    auto work = [&] {
        PixelIterator painter = prototype;
        for (;;) {
            const int row = nextRow.fetch_add(1);
            if (row >= rect.height || stopped.load(std::memory_order_relaxed))
                break;
            std::uint32_t* out = counts + std::ptrdiff_t(row) * stride;
            for (int col = 0; col < rect.width; ++col) {
                if (run.cancel && run.cancel->load(std::memory_order_relaxed)) {
                    stopped = true;
                    break;
                }
                out[col] = painter.pixel(rect.x + col, rect.y + row);
            }
            if (stopped)
                break;
            if (run.rowDone) {
                const std::lock_guard lock(reportLock);
                run.rowDone(++rowsDone);
            }
        }
        iterations += painter.iterations;
        skipped += painter.skipped;
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (auto& th : pool)
        th.join();
    if (stats) {
        *stats = scene.stats();
        stats->iterations = iterations;
        stats->skipped = skipped;
    }
    return !stopped;
}

} // namespace vortexa::deep
