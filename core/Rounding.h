#pragma once
// Arithmetic helpers of the programs' conventions.

#include <cstdint>

namespace core {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the 32-bit signed range (and NaN) saturate.
std::int32_t roundHalfEven(long double x);

// Nearest whole number, halves away from zero.
std::int64_t roundHalfAway(long double x);

// "div": integer division truncating toward zero (what C++ '/' does; named
// so that the intent is visible where the programs' formulas use it).
constexpr std::int32_t div(std::int32_t a, std::int32_t b) {
    return a / b;
}

} // namespace core
