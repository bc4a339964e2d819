// Which fault a set of raised floating-point flags reports.

#include "FloatGuard.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <optional>

using core::FloatError;

namespace {

// Overflow outranks division by zero, and both outrank an invalid operation, since the infinity
// they leave behind can raise the invalid flag later.
TEST(FloatGuard, SeveralFlagsReportTheFaultThatComesFirst) {
    const struct {
        const char* tag;
        int flags;
        std::optional<FloatError::Kind> fault;
    } rows[] = {
        {"none", 0, std::nullopt},
        {"inexact and underflow are not watched", FE_INEXACT | FE_UNDERFLOW, std::nullopt},
        {"overflow alone", FE_OVERFLOW, FloatError::Overflow},
        {"division by zero alone", FE_DIVBYZERO, FloatError::ZeroDivide},
        {"invalid alone", FE_INVALID, FloatError::Invalid},
        {"an overflow's infinity fed an invalid operation", FE_OVERFLOW | FE_INVALID,
         FloatError::Overflow},
        {"a division's infinity fed an invalid operation", FE_DIVBYZERO | FE_INVALID,
         FloatError::ZeroDivide},
        {"overflow and division by zero", FE_OVERFLOW | FE_DIVBYZERO, FloatError::Overflow},
        {"all three", FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID, FloatError::Overflow},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(core::floatFault(r.flags), r.fault) << r.tag;
        // The throwing function must agree with floatFault: getting past the call is right only
        // for rows without a fault, and a caught error must carry the row's kind.
        try {
            core::throwForFloatFlags(r.flags);
            EXPECT_FALSE(r.fault) << r.tag << ": no error";
        } catch (const FloatError& e) {
            EXPECT_EQ(e.kind(), r.fault) << r.tag;
        }
    }
}

TEST(FloatGuard, SeesTheFlagsOfThisThreadsArithmetic) {
    // volatile makes the arithmetic happen at run time; folded by the compiler, it would raise no
    // flags.
    volatile double big = 1e308, three = 3;
    core::clearFloatFlags();
    EXPECT_EQ(core::raisedFloatFlags(), 0);
    const double inf = big * three;
    // 1e308 * 3 exceeds the double range and gives infinity, and infinity minus itself is invalid.
    // Both flags are now up, and the overflow is reported.
    volatile double nan = inf - inf;
    (void)nan;
    EXPECT_EQ(core::floatFault(core::raisedFloatFlags()), FloatError::Overflow);
    core::clearFloatFlags();
    EXPECT_EQ(core::raisedFloatFlags(), 0);
}

} // namespace
