#pragma once
// Floating-point faults are raised, not masked: code that computes in bulk
// clears the sticky flags first and checks them afterwards.

namespace core {

// Clears the overflow, division-by-zero and invalid flags of this thread.
void clearFloatFlags();
// Throws FloatError for the first raised flag (invalid, then division by
// zero, then overflow) of this thread.
void checkFloatFlags();
// The raised flags of this thread as FE_* bits (for merging across threads).
int raisedFloatFlags();
// Throws FloatError for FE_* bits.
void throwForFloatFlags(int flags);

} // namespace core
