#include "FloatGuard.h"

#include <cfenv>

namespace core {

namespace {
constexpr int kWatched = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;
}

void clearFloatFlags() {
    std::feclearexcept(kWatched);
}

int raisedFloatFlags() {
    return std::fetestexcept(kWatched);
}

// With the faults unmasked, the run-time stops at the first faulting
// operation, and no single operation raises two of these three, so the
// fault reported is the one that came first. Sticky flags lose that order;
// an infinity, from an overflow or a division by zero, comes before the
// invalid operation it later feeds (inf - inf, inf / inf, inf * 0), never
// after: values that overflow and later turn into NaNs fail with an
// overflow.
std::optional<FloatError::Kind> floatFault(int flags) {
    if (flags & FE_OVERFLOW)
        return FloatError::Overflow;
    if (flags & FE_DIVBYZERO)
        return FloatError::ZeroDivide;
    if (flags & FE_INVALID)
        return FloatError::Invalid;
    return std::nullopt;
}

void throwForFloatFlags(int flags) {
    if (const auto fault = floatFault(flags))
        throw FloatError(*fault);
}

} // namespace core
