#pragma once
// The ceiling the plane kernel is measured against: the bare step
// z := z^2 + c on as many independent lanes as the plane kernel keeps in
// flight, with no escape test. Runs `steps` steps on every lane and returns a
// value that depends on all of them (so the work cannot be dropped). One copy
// per instruction set, each compiled for it alone.

#include <cstdint>

namespace bench {

struct PeakResult {
    double checksum = 0;
    int lanes = 0;
};

PeakResult peakSse2(std::int64_t steps);
PeakResult peakAvx2(std::int64_t steps);
PeakResult peakAvx512(std::int64_t steps);

} // namespace bench
