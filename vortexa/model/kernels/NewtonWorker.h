/*
 * Each lane takes z to (2z^3 + 1) / (3z^2), Newton's step for z^3 = 1, until z is near a root or
 * its count passes the limit. The worker's run steps all vectors together; after a round in which
 * some lane is done, it calls retire to paint those pixels and then refill to load the next ones.
 * That order matters, since refill overwrites the counts and offsets that retire reads. Refill
 * adds to the shared count of active lanes, retire subtracts from it, and run ends when it is 0.
 */
#pragma once
// The Newton kernel over a lane type S (KernelLanes.h): paintNewton<S> paints
// a NewtonBlock pixel for pixel as newtonColour would, testing the squared
// distance to each root against NewtonConstants::rootDistanceSquared.
// Included by each instruction set's source file; internal linkage like the
// lanes.

#include "KernelLanes.h"
#include "RenderKernelsTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vortexa::kernels {
namespace {

// At this size adding 1 is lost in rounding, so an empty lane's count stays put through each step.
constexpr double EmptyLaneCount = -1e300; // never reaches any limit

// Newton pixels: a pool of lanes, each holding one pixel from its start value
// until it reaches a root or the limit, then refilled with the next pixel.
// A lane at exactly 0 is stepped on a harmless stand-in and keeps its 0, as
// the one-by-one algorithm leaves 0 alone.
template <class S> class NewtonWorker {
    using V = typename S::V;
    using M = typename S::M;
    static constexpr int W = S::W;
    static constexpr int K = S::NewtonVectors;

public:
    NewtonWorker(const NewtonBlock& b, const NewtonConstants& c)
        : block(b), constants(c), x(b.columnBegin), y(b.rowBegin) {}

    void run() {
        // refill reads a column before it tests for the end of the row, so an empty column range
        // has to stop here. With no rows, refill loads nothing and the loop below does not start.
        if (block.columnBegin >= block.columnEnd)
            return;
        const V one = S::set1(1), two = S::set1(2), three = S::set1(3), six = S::set1(6);
        const V half = S::set1(0.5), zero = S::set1(0);
        const V rootIm = S::set1(constants.rootIm);
        const V tolerance = S::set1(constants.rootDistanceSquared);
        const V limit = S::set1(block.maxIterations);
        V a[K], b[K], n[K], off[K];
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) {
            a[k] = b[k] = off[k] = zero;
            n[k] = S::set1(EmptyLaneCount);
            refill(S::firstLanes(W), a[k], b[k], n[k], off[k]);
        }
        while (active > 0) {
            M first[K], second[K], done[K];
            unsigned any = 0;
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k) {
                const M moving = S::mor(S::ne(a[k], zero), S::ne(b[k], zero));
                const V p = S::blend(moving, one, a[k]);
                const V q = S::keep(moving, b[k]);
                const V pp = S::mul(p, p);
                const V qq = S::mul(q, q);
                // pr + i pi is 2z^3 + 1 and dr + i di is 3z^2, divided by way of the conjugate.
                // Regrouping the products can change the rounding and so a pixel's count.
                const V pr = S::add(
                    S::mul(S::sub(S::mul(pp, p), S::mul(S::mul(S::mul(three, p), q), q)), two),
                    one);
                const V pi =
                    S::mul(S::sub(S::mul(S::mul(S::mul(three, q), p), p), S::mul(qq, q)), two);
                const V dr = S::mul(S::sub(pp, qq), three);
                const V di = S::mul(S::mul(six, p), q);
                const V den = S::add(S::mul(dr, dr), S::mul(di, di));
                const V re = S::div(S::add(S::mul(pr, dr), S::mul(di, pi)), den);
                const V im = S::div(S::sub(S::mul(pi, dr), S::mul(pr, di)), den);
                a[k] = S::blend(moving, a[k], re);
                b[k] = S::blend(moving, b[k], im);

                const V d1 = S::sub(a[k], one);
                const V d23 = S::add(a[k], half);
                const V e2 = S::sub(b[k], rootIm);
                const V e3 = S::add(b[k], rootIm);
                const V bb = S::mul(b[k], b[k]);
                const V dd23 = S::mul(d23, d23);
                first[k] = S::lt(S::add(S::mul(d1, d1), bb), tolerance);
                second[k] = S::lt(S::add(dd23, S::mul(e2, e2)), tolerance);
                const M third = S::lt(S::add(dd23, S::mul(e3, e3)), tolerance);
                const M root = S::mor(first[k], S::mor(second[k], third));
                // The count starts at 1 and grows only on a miss. With a limit of 50, the 50th
                // miss makes it 51, which ends the pixel as black.
                n[k] = S::blend(root, S::add(n[k], one), n[k]);
                done[k] = S::mor(root, S::gt(n[k], limit));
                any |= S::bits(done[k]);
            }
            if (any == 0)
                continue;
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k) {
                if (S::bits(done[k]) == 0)
                    continue;
                retire(done[k], first[k], second[k], n[k], off[k]);
                refill(done[k], a[k], b[k], n[k], off[k]);
            }
        }
    }

private:
    void retire(M m, M first, M second, V n, V off) {
        alignas(64) double counts[W], offsets[W];
        S::storeu(counts, n);
        S::storeu(offsets, off);
        const unsigned r1 = S::bits(first), r2 = S::bits(second);
        const int limit = block.maxIterations;
        for (unsigned bits = S::bits(m); bits != 0; bits &= bits - 1) {
            const int j = std::countr_zero(bits);
            const unsigned lane = 1u << j;
            core::Colour colour = core::clBlack;
            const int count = int(counts[j]);
            if (count <= limit) { // reached a root
                const int shift = (r1 & lane) ? 0 : (r2 & lane) ? 8 : 16;
                // With a limit of 50, a count of 10 gives 256 - 51 = 205. The cap is for quotients
                // of 0, such as 1 * 256 / 1000, where 256 would spill into the next byte.
                const auto v = std::min<std::int64_t>(256 - std::int64_t(count) * 256 / limit, 255);
                colour = core::Colour(v) << shift;
            }
            block.sink.out[std::ptrdiff_t(offsets[j])] = colour;
        }
        active -= std::popcount(S::bits(m));
    }

    void refill(M m, V& a, V& b, V& n, V& off) {
        const int need = std::popcount(S::bits(m));
        alignas(64) double re[W], im[W], offsets[W];
        int count = 0;
        while (count < need && y < block.rowEnd) {
            re[count] = block.columnRe[x];
            im[count] = block.rowIm[y];
            offsets[count] = double(sinkOffset(block.sink, x, y));
            ++count;
            if (++x == block.columnEnd) {
                x = block.columnBegin;
                ++y;
            }
        }
        // S::expand may read W doubles, so the tail past count needs defined values.
        for (int j = count; j < W; ++j)
            re[j] = im[j] = offsets[j] = 0;
        // If m is 1010 in binary and one pixel is left, fill is 0010 and empty is 1000. The
        // emptied lane rests at 0, at squared distance 1 from the root 1, so a tolerance above 1
        // would wrongly finish it.
        const M fill = S::fromBits(lowestBits(S::bits(m), count));
        const M empty = S::mandnot(m, fill);
        a = S::blend(empty, S::expand(fill, a, re), S::set1(0));
        b = S::blend(empty, S::expand(fill, b, im), S::set1(0));
        off = S::expand(fill, off, offsets);
        n = S::blend(fill, S::blend(empty, n, S::set1(EmptyLaneCount)), S::set1(1));
        active += count;
    }

    // Held by reference: the block and the constants must outlive the worker.
    const NewtonBlock& block;
    const NewtonConstants& constants;
    int x, y; // the next pixel
    int active = 0;
};

template <class S> void paintNewton(const NewtonBlock& block, const NewtonConstants& constants) {
    NewtonWorker<S>(block, constants).run();
}

} // namespace
} // namespace vortexa::kernels
