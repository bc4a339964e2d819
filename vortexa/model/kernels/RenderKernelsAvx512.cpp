// The kernels for AVX-512 (foundation instructions only). Masks live in mask
// registers; lanes are packed and unpacked in registers, which is fast on
// every processor that has these instructions.

#include <immintrin.h>

#include "RenderKernelsImpl.h"

namespace vortexa::kernels {
namespace {

struct Avx512 {
    static constexpr int W = 8;
    static constexpr int PlaneVectors = 8;
    static constexpr int NewtonVectors = 4;
    using V = __m512d;
    using M = __mmask8;

    static V set1(double x) { return _mm512_set1_pd(x); }
    static V loadu(const double* p) { return _mm512_loadu_pd(p); }
    static void storeu(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V add(V a, V b) { return _mm512_add_pd(a, b); }
    static V sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V div(V a, V b) { return _mm512_div_pd(a, b); }
    static void mstoreu(double* p, M m, V v) { _mm512_mask_storeu_pd(p, m, v); }
    static M gt(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OS); }
    static M ge(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OS); }
    static M lt(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OS); }
    static M ne(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_NEQ_UQ); }
    static M mor(M a, M b) { return M(a | b); }
    static M mand(M a, M b) { return M(a & b); }
    static M mandnot(M a, M b) { return M(a & ~b); }
    static unsigned bits(M m) { return m; }
    static M fromBits(unsigned m) { return M(m); }
    static M firstLanes(int count) { return M((1u << count) - 1); }
    static V blend(M m, V a, V b) { return _mm512_mask_blend_pd(m, a, b); }
    static V keep(M m, V a) { return _mm512_maskz_mov_pd(m, a); }
    static V maskAdd(M m, V src, V a, V b) { return _mm512_mask_add_pd(src, m, a, b); }
    static int compress(M m, V v, double* out) {
        _mm512_storeu_pd(out, _mm512_maskz_compress_pd(m, v));
        return std::popcount(unsigned(m));
    }
    static V expand(M m, V v, const double* in) {
        return _mm512_mask_expand_pd(v, m, _mm512_loadu_pd(in));
    }
    static void storeColours(V colours, core::Colour* out) {
        const __m256i values = _mm512_maskz_cvttpd_epi32(0xFF, colours);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), values);
    }
};

} // namespace

const Table avx512Table = {&paintPlane<Avx512>, &paintNewton<Avx512>, &peak<Avx512>};

} // namespace vortexa::kernels
