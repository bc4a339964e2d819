#include "FloatGuard.h"

#include "RuntimeError.h"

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

void throwForFloatFlags(int flags) {
    if (flags & FE_INVALID)
        throw FloatError(FloatError::Invalid);
    if (flags & FE_DIVBYZERO)
        throw FloatError(FloatError::ZeroDivide);
    if (flags & FE_OVERFLOW)
        throw FloatError(FloatError::Overflow);
}

void checkFloatFlags() {
    throwForFloatFlags(raisedFloatFlags());
}

} // namespace core
