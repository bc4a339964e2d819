#pragma once
// The ceiling kernel over the plane kernel's lanes (KernelLanes.h), for the
// per-instruction-set sources of Peak.h.

#include "KernelLanes.h"
#include "Peak.h"

namespace bench {
namespace {

template <class S> PeakResult peak(std::int64_t steps) {
    using V = typename S::V;
    constexpr int K = S::PlaneVectors;
    V a[K], b[K], cr[K], ci[K];
    vortexa::kernels::unrolled<K>([&](auto k) {
        // Points of the main cardioid: the orbits stay small.
        a[k] = b[k] = S::set1(0);
        cr[k] = S::set1(-0.1 - 0.01 * k);
        ci[k] = S::set1(0.1 + 0.01 * k);
    });
    for (std::int64_t s = 0; s < steps; ++s) {
        vortexa::kernels::unrolled<K>([&](auto k) {
            const V re = S::add(S::sub(S::mul(a[k], a[k]), S::mul(b[k], b[k])), cr[k]);
            const V im = S::add(S::mul(S::add(a[k], a[k]), b[k]), ci[k]);
            a[k] = re;
            b[k] = im;
        });
    }
    double sum = 0;
    for (int k = 0; k < K; ++k) {
        alignas(64) double lanes[S::W];
        S::storeu(lanes, S::add(a[k], b[k]));
        for (double v : lanes)
            sum += v;
    }
    return {sum, K * S::W};
}

} // namespace
} // namespace bench
