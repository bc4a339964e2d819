#include "PixelIterator.h"

#include "BilinearTables.h"
#include "Render.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>

#include <immintrin.h>

namespace vortexa::deep {

namespace {

// dz lives in plain doubles from 2^PlainExponent up (its square then stays a
// normal double), scaled below ScaledBelow; the gap avoids switching to and
// fro.
constexpr int PlainExponent = -500;
constexpr double ScaledBelow = 0x1p-510;
// Mantissas of a scaled dz are brought back to 1 when they leave this range.
constexpr double RescaleHigh = 0x1p32, RescaleLow = 0x1p-32;
// The derivative's mantissas likewise: a plain step multiplies them by 2 z,
// at most 4 in size and at least 2^-510 (|z| >= |dz|), so they stay normal.
constexpr double DerivativeHigh = 0x1p960, DerivativeLow = 0x1p-500;

// The one perturbed step, dz' = (2 Z + dz) dz + dc, for dz = (x, y) 2^e with
// scale = 2^e and (cr, ci) = dc 2^-e; the plain loop passes scale 1.
inline void perturbedStep(double zr, double zi, double& x, double& y, double scale, double cr,
                          double ci) {
    const double ar = 2 * zr + scale * x, ai = 2 * zi + scale * y;
    const double nx = ar * x - ai * y + cr;
    const double ny = ar * y + ai * x + ci;
    x = nx;
    y = ny;
}

// The plain step's z' := 2 z z' + add for z = (zr, zi) and z' = (wr, wi);
// returns whether z' left its range.
inline bool derivativeStepped(double zr, double zi, double& wr, double& wi, double add) {
    const double nr = 2 * (zr * wr - zi * wi) + add;
    const double ni = 2 * (zr * wi + zi * wr);
    wr = nr;
    wi = ni;
    const double a = std::max(std::fabs(nr), std::fabs(ni));
    return a > DerivativeHigh || a < DerivativeLow;
}

// One pixel's state: its place m on orbit o, its count k and its dz, plain
// (x, y) or scaled (x, y) 2^e. The loops below copy the hottest fields into
// locals.
struct PixelState {
    const DeepOrbit* o = nullptr;
    const DeepOrbit* rebase = nullptr;
    WideComplex dc;
    bool hasDc = false;
    std::uint32_t m = 0, k = 0;
    std::size_t tinyPos = 0;
    std::uint32_t nextTiny = UINT32_MAX;
    bool plain = true;
    double x = 0, y = 0;
    long e = 0;
    double s = 1, t = 0; // 2^e and 2^(dc.e - e) when scaled
    // With details only: z' (dz/dc, Julia dz/dz0) times the pixel spacing,
    // as (wr, wi) 2^we, and wAdd = spacing 2^-we, what a Mandelbrot step
    // adds to it.
    Wide spacing;
    double wr = 0, wi = 0, wAdd = 0;
    long we = 0;

    PixelState() = default;
    PixelState(const DeepOrbit* start, const DeepOrbit* rebaseTo, WideComplex c, bool withDc)
        : o(start), rebase(rebaseTo), dc(c), hasDc(withDc) {
        nextTiny = o->tinyAt.empty() ? UINT32_MAX : o->tinyAt[0];
    }

    void setScale() {
        if (hasDc && dc.e - e > 600) {
            x = scaled(x, e - dc.e);
            y = scaled(y, e - dc.e);
            e = dc.e;
        }
        s = scaled(1, e);
        t = hasDc ? scaled(1, dc.e - e) : 0;
    }

    void setDz(const WideComplex& v) {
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
    }

    WideComplex dzWide() const { return plain ? wideComplex(x, y, 0) : wideComplex(x, y, e); }

    // z' brought back into its range (its exponent kept while it is 0).
    void setDerivative(const WideComplex& v) {
        wr = v.re;
        wi = v.im;
        if (!isZero(v))
            we = v.e;
        wAdd = hasDc ? scaled(spacing.m, spacing.e - we) : 0;
    }
    void startDerivative(const Wide& pixelSpacing) {
        spacing = pixelSpacing;
        we = spacing.e;
        setDerivative(hasDc ? WideComplex{} : WideComplex{spacing.m, 0, spacing.e});
    }
    // z' := 2 z z' (+ 1 for Mandelbrot), in wide numbers.
    void derivativeStep(const WideComplex& z) {
        WideComplex next = mul(wideComplex(2 * z.re, 2 * z.im, z.e), wideComplex(wr, wi, we));
        if (hasDc)
            next = add(next, WideComplex{spacing.m, 0, spacing.e});
        setDerivative(next);
    }
    // The plain step's z' := 2 z z' + spacing in doubles; returns whether
    // the mantissas left their range.
    bool plainDerivativeStep(double zr, double zi) {
        return derivativeStepped(zr, zi, wr, wi, wAdd);
    }

    void doRebase() {
        const WideComplex z =
            add(m == nextTiny ? o->tinyZ[tinyPos] : wideComplex(o->z[2 * m], o->z[2 * m + 1], 0),
                dzWide());
        o = rebase;
        m = 0;
        tinyPos = 0;
        nextTiny = o->tinyAt.empty() ? UINT32_MAX : o->tinyAt[0];
        setDz(z);
    }

    // A kept-aside step, in wide numbers: rebasing there would put Z_m
    // (perhaps 2^-1500) into dz and round away the pixels' differences
    // (perhaps 2^-3600), so it is taken like any other step unless the
    // usual rule |z| < |dz| asks for a rebase.
    template <bool Detail> void tinyStep() {
        const WideComplex d = dzWide();
        const WideComplex& zm = o->tinyZ[tinyPos];
        const WideComplex z = add(zm, d);
        if (less(magnitude(z), magnitude(d))) {
            doRebase();
            return;
        }
        if constexpr (Detail)
            derivativeStep(z);
        WideComplex next = mul(add(wideComplex(2 * zm.re, 2 * zm.im, zm.e), d), d);
        if (hasDc)
            next = add(next, dc);
        ++m;
        ++k;
        ++tinyPos;
        nextTiny = tinyPos < o->tinyAt.size() ? o->tinyAt[tinyPos] : UINT32_MAX;
        setDz(next);
    }

    // z' := A z' (+ B for Mandelbrot): in doubles while every factor is a
    // normal double and the result stays in range.
    void tableDerivative(const DeepOrbit::Entry& en) {
        if (en.ea > -1000 && en.ea < 1000 && en.eb > -1000 && en.eb < 1000) {
            const double fa = powerOfTwo(en.ea), fb = powerOfTwo(en.eb);
            double nr = (en.ar * wr - en.ai * wi) * fa, ni = (en.ar * wi + en.ai * wr) * fa;
            if (hasDc) {
                nr += en.br * wAdd * fb;
                ni += en.bi * wAdd * fb;
            }
            const double a = std::max(std::fabs(nr), std::fabs(ni));
            if (a <= DerivativeHigh && a >= DerivativeLow) {
                wr = nr;
                wi = ni;
                return;
            }
        }
        WideComplex w = mul(WideComplex{en.ar, en.ai, en.ea}, wideComplex(wr, wi, we));
        if (hasDc)
            w = add(w, mul(WideComplex{en.br, en.bi, en.eb}, WideComplex{spacing.m, 0, spacing.e}));
        setDerivative(w);
    }

    // The longest valid table step at m for |dz|^2 of binary exponent
    // `sizeLog` that ends by `counted`; its level index or -1. Every
    // condition holds for a level only if it holds for all lower ones (a
    // merged radius is at most its first half's), so the levels are read
    // upwards until one fails.
    int findStep(long sizeLog, std::uint32_t counted) const {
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
    }

    // Takes table step i; returns the orbit steps it covered.
    template <bool Detail> std::uint32_t applyStep(int i) {
        const auto& en = o->levels[std::size_t(i)][(m - 1) >> (MinLevel + i)];
        if constexpr (Detail)
            tableDerivative(en);
        const std::uint32_t n = 1u << (MinLevel + i);
        m += n;
        k += n;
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
                return n;
            }
        }
        WideComplex r = mul(WideComplex{en.ar, en.ai, en.ea}, dzWide());
        if (hasDc)
            r = add(r, mul(WideComplex{en.br, en.bi, en.eb}, dc));
        setDz(r);
        return n;
    }
};

// The details of a pixel that escaped at `count` with z = (zr, zi). Its
// next steps stay perturbed, on the orbit it follows, until |z| passes 4:
// an orbit that escapes beside one that stays near |z| = 2 (the antenna's
// islands) leaves it by far less than z's rounding in plain doubles. From
// there plain doubles, as the double renderer continues, until |z| passes
// SmoothRadius; z' goes along.
EscapeDetail escapeDetail(const PixelIterator& it, PixelState p, double zr, double zi,
                          std::uint32_t count) {
    constexpr double PerturbedUpTo = 16;
    const double dcr = p.hasDc ? scaled(p.dc.re, p.dc.e) : 0;
    const double dci = p.hasDc ? scaled(p.dc.im, p.dc.e) : 0;
    const double cr = it.cRe + dcr, ci = it.cIm + dci;
    auto derivativeStep = [&p](double a, double b) {
        if (p.plainDerivativeStep(a, b))
            p.setDerivative(wideComplex(p.wr, p.wi, p.we));
    };
    // Kept-aside steps read as their 0 in z: 2^-450 from Z is nothing here.
    const DeepOrbit* o = p.o;
    std::uint32_t m = p.m;
    double x = p.plain ? p.x : scaled(p.x, p.e), y = p.plain ? p.y : scaled(p.y, p.e);
    double a = zr, b = zi;
    int extra = 0;
    while (a * a + b * b <= PerturbedUpTo && extra < SmoothExtraSteps) {
        if (a * a + b * b < x * x + y * y || m == o->last) {
            o = p.rebase;
            m = 0;
            x = a;
            y = b;
            if (o->last == 0)
                break;
        }
        derivativeStep(a, b);
        perturbedStep(o->z[2 * m], o->z[2 * m + 1], x, y, 1, dcr, dci);
        ++m;
        ++extra;
        a = o->z[2 * m] + x;
        b = o->z[2 * m + 1] + y;
    }
    EscapeDetail d;
    // The double renderer's rule from there.
    d.smooth = extra == SmoothExtraSteps
                   ? double(count)
                   : double(count + std::uint32_t(extra)) + smoothEscapeCount(a, b, cr, ci, 0);
    constexpr double radiusSquared = SmoothRadius * SmoothRadius;
    for (; a * a + b * b <= radiusSquared && extra < SmoothExtraSteps; ++extra) {
        derivativeStep(a, b);
        const double re = a * a - b * b + cr;
        b = 2 * a * b + ci;
        a = re;
    }
    const double size = std::hypot(a, b), w = std::hypot(p.wr, p.wi);
    d.distance = w == 0 ? HUGE_VAL : scaled(size * std::log(size) / w, -p.we);
    // z / z' points as z conj(z').
    const double nr = a * p.wr + b * p.wi, ni = b * p.wr - a * p.wi;
    const double n = std::hypot(nr, ni);
    if (n > 0 && std::isfinite(n)) {
        d.normalRe = nr / n;
        d.normalIm = ni / n;
    }
    return d;
}

// Runs p until its count is known (true, the count in `result`, and with
// Detail its details in `detail`) or, with `once`, until p is plain again
// after its first single step: the lanes hand over a pixel at the top of
// the plain loop and take it back there, and a run of table steps stays
// here. Detail adds z' and leaves every decision on dz as it was.
template <bool Detail>
bool advance(PixelIterator& it, PixelState& p, bool once, std::uint32_t& result,
             EscapeDetail* detail) {
    const std::uint32_t counted = it.counted;
    const double dcr = p.hasDc ? scaled(p.dc.re, p.dc.e) : 0;
    const double dci = p.hasDc ? scaled(p.dc.im, p.dc.e) : 0;
    const WideComplex& dc = p.dc;
    bool stepped = false;
    auto escape = [&](double zr, double zi, std::uint32_t count) {
        it.iterations += count;
        result = count;
        if constexpr (Detail)
            *detail = escapeDetail(it, p, zr, zi, count);
        return true;
    };
    auto black = [&] {
        it.iterations += p.k;
        result = DeepBlack;
        if constexpr (Detail)
            *detail = EscapeDetail{};
        return true;
    };
    for (;;) {
        if (once && stepped && p.plain)
            return false;
        const DeepOrbit* o = p.o;
        const double* z = o->z.data();
        if (p.plain) {
            // The hot loop keeps dz, m and k in locals: the state's methods
            // take them by reference, which would keep them in memory.
            double lx = p.x, ly = p.y;
            std::uint32_t lm = p.m, lk = p.k;
            // z' too, with details.
            double lwr = p.wr, lwi = p.wi, lwa = p.wAdd;
            auto keepDerivative = [&] {
                if constexpr (Detail)
                    p.wr = lwr, p.wi = lwi;
            };
            auto takeDerivative = [&] {
                if constexpr (Detail)
                    lwr = p.wr, lwi = p.wi, lwa = p.wAdd;
            };
            // A table step never passes the orbit's end or a kept-aside
            // step (its radius there is 0), so m meets them exactly.
            const std::uint32_t stop = std::min(o->last, p.nextTiny);
            const std::int32_t* firstRadius = o->firstRadius.data();
            for (;;) {
                const double zr0 = z[2 * lm], zi0 = z[2 * lm + 1];
                const double zr = zr0 + lx, zi = zi0 + ly;
                const double zn = zr * zr + zi * zi;
                if (zn > 4 - NearRadius &&
                    (zn > 4 + NearRadius ? true : o->escapedNear(lm, lx, ly, 0))) {
                    p.x = lx, p.y = ly, p.m = lm, p.k = lk;
                    keepDerivative();
                    return escape(zr, zi, lk);
                }
                if (lk >= counted) {
                    p.k = lk;
                    return black();
                }
                const double dn = lx * lx + ly * ly;
                if (zn < dn || lm == stop) {
                    p.x = lx, p.y = ly, p.m = lm, p.k = lk;
                    keepDerivative();
                    if (zn < dn || lm == o->last)
                        p.doRebase();
                    else
                        p.template tinyStep<Detail>();
                    break;
                }
                if ((lm & MinMask) == 1) {
                    // The shortest step's radius first: most often it rules
                    // out every level.
                    const long sizeLog = dn == 0 ? LONG_MIN : binaryExponent(dn);
                    if (firstRadius[lm >> MinLevel] > sizeLog) {
                        p.m = lm, p.k = lk;
                        const int i = p.findStep(sizeLog, counted);
                        if (i >= 0) {
                            p.x = lx, p.y = ly;
                            keepDerivative();
                            it.skipped += p.template applyStep<Detail>(i);
                            if (!p.plain)
                                break;
                            lx = p.x, ly = p.y, lm = p.m, lk = p.k;
                            takeDerivative();
                            continue;
                        }
                    }
                }
                perturbedStep(zr0, zi0, lx, ly, 1, dcr, dci);
                ++lm;
                ++lk;
                stepped = true;
                if constexpr (Detail)
                    if (derivativeStepped(zr, zi, lwr, lwi, lwa)) {
                        p.setDerivative(wideComplex(lwr, lwi, p.we));
                        takeDerivative();
                    }
                if (std::fabs(lx) < ScaledBelow && std::fabs(ly) < ScaledBelow) {
                    p.m = lm, p.k = lk;
                    p.setDz(wideComplex(lx, ly, 0));
                    if (!p.plain) {
                        keepDerivative();
                        break;
                    }
                    lx = p.x, ly = p.y;
                }
                if (once) {
                    p.x = lx, p.y = ly, p.m = lm, p.k = lk;
                    keepDerivative();
                    break;
                }
            }
        } else {
            for (;;) {
                const double zr0 = z[2 * p.m], zi0 = z[2 * p.m + 1];
                // |dz| < 2^-500 is far below any escape or rebase decision
                // next to |Z| >= 2^-450.
                const double zn = zr0 * zr0 + zi0 * zi0;
                if (zn > 4 - NearRadius &&
                    (zn > 4 + NearRadius ? true : o->escapedNear(p.m, p.x, p.y, p.e)))
                    return escape(zr0 + p.s * p.x, zi0 + p.s * p.y, p.k);
                if (p.k >= counted)
                    return black();
                if (p.m == o->last || p.m == p.nextTiny) {
                    if (p.m == o->last)
                        p.doRebase();
                    else
                        p.template tinyStep<Detail>();
                    break;
                }
                if ((p.m & MinMask) == 1) {
                    const double n = p.x * p.x + p.y * p.y;
                    const int i =
                        p.findStep(n == 0 ? LONG_MIN : binaryExponent(n) + 2 * p.e, counted);
                    if (i >= 0) {
                        it.skipped += p.template applyStep<Detail>(i);
                        if (p.plain)
                            break;
                        continue;
                    }
                }
                if constexpr (Detail)
                    if (p.plainDerivativeStep(zr0 + p.s * p.x, zi0 + p.s * p.y))
                        p.setDerivative(wideComplex(p.wr, p.wi, p.we));
                perturbedStep(zr0, zi0, p.x, p.y, p.s, p.t * dc.re, p.t * dc.im);
                ++p.m;
                ++p.k;
                stepped = true;
                const double a = std::max(std::fabs(p.x), std::fabs(p.y));
                if ((a > RescaleHigh || a < RescaleLow) && a != 0) {
                    p.setDz(wideComplex(p.x, p.y, p.e));
                    if (p.plain)
                        break;
                }
            }
        }
    }
}

PixelState startAt(const PixelIterator& it, int px, int py, bool detail) {
    // Offsets w (2 px - W) / (2 W) and w (H - 2 py) / (2 W): one rounding
    // each, the same whatever band or crop asks.
    const double twoW = 2.0 * it.pictureWidth;
    const double fx = double(2L * px - it.pictureWidth) / twoW;
    const double fy = double(long(it.pictureHeight) - 2L * py) / twoW;
    const WideComplex offset =
        add(it.offsets ? it.offsets[px] : wideComplex(it.width.m * fx, it.width.m * fy, it.width.e),
            it.minusShift);
    PixelState p(it.start, it.rebase, it.julia ? WideComplex{} : offset, !it.julia);
    p.setDz(it.julia ? offset : WideComplex{});
    if (detail)
        p.startDerivative(it.spacing);
    return p;
}

// The lanes' state between their runs: each lane's pixel at the top of a
// plain step, on its orbit's doubles `z` with `stop` its first step that is
// not plain (the orbit's end or a kept-aside step).
template <int W> struct Lanes {
    alignas(64) double x[W], y[W], cr[W], ci[W];
    alignas(64) double wr[W], wi[W], wa[W]; // the derivative, with details
    alignas(64) std::int64_t m[W], k[W], z[W], stop[W], radii[W];
};

// Each lane takes the plain step with the operations of advance in the same
// order; all take each step together until one of them needs anything else
// (an escape or a test near the circle, the limit, a rebase, a kept-aside
// step, a possible table step, a dz below 2^-510, with Detail a derivative
// to bring back into range), and then all stand at the top of that step.
// Returns the lanes that need advance.
template <bool Detail>
[[gnu::target("avx2")]] unsigned stepsAvx2(Lanes<4>& l, std::uint32_t counted) {
    const __m256d escapeFrom = _mm256_set1_pd(4 - NearRadius);
    const __m256d tiny = _mm256_set1_pd(ScaledBelow);
    const __m256d smallest = _mm256_set1_pd(0x1p-1022);
    const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256i one = _mm256_set1_epi64x(1);
    const __m256i minMask = _mm256_set1_epi64x(MinMask);
    const __m256i limit = _mm256_set1_epi64x(std::int64_t(counted));
    const __m256i bias = _mm256_set1_epi64x(1023);
    const __m256d two = _mm256_set1_pd(2);
    const __m256d high = _mm256_set1_pd(DerivativeHigh), low = _mm256_set1_pd(DerivativeLow);
    // The derivative's lanes are read only with details.
    __m256d wr = _mm256_setzero_pd(), wi = _mm256_setzero_pd(), wa = _mm256_setzero_pd();
    if constexpr (Detail) {
        wr = _mm256_load_pd(l.wr);
        wi = _mm256_load_pd(l.wi);
        wa = _mm256_load_pd(l.wa);
    }
    __m256d x = _mm256_load_pd(l.x), y = _mm256_load_pd(l.y);
    const __m256d cr = _mm256_load_pd(l.cr), ci = _mm256_load_pd(l.ci);
    __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(l.m));
    __m256i k = _mm256_load_si256(reinterpret_cast<const __m256i*>(l.k));
    const __m256i stop = _mm256_load_si256(reinterpret_cast<const __m256i*>(l.stop));
    const __m256i radii = _mm256_load_si256(reinterpret_cast<const __m256i*>(l.radii));
    const double* zp[4];
    for (int i = 0; i < 4; ++i)
        zp[i] = reinterpret_cast<const double*>(l.z[i]) + 2 * l.m[i];
    unsigned leave;
    for (;;) {
        const __m256d z02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(zp[0])),
                                                 _mm_loadu_pd(zp[2]), 1);
        const __m256d z13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(zp[1])),
                                                 _mm_loadu_pd(zp[3]), 1);
        const __m256d zr0 = _mm256_unpacklo_pd(z02, z13);
        const __m256d zi0 = _mm256_unpackhi_pd(z02, z13);
        const __m256d zr = _mm256_add_pd(zr0, x), zi = _mm256_add_pd(zi0, y);
        const __m256d zn = _mm256_add_pd(_mm256_mul_pd(zr, zr), _mm256_mul_pd(zi, zi));
        const __m256d dn = _mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y));
        // Every test leaves on NaN, so advance decides.
        __m256d leaving = _mm256_or_pd(_mm256_cmp_pd(zn, escapeFrom, _CMP_NLE_UQ),
                                       _mm256_cmp_pd(zn, dn, _CMP_NGE_UQ));
        __m256i outInt = _mm256_or_si256(_mm256_cmpeq_epi64(m, stop),
                                         _mm256_cmpgt_epi64(_mm256_add_epi64(k, one), limit));
        const __m256i atTable = _mm256_cmpeq_epi64(_mm256_and_si256(m, minMask), one);
        if (!_mm256_testz_si256(atTable, atTable)) {
            // binaryExponent(dn) for a normal dn; below, advance decides.
            const __m128i radius = _mm256_mask_i64gather_epi32(
                _mm_set1_epi32(INT_MIN), reinterpret_cast<const int*>(0),
                _mm256_add_epi64(radii, _mm256_slli_epi64(_mm256_srli_epi64(m, MinLevel), 2)),
                _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(
                    atTable, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7))),
                1);
            const __m256i exponent =
                _mm256_sub_epi64(_mm256_srli_epi64(_mm256_castpd_si256(dn), 52), bias);
            const __m256i tableMay =
                _mm256_or_si256(_mm256_cmpgt_epi64(_mm256_cvtepi32_epi64(radius), exponent),
                                _mm256_castpd_si256(_mm256_cmp_pd(dn, smallest, _CMP_NGE_UQ)));
            outInt = _mm256_or_si256(outInt, _mm256_and_si256(atTable, tableMay));
        }
        const __m256d ar = _mm256_add_pd(_mm256_add_pd(zr0, zr0), x);
        const __m256d ai = _mm256_add_pd(_mm256_add_pd(zi0, zi0), y);
        const __m256d nx =
            _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(ar, x), _mm256_mul_pd(ai, y)), cr);
        const __m256d ny =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(ar, y), _mm256_mul_pd(ai, x)), ci);
        leaving = _mm256_or_pd(leaving, _mm256_castsi256_pd(outInt));
        leaving = _mm256_or_pd(
            leaving, _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(nx, absMask), tiny, _CMP_LT_OQ),
                                   _mm256_cmp_pd(_mm256_and_pd(ny, absMask), tiny, _CMP_LT_OQ)));
        __m256d nwr = wr, nwi = wi;
        if constexpr (Detail) {
            nwr = _mm256_add_pd(
                _mm256_mul_pd(two, _mm256_sub_pd(_mm256_mul_pd(zr, wr), _mm256_mul_pd(zi, wi))),
                wa);
            nwi = _mm256_mul_pd(two, _mm256_add_pd(_mm256_mul_pd(zr, wi), _mm256_mul_pd(zi, wr)));
            const __m256d size =
                _mm256_max_pd(_mm256_and_pd(nwr, absMask), _mm256_and_pd(nwi, absMask));
            leaving = _mm256_or_pd(leaving, _mm256_or_pd(_mm256_cmp_pd(size, high, _CMP_GT_OQ),
                                                         _mm256_cmp_pd(size, low, _CMP_LT_OQ)));
        }
        leave = unsigned(_mm256_movemask_pd(leaving));
        if (leave != 0)
            break;
        x = nx;
        y = ny;
        if constexpr (Detail) {
            wr = nwr;
            wi = nwi;
        }
        m = _mm256_add_epi64(m, one);
        k = _mm256_add_epi64(k, one);
        for (auto& p : zp)
            p += 2;
    }
    _mm256_store_pd(l.x, x);
    _mm256_store_pd(l.y, y);
    if constexpr (Detail) {
        _mm256_store_pd(l.wr, wr);
        _mm256_store_pd(l.wi, wi);
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(l.m), m);
    _mm256_store_si256(reinterpret_cast<__m256i*>(l.k), k);
    return leave;
}

// GCC 12's AVX-512 intrinsics read an undefined vector on purpose, which
// its warnings take for an uninitialized one under a target attribute.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Z of two lanes, re and im of each.
[[gnu::target("avx512f")]] inline __m256d pair(const double* a, const double* b) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(a)), _mm_loadu_pd(b), 1);
}

// The same with eight lanes.
template <bool Detail>
[[gnu::target("avx512f")]] unsigned stepsAvx512(Lanes<8>& l, std::uint32_t counted) {
    const __m512d escapeFrom = _mm512_set1_pd(4 - NearRadius);
    const __m512d tiny = _mm512_set1_pd(ScaledBelow);
    const __m512d smallest = _mm512_set1_pd(0x1p-1022);
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i minMask = _mm512_set1_epi64(MinMask);
    const __m512i limit = _mm512_set1_epi64(std::int64_t(counted));
    const __m512i bias = _mm512_set1_epi64(1023);
    const __m512d two = _mm512_set1_pd(2);
    const __m512d high = _mm512_set1_pd(DerivativeHigh), low = _mm512_set1_pd(DerivativeLow);
    // The derivative's lanes are read only with details.
    __m512d wr = _mm512_setzero_pd(), wi = _mm512_setzero_pd(), wa = _mm512_setzero_pd();
    if constexpr (Detail) {
        wr = _mm512_load_pd(l.wr);
        wi = _mm512_load_pd(l.wi);
        wa = _mm512_load_pd(l.wa);
    }
    __m512d x = _mm512_load_pd(l.x), y = _mm512_load_pd(l.y);
    const __m512d cr = _mm512_load_pd(l.cr), ci = _mm512_load_pd(l.ci);
    __m512i m = _mm512_load_si512(l.m);
    __m512i k = _mm512_load_si512(l.k);
    const __m512i stop = _mm512_load_si512(l.stop);
    const __m512i radii = _mm512_load_si512(l.radii);
    const double* zp[8];
    for (int i = 0; i < 8; ++i)
        zp[i] = reinterpret_cast<const double*>(l.z[i]) + 2 * l.m[i];
    __mmask8 leave;
    for (;;) {
        const __m512d zEven =
            _mm512_insertf64x4(_mm512_castpd256_pd512(pair(zp[0], zp[2])), pair(zp[4], zp[6]), 1);
        const __m512d zOdd =
            _mm512_insertf64x4(_mm512_castpd256_pd512(pair(zp[1], zp[3])), pair(zp[5], zp[7]), 1);
        const __m512d zr0 = _mm512_unpacklo_pd(zEven, zOdd);
        const __m512d zi0 = _mm512_unpackhi_pd(zEven, zOdd);
        const __m512d zr = _mm512_add_pd(zr0, x), zi = _mm512_add_pd(zi0, y);
        const __m512d zn = _mm512_add_pd(_mm512_mul_pd(zr, zr), _mm512_mul_pd(zi, zi));
        const __m512d dn = _mm512_add_pd(_mm512_mul_pd(x, x), _mm512_mul_pd(y, y));
        leave = _mm512_cmp_pd_mask(zn, escapeFrom, _CMP_NLE_UQ) |
                _mm512_cmp_pd_mask(zn, dn, _CMP_NGE_UQ) | _mm512_cmpeq_epi64_mask(m, stop) |
                _mm512_cmpgt_epi64_mask(_mm512_add_epi64(k, one), limit);
        const __mmask8 atTable = _mm512_cmpeq_epi64_mask(_mm512_and_si512(m, minMask), one);
        if (atTable != 0) {
            const __m256i radius = _mm512_mask_i64gather_epi32(
                _mm256_set1_epi32(INT_MIN), atTable,
                _mm512_add_epi64(radii, _mm512_slli_epi64(_mm512_srli_epi64(m, MinLevel), 2)),
                nullptr, 1);
            const __m512i exponent =
                _mm512_sub_epi64(_mm512_srli_epi64(_mm512_castpd_si512(dn), 52), bias);
            leave |= atTable & (_mm512_cmpgt_epi64_mask(_mm512_cvtepi32_epi64(radius), exponent) |
                                _mm512_cmp_pd_mask(dn, smallest, _CMP_NGE_UQ));
        }
        const __m512d ar = _mm512_add_pd(_mm512_add_pd(zr0, zr0), x);
        const __m512d ai = _mm512_add_pd(_mm512_add_pd(zi0, zi0), y);
        const __m512d nx =
            _mm512_add_pd(_mm512_sub_pd(_mm512_mul_pd(ar, x), _mm512_mul_pd(ai, y)), cr);
        const __m512d ny =
            _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(ar, y), _mm512_mul_pd(ai, x)), ci);
        leave |= _mm512_cmp_pd_mask(_mm512_abs_pd(nx), tiny, _CMP_LT_OQ) &
                 _mm512_cmp_pd_mask(_mm512_abs_pd(ny), tiny, _CMP_LT_OQ);
        __m512d nwr = wr, nwi = wi;
        if constexpr (Detail) {
            nwr = _mm512_add_pd(
                _mm512_mul_pd(two, _mm512_sub_pd(_mm512_mul_pd(zr, wr), _mm512_mul_pd(zi, wi))),
                wa);
            nwi = _mm512_mul_pd(two, _mm512_add_pd(_mm512_mul_pd(zr, wi), _mm512_mul_pd(zi, wr)));
            const __m512d size = _mm512_max_pd(_mm512_abs_pd(nwr), _mm512_abs_pd(nwi));
            leave |= _mm512_cmp_pd_mask(size, high, _CMP_GT_OQ) |
                     _mm512_cmp_pd_mask(size, low, _CMP_LT_OQ);
        }
        if (leave != 0)
            break;
        x = nx;
        y = ny;
        if constexpr (Detail) {
            wr = nwr;
            wi = nwi;
        }
        m = _mm512_add_epi64(m, one);
        k = _mm512_add_epi64(k, one);
        for (auto& p : zp)
            p += 2;
    }
    _mm512_store_pd(l.x, x);
    _mm512_store_pd(l.y, y);
    if constexpr (Detail) {
        _mm512_store_pd(l.wr, wr);
        _mm512_store_pd(l.wi, wi);
    }
    _mm512_store_si512(l.m, m);
    _mm512_store_si512(l.k, k);
    return leave;
}

#pragma GCC diagnostic pop

// W pixels at a time in the lanes of one register, each on its own place of
// its own orbit; a pixel that needs more than the plain step takes one pass
// of advance and comes back, or a new pixel takes its lane.
template <int W, bool Detail>
bool laneRow(PixelIterator& it, int py, int x0, int n, std::uint32_t* out, EscapeDetail* detail,
             const std::atomic<bool>* cancel, unsigned (*steps)(Lanes<W>&, std::uint32_t)) {
    PixelState slot[W];
    int column[W];
    Lanes<W> l;
    int next = 0, active = 0;
    auto detailOf = [&](int i) { return Detail ? detail + column[i] : nullptr; };
    auto take = [&](int i) {
        PixelState& p = slot[i];
        p.x = l.x[i], p.y = l.y[i];
        p.m = std::uint32_t(l.m[i]), p.k = std::uint32_t(l.k[i]);
        if constexpr (Detail)
            p.wr = l.wr[i], p.wi = l.wi[i];
    };

    // Puts pixels into lane i until one is plain (false when none is left
    // or the paint was cancelled).
    auto fill = [&](int i) {
        for (;;) {
            if (next >= n || (cancel && cancel->load(std::memory_order_relaxed)))
                return false;
            column[i] = next;
            slot[i] = startAt(it, x0 + next, py, Detail);
            ++next;
            std::uint32_t result;
            if (slot[i].plain || !advance<Detail>(it, slot[i], true, result, detailOf(i))) {
                l.cr[i] = slot[i].hasDc ? scaled(slot[i].dc.re, slot[i].dc.e) : 0;
                l.ci[i] = slot[i].hasDc ? scaled(slot[i].dc.im, slot[i].dc.e) : 0;
                return true;
            }
            out[column[i]] = result;
        }
    };
    auto load = [&](int i) {
        const PixelState& p = slot[i];
        l.x[i] = p.x, l.y[i] = p.y;
        l.m[i] = p.m, l.k[i] = p.k;
        l.z[i] = std::int64_t(reinterpret_cast<std::uintptr_t>(p.o->z.data()));
        l.stop[i] = std::min(p.o->last, p.nextTiny);
        l.radii[i] = std::int64_t(reinterpret_cast<std::uintptr_t>(p.o->firstRadius.data()));
        if constexpr (Detail)
            l.wr[i] = p.wr, l.wi[i] = p.wi, l.wa[i] = p.wAdd;
    };
    // The last pixels finish outside the lanes.
    auto finish = [&](int except) {
        for (int j = 0; j < active; ++j)
            if (j != except) {
                take(j);
                std::uint32_t result;
                advance<Detail>(it, slot[j], false, result, detailOf(j));
                out[column[j]] = result;
            }
        return !(cancel && cancel->load(std::memory_order_relaxed));
    };
    for (; active < W && fill(active); ++active)
        load(active);
    if (active < W)
        return finish(-1);
    for (;;) {
        for (unsigned b = steps(l, it.counted); b != 0; b &= b - 1) {
            const int i = std::countr_zero(b);
            take(i);
            std::uint32_t result;
            if (advance<Detail>(it, slot[i], true, result, detailOf(i))) {
                out[column[i]] = result;
                if (!fill(i))
                    return finish(i);
            }
            load(i);
        }
    }
}

} // namespace

PixelIterator PixelIterator::forScene(const DeepScene& scene) {
    const DeepView& view = scene.view();
    const Wide width = wideFromText(normalizedNumber(view.width, "width"));
    const Wide spacing = wide(width.m / scene.pictureWidth(), width.e);
    auto number = [](const std::string& text) {
        return mpfr_get_d(MpfrNumber(64, normalizedNumber(text, "")).get(), MPFR_RNDN);
    };
    const WideComplex& shift = scene.shift_;
    const bool julia = view.set == SetKind::Julia;
    const double cRe = julia ? number(view.juliaRe) : number(view.re) + scaled(shift.re, shift.e);
    const double cIm = julia ? number(view.juliaIm) : number(view.im) + scaled(shift.im, shift.e);
    return {scene.main_.get(),
            scene.rebase_.get(),
            lastCountedIndex(scene.view().limit),
            julia,
            width,
            scene.pictureWidth(),
            scene.pictureHeight(),
            {-shift.re, -shift.im, shift.e},
            spacing,
            cRe,
            cIm,
            __builtin_cpu_supports("avx512f") ? 8
            : __builtin_cpu_supports("avx2")  ? 4
                                              : 0};
}

std::uint32_t PixelIterator::pixel(int px, int py, EscapeDetail* detail) {
    PixelState p = startAt(*this, px, py, detail != nullptr);
    std::uint32_t result = 0;
    if (detail)
        advance<true>(*this, p, false, result, detail);
    else
        advance<false>(*this, p, false, result, nullptr);
    return result;
}

bool PixelIterator::row(int py, int x0, int n, std::uint32_t* out, EscapeDetail* detail,
                        const std::atomic<bool>* cancel) {
    if (lanes >= 8)
        return detail
                   ? laneRow<8, true>(*this, py, x0, n, out, detail, cancel, stepsAvx512<true>)
                   : laneRow<8, false>(*this, py, x0, n, out, detail, cancel, stepsAvx512<false>);
    if (lanes >= 4)
        return detail ? laneRow<4, true>(*this, py, x0, n, out, detail, cancel, stepsAvx2<true>)
                      : laneRow<4, false>(*this, py, x0, n, out, detail, cancel, stepsAvx2<false>);
    for (int i = 0; i < n; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        out[i] = pixel(x0 + i, py, detail ? detail + i : nullptr);
    }
    return true;
}

} // namespace vortexa::deep
