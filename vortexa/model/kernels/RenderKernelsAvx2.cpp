// The kernels for AVX2.

#include <immintrin.h>

#include "RenderKernelsImpl.h"

namespace vortexa::kernels {
namespace {

struct Avx2 {
    static constexpr int W = 4;
    static constexpr int PlaneVectors = 4;
    static constexpr int NewtonVectors = 2;
    using V = __m256d;
    using M = __m256d;

    static V set1(double x) { return _mm256_set1_pd(x); }
    static V loadu(const double* p) { return _mm256_loadu_pd(p); }
    static void storeu(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V add(V a, V b) { return _mm256_add_pd(a, b); }
    static V sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V div(V a, V b) { return _mm256_div_pd(a, b); }
    static void mstoreu(double* p, M m, V v) { _mm256_maskstore_pd(p, _mm256_castpd_si256(m), v); }
    static M gt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OS); }
    static M ge(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OS); }
    static M lt(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OS); }
    static M ne(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
    static M mor(M a, M b) { return _mm256_or_pd(a, b); }
    static M mand(M a, M b) { return _mm256_and_pd(a, b); }
    static M mandnot(M a, M b) { return _mm256_andnot_pd(b, a); }
    static unsigned bits(M m) { return unsigned(_mm256_movemask_pd(m)); }
    static M fromBits(unsigned m) {
        const __m256i lane = _mm256_set_epi64x(8, 4, 2, 1);
        const __m256i set = _mm256_and_si256(_mm256_set1_epi64x(m), lane);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(set, lane));
    }
    static M firstLanes(int count) { return fromBits((1u << count) - 1); }
    static V blend(M m, V a, V b) { return _mm256_blendv_pd(a, b, m); }
    static V keep(M m, V a) { return _mm256_and_pd(m, a); }
    static V maskAdd(M m, V src, V a, V b) { return blend(m, src, add(a, b)); }
    static int compress(M m, V v, double* out) { return compressLanes<Avx2>(m, v, out); }
    static V expand(M m, V v, const double* in) { return expandLanes<Avx2>(m, v, in); }
    static void storeColours(V colours, core::Colour* out) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvttpd_epi32(colours));
    }
};

} // namespace

const Table avx2Table = {&paintPlane<Avx2>, &paintNewton<Avx2>, &peak<Avx2>};

} // namespace vortexa::kernels
