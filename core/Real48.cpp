/*
 * Rounds extended values to the 6-byte form and packs or unpacks its bytes. storeReal48 does the
 * rounding and range checks; real48Bytes runs its input through it first, so the packing sees a
 * value that fits exactly. real48FromBytes reverses the packing.
 */
#include "Real48.h"

#include "RuntimeError.h"

#include <cmath>

namespace core {

namespace {
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
} // namespace

double storeReal48(long double x) {
    if (std::isnan(x))
        throw FloatError(FloatError::Invalid);
    if (std::isinf(x))
        throw FloatError(FloatError::Overflow);
    if (x == 0)
        return 0.0;
    int e = 0;
    const long double m = std::frexp(std::fabs(x), &e); // |x| = m * 2^e, m in [0.5, 1)
    // 40 significant bits; the magnitude goes up when the first dropped bit is 1.
    long double s = std::ldexp(m, 40);
    long double kept = std::floor(s);
    if (s - kept >= 0.5L)
        kept += 1;
    // Rounding up can carry kept to 2^40, the next power of two, so the range is checked on r and
    // not on the exponent e.
    const long double r = std::ldexp(kept, e - 40);
    // Representable magnitudes: 2^-128 <= |r| < 2^127.
    if (r >= std::ldexp(1.0L, 127))
        throw FloatError(FloatError::Overflow);
    if (r < std::ldexp(1.0L, -128))
        return 0.0;
    return static_cast<double>(x < 0 ? -r : r);
}

std::array<std::uint8_t, 6> real48Bytes(long double x) {
    std::array<std::uint8_t, 6> b{};
    const double v = storeReal48(x);
    if (v == 0)
        return b;
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e); // [0.5, 1): value = 1.f * 2^(e-1)
    // Drops the implicit leading 1: 1.5 has m = 0.75 and fraction 2^38, giving byte 0 = 129 and
    // byte 5 = 0x40.
    const auto fraction = static_cast<std::uint64_t>(std::ldexp(m * 2 - 1, kFractionBits));
    b[0] = static_cast<std::uint8_t>(e - 1 + kBias);
    for (int i = 0; i < 5; ++i)
        b[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
    if (v < 0)
        b[5] |= 0x80;
    return b;
}

double real48FromBytes(const std::array<std::uint8_t, 6>& b) {
    if (b[0] == 0)
        return 0.0;
    std::uint64_t fraction = 0;
    for (int i = 4; i >= 0; --i)
        fraction = (fraction << 8) | b[1 + i];
    // Clears the sign, which shares byte 5 with the top fraction bits.
    fraction &= (std::uint64_t(1) << kFractionBits) - 1;
    const double v = std::ldexp(1.0 + std::ldexp(double(fraction), -kFractionBits), b[0] - kBias);
    return (b[5] & 0x80) ? -v : v;
}

} // namespace core
