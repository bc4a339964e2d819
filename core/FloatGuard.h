#pragma once
// Floating-point faults are raised, not masked: code that computes in bulk
// clears the sticky flags first and checks them afterwards.

#include "RuntimeError.h"

#include <optional>

namespace core {

// Clears the overflow, division-by-zero and invalid flags of this thread.
void clearFloatFlags();
// The raised flags of this thread as FE_* bits (for merging across threads).
int raisedFloatFlags();

// The fault that FE_* bits report, if any. Of several, overflow comes first,
// then division by zero, then the invalid operation.
std::optional<FloatError::Kind> floatFault(int flags);
// Throws FloatError for floatFault(flags), if any.
void throwForFloatFlags(int flags);

} // namespace core
