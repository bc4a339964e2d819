// The ceiling kernel for AVX2; compiled for it alone.

#include "PeakKernel.h"

bench::PeakResult bench::peakAvx2(std::int64_t steps) {
    return peak<vortexa::kernels::Avx2>(steps);
}
