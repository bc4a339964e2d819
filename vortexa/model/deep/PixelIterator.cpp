#include "PixelIterator.h"

#include "BilinearTables.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vortexa::deep {

namespace {

// dz lives in plain doubles from 2^PlainExponent up (its square then stays a
// normal double), scaled below ScaledBelow; the gap avoids switching to and
// fro.
constexpr int PlainExponent = -500;
constexpr double ScaledBelow = 0x1p-510;
// Mantissas of a scaled dz are brought back to 1 when they leave this range.
constexpr double RescaleHigh = 0x1p32, RescaleLow = 0x1p-32;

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

// One pixel's state: its place m on orbit o, its count k and its dz, plain
// (x, y) or scaled (x, y) 2^e. The loops below copy the hottest fields into
// locals.
struct PixelState {
    const DeepOrbit* o;
    const DeepOrbit* rebase;
    WideComplex dc;
    bool hasDc;
    std::uint32_t m = 0, k = 0;
    std::size_t tinyPos = 0;
    std::uint32_t nextTiny = UINT32_MAX;
    bool plain = true;
    double x = 0, y = 0;
    long e = 0;
    double s = 1, t = 0; // 2^e and 2^(dc.e - e) when scaled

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
    void tinyStep() {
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
    std::uint32_t applyStep(int i) {
        const auto& en = o->levels[std::size_t(i)][(m - 1) >> (MinLevel + i)];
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

} // namespace

std::uint32_t PixelIterator::iterate(WideComplex dz0, WideComplex dc, bool hasDc) {
    PixelState p(start, rebase, dc, hasDc);
    const double dcr = hasDc ? scaled(dc.re, dc.e) : 0;
    const double dci = hasDc ? scaled(dc.im, dc.e) : 0;
    p.setDz(hasDc ? WideComplex{} : dz0);
    for (;;) {
        const DeepOrbit* o = p.o;
        const double* z = o->z.data();
        if (p.plain) {
            // The hot loop keeps dz, m and k in locals: the state's methods
            // take them by reference, which would keep them in memory.
            double lx = p.x, ly = p.y;
            std::uint32_t lm = p.m, lk = p.k;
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
                    iterations += lk;
                    return lk;
                }
                if (lk >= counted) {
                    iterations += lk;
                    return DeepBlack;
                }
                const double dn = lx * lx + ly * ly;
                if (zn < dn || lm == stop) {
                    p.x = lx, p.y = ly, p.m = lm, p.k = lk;
                    if (zn < dn || lm == o->last)
                        p.doRebase();
                    else
                        p.tinyStep();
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
                            skipped += p.applyStep(i);
                            if (!p.plain)
                                break;
                            lx = p.x, ly = p.y, lm = p.m, lk = p.k;
                            continue;
                        }
                    }
                }
                perturbedStep(zr0, zi0, lx, ly, 1, dcr, dci);
                ++lm;
                ++lk;
                if (std::fabs(lx) < ScaledBelow && std::fabs(ly) < ScaledBelow) {
                    p.m = lm, p.k = lk;
                    p.setDz(wideComplex(lx, ly, 0));
                    if (!p.plain)
                        break;
                    lx = p.x, ly = p.y;
                }
            }
        } else {
            for (;;) {
                const double zr0 = z[2 * p.m], zi0 = z[2 * p.m + 1];
                // |dz| < 2^-500 is far below any escape or rebase decision
                // next to |Z| >= 2^-450.
                const double zn = zr0 * zr0 + zi0 * zi0;
                if (zn > 4 - NearRadius &&
                    (zn > 4 + NearRadius ? true : o->escapedNear(p.m, p.x, p.y, p.e))) {
                    iterations += p.k;
                    return p.k;
                }
                if (p.k >= counted) {
                    iterations += p.k;
                    return DeepBlack;
                }
                if (p.m == o->last || p.m == p.nextTiny) {
                    if (p.m == o->last)
                        p.doRebase();
                    else
                        p.tinyStep();
                    break;
                }
                if ((p.m & MinMask) == 1) {
                    const double n = p.x * p.x + p.y * p.y;
                    const int i =
                        p.findStep(n == 0 ? LONG_MIN : binaryExponent(n) + 2 * p.e, counted);
                    if (i >= 0) {
                        skipped += p.applyStep(i);
                        if (p.plain)
                            break;
                        continue;
                    }
                }
                perturbedStep(zr0, zi0, p.x, p.y, p.s, p.t * dc.re, p.t * dc.im);
                ++p.m;
                ++p.k;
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

} // namespace vortexa::deep
