// The ceiling kernel for SSE2; compiled for it alone.

#include "PeakKernel.h"

bench::PeakResult bench::peakSse2(std::int64_t steps) {
    return peak<vortexa::kernels::Sse2>(steps);
}
