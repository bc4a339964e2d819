#pragma once
// The lanes the kernels are written over: a vector type S per instruction
// set, and the helpers every kernel shares. A source file compiled for an
// instruction set sees the wrappers that set runs (Sse2 always, Avx2 with
// -mavx2, Avx512 with -mavx512f). Everything here has internal linkage, so
// code compiled for one instruction set never stands in for another's.
//
// S provides: W (lanes), PlaneVectors and NewtonVectors (vectors kept in
// flight to hide latency), V (doubles) and M (lane mask) with set1, loadu,
// storeu, mstoreu (masked), add, sub, mul, div, gt, ge, lt (signalling, as
// C's relational operators), ne (quiet), mor, mand, mandnot (a and not b),
// bits, fromBits, firstLanes, blend (m ? b : a), keep (m ? a : 0), maskAdd
// (m ? a + b : src), compress
// (the lanes of m stored one after another, up to W doubles written), expand
// (the lanes of m take the next doubles, up to W read) and storeColours (W
// colours, given as doubles, to consecutive pixels).
//
// Pixels travel through the kernels with the offset of their place in the
// sink, held in a double lane like everything else (offsets stay far below
// 2^53).

#include "RenderKernels.h"

#include <immintrin.h>

#include <bit>
#include <cstddef>
#include <utility>

namespace vortexa::kernels {
namespace {

// The place of pixel (x, y) in the sink.
inline std::ptrdiff_t sinkOffset(const PixelSink& sink, int x, int y) {
    return std::ptrdiff_t(y - sink.outRowBegin) * sink.stride + x;
}

// Calls f with std::integral_constant 0 .. K-1: loops over the vectors in
// flight must be unrolled for their state to stay in registers.
template <int K, class F> [[gnu::always_inline]] inline void unrolled(F&& f) {
    [&]<int... k>(std::integer_sequence<int, k...>) {
        (f(std::integral_constant<int, k>{}), ...);
    }
    (std::make_integer_sequence<int, K>{});
}

// compress and expand one lane at a time, for instruction sets that have
// neither.
template <class S> int compressLanes(typename S::M m, typename S::V v, double* out) {
    alignas(64) double lanes[S::W];
    S::storeu(lanes, v);
    int count = 0;
    for (unsigned b = S::bits(m); b != 0; b &= b - 1)
        out[count++] = lanes[std::countr_zero(b)];
    return count;
}

template <class S> typename S::V expandLanes(typename S::M m, typename S::V v, const double* in) {
    alignas(64) double lanes[S::W];
    S::storeu(lanes, v);
    for (unsigned b = S::bits(m); b != 0; b &= b - 1)
        lanes[std::countr_zero(b)] = *in++;
    return S::loadu(lanes);
}

// The lowest `count` lanes of mask m.
inline unsigned lowestBits(unsigned m, int count) {
    unsigned r = 0;
    for (int i = 0; i < count && m != 0; ++i) {
        const unsigned bit = m & (0u - m);
        r |= bit;
        m &= ~bit;
    }
    return r;
}

// SSE2, which every x86-64 processor has: compress and expand lane by lane.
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

#ifdef __AVX2__
// AVX2: compress and expand lane by lane.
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
#endif

#ifdef __AVX512F__
// AVX-512, foundation instructions only. Masks live in mask registers;
// lanes are packed and unpacked in registers, which is fast on every
// processor that has these instructions.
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
#endif

} // namespace
} // namespace vortexa::kernels
