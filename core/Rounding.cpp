#include "Rounding.h"

#include <cmath>
#include <cstdint>

namespace core {

std::int32_t roundHalfEven(long double x) {
    const long double f = std::floor(x);
    const long double diff = x - f;
    long double r = f;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(f, 2.0L) != 0))
        r = f + 1;
    // Coordinates from hand-made files can lie far outside any canvas; they
    // saturate instead of wrapping into nonsense.
    if (!(r >= INT32_MIN))
        return INT32_MIN;
    if (r > INT32_MAX)
        return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

std::int64_t roundHalfAway(long double x) {
    const long double a = std::floor(std::fabs(x) + 0.5L);
    return static_cast<std::int64_t>(x < 0 ? -a : a);
}

} // namespace core
