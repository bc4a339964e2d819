#pragma once
// The 6-byte real: 40 significant bits, exponent bias 129, no negative zero,
// no infinities. Arithmetic happens in extended precision (long double, the
// x87 64-bit significand); only a stored value is shortened, and later
// computations read the shortened value. Every 6-byte value is exactly a
// double, so the stored value is kept in a double.

#include <array>
#include <cstdint>

namespace core {

// Shortens x to the 6-byte form: bits below the 40th are dropped and the
// magnitude rounded up when the highest dropped bit is 1 (halves away from
// zero). A result below 2^-128 in magnitude becomes 0; one of 2^127 or more
// raises FloatError(Overflow) ("Floating point overflow"). NaN raises
// FloatError(Invalid).
double storeReal48(long double x);

// The 6 bytes of the stored form (byte 0 exponent, bytes 1..5 fraction LSB
// first, sign in bit 7 of byte 5), and back.
std::array<std::uint8_t, 6> real48Bytes(long double x);
double real48FromBytes(const std::array<std::uint8_t, 6>& bytes);

// A field of the 6-byte type: every assignment shortens the value, every read
// gives the stored value. Beware integer division on the right-hand side:
// write `Real48 k = (long double)w / d`.
class Real48 {
public:
    Real48() = default;
    Real48(long double x) : v_(storeReal48(x)) {}
    operator long double() const { return v_; }
    double value() const { return v_; }

private:
    double v_ = 0.0;
};

} // namespace core
