// The kernels for SSE2, which every x86-64 processor has.

#include <emmintrin.h>

#include "RenderKernelsImpl.h"

namespace vortexa::kernels {
namespace {

struct Sse2 {
    static constexpr int W = 2;
    static constexpr int PlaneVectors = 4;
    static constexpr int NewtonVectors = 2;
    using V = __m128d;
    using M = __m128d;

    static V set1(double x) { return _mm_set1_pd(x); }
    static V loadu(const double* p) { return _mm_loadu_pd(p); }
    static void storeu(double* p, V v) { _mm_storeu_pd(p, v); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V div(V a, V b) { return _mm_div_pd(a, b); }
    static void mstoreu(double* p, M m, V v) { storeu(p, blend(m, loadu(p), v)); }
    static M gt(V a, V b) { return _mm_cmpgt_pd(a, b); }
    static M ge(V a, V b) { return _mm_cmpge_pd(a, b); }
    static M lt(V a, V b) { return _mm_cmplt_pd(a, b); }
    static M ne(V a, V b) { return _mm_cmpneq_pd(a, b); }
    static M mor(M a, M b) { return _mm_or_pd(a, b); }
    static M mand(M a, M b) { return _mm_and_pd(a, b); }
    static M mandnot(M a, M b) { return _mm_andnot_pd(b, a); }
    static unsigned bits(M m) { return unsigned(_mm_movemask_pd(m)); }
    static M fromBits(unsigned m) {
        return _mm_castsi128_pd(_mm_set_epi64x((m & 2) ? -1 : 0, (m & 1) ? -1 : 0));
    }
    static M firstLanes(int count) { return fromBits((1u << count) - 1); }
    static V blend(M m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, b), _mm_andnot_pd(m, a)); }
    static V keep(M m, V a) { return _mm_and_pd(m, a); }
    static V maskAdd(M m, V src, V a, V b) { return blend(m, src, add(a, b)); }
    static int compress(M m, V v, double* out) { return compressLanes<Sse2>(m, v, out); }
    static V expand(M m, V v, const double* in) { return expandLanes<Sse2>(m, v, in); }
    static void storeColours(V colours, core::Colour* out) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_cvttpd_epi32(colours));
    }
};

} // namespace

const Table sse2Table = {&paintPlane<Sse2>, &paintNewton<Sse2>, &peak<Sse2>};

} // namespace vortexa::kernels
