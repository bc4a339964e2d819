#pragma once
// Numbers with a wide exponent for the deep engine: a double mantissa and a
// separate integer exponent, so that 1e-1000 and 1e-5000 work alike where
// doubles end near 1e-308. Inline: the pixel loop uses them.

#include "MpfrNumber.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace vortexa::deep {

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

inline Wide wide(double m, long e) {
    if (m == 0 || !std::isfinite(m))
        return {0, 0};
    const int k = binaryExponent(m);
    return {scaled(m, -k), e + k};
}

inline WideComplex wideComplex(double re, double im, long e) {
    const double a = std::max(std::fabs(re), std::fabs(im));
    if (a == 0)
        return {0, 0, 0};
    const int k = binaryExponent(a);
    const double f = k > -1023 && k < 1023 ? powerOfTwo(-k) : 0;
    if (f != 0)
        return {re * f, im * f, e + k};
    return {std::ldexp(re, -k), std::ldexp(im, -k), e + k};
}

inline bool isZero(const WideComplex& a) {
    return a.re == 0 && a.im == 0;
}

inline WideComplex mul(const WideComplex& a, const WideComplex& b) {
    return wideComplex(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re, a.e + b.e);
}

inline WideComplex add(const WideComplex& a, const WideComplex& b) {
    if (isZero(a))
        return b;
    if (isZero(b))
        return a;
    const long e = std::max(a.e, b.e);
    return wideComplex(scaled(a.re, a.e - e) + scaled(b.re, b.e - e),
                       scaled(a.im, a.e - e) + scaled(b.im, b.e - e), e);
}

inline Wide magnitude(const WideComplex& a) {
    return wide(std::hypot(a.re, a.im), a.e);
}

inline Wide mul(const Wide& a, const Wide& b) {
    return wide(a.m * b.m, a.e + b.e);
}

// a - b, or 0 when negative.
inline Wide subClamped(const Wide& a, const Wide& b) {
    if (b.m == 0)
        return a;
    if (a.m == 0)
        return {0, 0};
    const long e = std::max(a.e, b.e);
    const double d = scaled(a.m, a.e - e) - scaled(b.m, b.e - e);
    return d > 0 ? wide(d, e) : Wide{0, 0};
}

inline Wide div(const Wide& a, const Wide& b) {
    return wide(a.m / b.m, a.e - b.e);
}

inline bool less(const Wide& a, const Wide& b) {
    if (a.m == 0 || b.m == 0)
        return a.m < b.m;
    return a.e != b.e ? a.e < b.e : a.m < b.m;
}

inline WideComplex fromMpfr(mpfr_srcptr re, mpfr_srcptr im) {
    long er = 0, ei = 0;
    const double mr = mpfr_get_d_2exp(&er, re, MPFR_RNDN);
    const double mi = mpfr_get_d_2exp(&ei, im, MPFR_RNDN);
    return add(wideComplex(mr, 0, er), wideComplex(0, mi, ei));
}

inline Wide wideFromText(const std::string& text) {
    const MpfrNumber v(64, text);
    long e = 0;
    const double m = mpfr_get_d_2exp(&e, v.get(), MPFR_RNDN);
    return wide(m, e);
}

} // namespace vortexa::deep
