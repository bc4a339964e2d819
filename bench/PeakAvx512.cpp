// The ceiling kernel for AVX-512; compiled for it alone.

#include "PeakKernel.h"

bench::PeakResult bench::peakAvx512(std::int64_t steps) {
    return peak<vortexa::kernels::Avx512>(steps);
}
