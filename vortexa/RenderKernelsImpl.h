#pragma once
// The kernels written once over a vector type S; each instruction set's source
// file defines S and includes this header. Everything here has internal
// linkage, so code compiled for one instruction set never stands in for
// another's.
//
// S provides: W (lanes), PlaneVectors and NewtonVectors (vectors kept in
// flight to hide latency), V (doubles) and M (lane mask) with set1, loadu,
// storeu, add, sub, mul, div, gt, ge, lt (signalling, as C's relational
// operators), ne (quiet), mor, mand, mandnot (a and not b), bits, firstLanes,
// blend (m ? b : a), keep (m ? a : 0), compress (the lanes of m stored one
// after another, up to W doubles written) and expand (the lanes of m take the
// next doubles, up to W read).
//
// Pixels travel through the kernels with the offset of their place in the
// sink, held in a double lane like everything else (offsets stay far below
// 2^53).

#include "vortexa/RenderKernelsTable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vortexa::kernels {
namespace {

constexpr double EscapeRadiusSquared = 4.0;
constexpr int BlockSteps = 8;
constexpr double EmptyLaneCount = -1e300; // never reaches any limit

inline core::Colour escapeColour(int n, int factor, core::Colour base) {
    return core::Colour(std::int32_t(base) - factor * n) & 0xFFFFFF;
}

inline std::ptrdiff_t sinkOffset(const PixelSink& sink, int x, int y) {
    return std::ptrdiff_t(y - sink.outRowBegin) * sink.stride + x;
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

// Mandelbrot and Julia pixels. The first eight steps of every pixel are taken
// in chunks of W neighbouring rows, testing before each step. Pixels still
// inside after them wait in a queue; a pool of lanes then takes them through
// blocks of eight untested steps, and a lane whose pixel is done is refilled
// at once, so long and short pixels never hold each other up. A pixel that
// escaped inside its last block is handed to a second queue, which locates
// the escape from the kept first step of the block, W pixels at a time.
//
// With Exact, lanes that no longer belong to a pixel are zeroed before every
// step, so that no operation runs that the one-by-one algorithm would not.
template <class S, bool Julia, bool Exact> class PlaneWorker {
    using V = typename S::V;
    using M = typename S::M;
    static constexpr int W = S::W;
    static constexpr int K = S::PlaneVectors;
    static constexpr int Lanes = K * W;
    static constexpr int Chunks = K; // chunks per pass of the first steps
    static constexpr int QueueCapacity = W + Chunks * W + W;
    static constexpr int RedoCapacity = 2 * W + W;

public:
    explicit PlaneWorker(const PlaneBlock& b)
        : block(b), factor(255 / b.maxIterations), cx(b.columnBegin), cy(b.rowBegin) {
        std::memset(static_cast<void*>(&q), 0, sizeof q);
        std::memset(static_cast<void*>(&redo), 0, sizeof redo);
        std::memset(keptRe, 0, sizeof keptRe);
        std::memset(keptIm, 0, sizeof keptIm);
    }

    void run() {
        if (block.rowBegin >= block.rowEnd)
            return;
        const V four = S::set1(EscapeRadiusSquared);
        const V limit = S::set1(block.maxIterations);
        const V eight = S::set1(BlockSteps);
        V a[K], b[K], sa[K], sb[K], cr[K], ci[K], n[K], off[K];
        for (int k = 0; k < K; ++k) {
            a[k] = b[k] = cr[k] = ci[k] = off[k] = S::set1(0);
            n[k] = S::set1(EmptyLaneCount);
            refill(S::firstLanes(W), a[k], b[k], cr[k], ci[k], n[k], off[k]);
            sa[k] = S::mul(a[k], a[k]);
            sb[k] = S::mul(b[k], b[k]);
        }
        while (active > 0) {
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k) {
                step(a[k], b[k], sa[k], sb[k], cr[k], ci[k]);
                S::storeu(keptRe + k * W, a[k]);
                S::storeu(keptIm + k * W, b[k]);
            }
#pragma GCC unroll 8
            for (int s = 1; s < BlockSteps; ++s) {
#pragma GCC unroll 8
                for (int k = 0; k < K; ++k)
                    step(a[k], b[k], sa[k], sb[k], cr[k], ci[k]);
            }
            M done[K];
            unsigned any = 0;
#pragma GCC unroll 8
            for (int k = 0; k < K; ++k) {
                n[k] = S::add(n[k], eight);
                done[k] = S::mor(S::gt(S::add(sa[k], sb[k]), four), S::ge(n[k], limit));
                any |= S::bits(done[k]);
            }
            if (any == 0)
                continue;
            for (int k = 0; k < K; ++k) {
                if (S::bits(done[k]) == 0)
                    continue;
                retire(k, done[k], n[k], cr[k], ci[k], off[k], limit);
                refill(done[k], a[k], b[k], cr[k], ci[k], n[k], off[k]);
                sa[k] = S::mul(a[k], a[k]);
                sb[k] = S::mul(b[k], b[k]);
            }
        }
        while (redoCount > 0) {
            const int count = std::min(redoCount, W);
            redoCount -= count;
            locate(redoCount, count);
        }
    }

private:
    // z := z^2 + c with the squares of z already in sa, sb; leaves the squares
    // of the new z there. (a + a is 2a exactly.)
    static inline void step(V& a, V& b, V& sa, V& sb, V cr, V ci) {
        const V re = S::add(S::sub(sa, sb), cr);
        const V im = S::add(S::mul(S::add(a, a), b), ci);
        a = re;
        b = im;
        sa = S::mul(a, a);
        sb = S::mul(b, b);
    }

    void paint(double offset, core::Colour colour) {
        block.sink.out[std::ptrdiff_t(offset)] = colour;
    }

    // The first eight steps of the next chunks of pixels: escaping pixels are
    // painted, the others join the queue (or are black when the limit is 8 or
    // less).
    void firstSteps() {
        if (q.head > 0) {
            const int count = q.tail - q.head;
            for (double* column : {q.re, q.im, q.cRe, q.cIm, q.off})
                std::memmove(column, column + q.head, sizeof(double) * count);
            q.head = 0;
            q.tail = count;
        }
        const V four = S::set1(EscapeRadiusSquared);
        V a[Chunks], b[Chunks], cr[Chunks], ci[Chunks], n[Chunks];
        M live[Chunks], escaped[Chunks];
        alignas(64) double offsets[Chunks][W] = {};
        for (int g = 0; g < Chunks; ++g) {
            alignas(64) double im[W] = {};
            int count = 0;
            double re = 0;
            if (cx < block.columnEnd) {
                count = std::min(W, block.rowEnd - cy);
                re = block.columnRe[cx];
                for (int j = 0; j < count; ++j) {
                    im[j] = block.rowIm[cy + j];
                    offsets[g][j] = double(sinkOffset(block.sink, cx, cy + j));
                }
                cy += count;
                if (cy == block.rowEnd) {
                    cy = block.rowBegin;
                    ++cx;
                }
            }
            live[g] = S::firstLanes(count);
            escaped[g] = S::firstLanes(0);
            n[g] = S::set1(0);
            const V vre = S::keep(live[g], S::set1(re));
            const V vim = S::loadu(im);
            if constexpr (Julia) {
                a[g] = vre;
                b[g] = vim;
                cr[g] = S::keep(live[g], S::set1(block.juliaRe));
                ci[g] = S::keep(live[g], S::set1(block.juliaIm));
            } else {
                a[g] = b[g] = S::set1(0);
                cr[g] = vre;
                ci[g] = vim;
            }
        }
        for (int s = 0;; ++s) {
            unsigned any = 0;
            V sa[Chunks], sb[Chunks];
#pragma GCC unroll 8
            for (int g = 0; g < Chunks; ++g) {
                sa[g] = S::mul(a[g], a[g]);
                sb[g] = S::mul(b[g], b[g]);
                const M out = S::mand(S::gt(S::add(sa[g], sb[g]), four), live[g]);
                n[g] = S::blend(out, n[g], S::set1(s));
                escaped[g] = S::mor(escaped[g], out);
                live[g] = S::mandnot(live[g], out);
                any |= S::bits(live[g]);
            }
            if (s == BlockSteps || any == 0)
                break;
#pragma GCC unroll 8
            for (int g = 0; g < Chunks; ++g) {
                if constexpr (Exact) {
                    a[g] = S::keep(live[g], a[g]);
                    b[g] = S::keep(live[g], b[g]);
                    sa[g] = S::keep(live[g], sa[g]);
                    sb[g] = S::keep(live[g], sb[g]);
                    cr[g] = S::keep(live[g], cr[g]);
                    ci[g] = S::keep(live[g], ci[g]);
                }
                step(a[g], b[g], sa[g], sb[g], cr[g], ci[g]);
            }
        }
        for (int g = 0; g < Chunks; ++g) {
            alignas(64) double counts[W];
            S::storeu(counts, n[g]);
            for (unsigned m = S::bits(escaped[g]); m != 0; m &= m - 1) {
                const int j = std::countr_zero(m);
                paint(offsets[g][j], escapeColour(int(counts[j]), factor, block.base));
            }
            const unsigned inside = S::bits(live[g]);
            if (inside == 0)
                continue;
            if (block.maxIterations <= BlockSteps) {
                for (unsigned m = inside; m != 0; m &= m - 1)
                    paint(offsets[g][std::countr_zero(m)], core::clBlack);
                continue;
            }
            const int t = q.tail;
            S::compress(live[g], a[g], q.re + t);
            S::compress(live[g], b[g], q.im + t);
            S::compress(live[g], cr[g], q.cRe + t);
            S::compress(live[g], ci[g], q.cIm + t);
            q.tail += S::compress(live[g], S::loadu(offsets[g]), q.off + t);
        }
    }

    // Lanes of m are done: black when the limit was reached, else queued for
    // locating the escape inside the last block.
    void retire(int k, M m, V n, V cr, V ci, V off, V limit) {
        active -= std::popcount(S::bits(m));
        const M black = S::mand(m, S::ge(n, limit));
        if (S::bits(black) != 0) {
            alignas(64) double offsets[W];
            const int count = S::compress(black, off, offsets);
            for (int j = 0; j < count; ++j)
                paint(offsets[j], core::clBlack);
        }
        const M late = S::mandnot(m, black);
        if (S::bits(late) == 0)
            return;
        const int t = redoCount;
        S::compress(late, S::loadu(keptRe + k * W), redo.re + t);
        S::compress(late, S::loadu(keptIm + k * W), redo.im + t);
        S::compress(late, cr, redo.cRe + t);
        S::compress(late, ci, redo.cIm + t);
        S::compress(late, n, redo.n + t);
        redoCount += S::compress(late, off, redo.off + t);
        if (redoCount >= W) {
            redoCount -= W;
            locate(redoCount, W);
        }
    }

    // Lanes of m take the next queued pixels; lanes left over stay empty
    // (zero, which never escapes).
    void refill(M m, V& a, V& b, V& cr, V& ci, V& n, V& off) {
        const int need = std::popcount(S::bits(m));
        while (q.tail - q.head < need && cx < block.columnEnd)
            firstSteps();
        const int count = std::min(need, q.tail - q.head);
        const M fill = S::fromBits(lowestBits(S::bits(m), count));
        const M empty = S::mandnot(m, fill);
        const int h = q.head;
        a = S::blend(empty, S::expand(fill, a, q.re + h), S::set1(0));
        b = S::blend(empty, S::expand(fill, b, q.im + h), S::set1(0));
        cr = S::blend(empty, S::expand(fill, cr, q.cRe + h), S::set1(0));
        ci = S::blend(empty, S::expand(fill, ci, q.cIm + h), S::set1(0));
        off = S::expand(fill, off, q.off + h);
        n = S::blend(fill, S::blend(empty, n, S::set1(EmptyLaneCount)), S::set1(BlockSteps));
        q.head += count;
        active += count;
    }

    // Locates the escape of `count` queued pixels starting at `at`: their
    // last block's first step is stepped on, tested before every step, as
    // the one-by-one algorithm does.
    void locate(int at, int count) {
        const V four = S::set1(EscapeRadiusSquared);
        const V one = S::set1(1);
        M live = S::firstLanes(count);
        V a = S::keep(live, S::loadu(redo.re + at));
        V b = S::keep(live, S::loadu(redo.im + at));
        V cr = S::keep(live, S::loadu(redo.cRe + at));
        V ci = S::keep(live, S::loadu(redo.cIm + at));
        V n = S::sub(S::loadu(redo.n + at), S::set1(BlockSteps - 1));
        V found = n;
        for (int s = 0; s < BlockSteps; ++s) {
            V sa = S::mul(a, a);
            V sb = S::mul(b, b);
            const M out = S::mand(S::gt(S::add(sa, sb), four), live);
            found = S::blend(out, found, n);
            live = S::mandnot(live, out);
            if (S::bits(live) == 0)
                break;
            if constexpr (Exact) {
                a = S::keep(live, a);
                b = S::keep(live, b);
                sa = S::keep(live, sa);
                sb = S::keep(live, sb);
                cr = S::keep(live, cr);
                ci = S::keep(live, ci);
            }
            step(a, b, sa, sb, cr, ci);
            n = S::add(n, one);
        }
        alignas(64) double counts[W];
        S::storeu(counts, found);
        for (int j = 0; j < count; ++j)
            paint(redo.off[at + j], escapeColour(int(counts[j]), factor, block.base));
    }

    const PlaneBlock& block;
    const int factor;
    int cx, cy; // the next pixel for the first steps
    int active = 0;
    struct {
        alignas(64) double re[QueueCapacity];
        alignas(64) double im[QueueCapacity];
        alignas(64) double cRe[QueueCapacity];
        alignas(64) double cIm[QueueCapacity];
        alignas(64) double off[QueueCapacity];
        int head = 0, tail = 0;
    } q;
    struct {
        alignas(64) double re[RedoCapacity];
        alignas(64) double im[RedoCapacity];
        alignas(64) double cRe[RedoCapacity];
        alignas(64) double cIm[RedoCapacity];
        alignas(64) double n[RedoCapacity];
        alignas(64) double off[RedoCapacity];
    } redo;
    int redoCount = 0;
    alignas(64) double keptRe[Lanes];
    alignas(64) double keptIm[Lanes];
};

template <class S> void paintPlane(const PlaneBlock& block, bool exact) {
    if (block.julia) {
        if (exact)
            PlaneWorker<S, true, true>(block).run();
        else
            PlaneWorker<S, true, false>(block).run();
    } else {
        if (exact)
            PlaneWorker<S, false, true>(block).run();
        else
            PlaneWorker<S, false, false>(block).run();
    }
}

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
        if (block.columnBegin >= block.columnEnd)
            return;
        const V one = S::set1(1), two = S::set1(2), three = S::set1(3), six = S::set1(6);
        const V half = S::set1(0.5), zero = S::set1(0);
        const V rootIm = S::set1(constants.rootIm);
        const V tolerance = S::set1(constants.rootDistanceSquared);
        const V limit = S::set1(block.maxIterations);
        V a[K], b[K], n[K], off[K];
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
                n[k] = S::blend(root, S::add(n[k], one), n[k]);
                done[k] = S::mor(root, S::gt(n[k], limit));
                any |= S::bits(done[k]);
            }
            if (any == 0)
                continue;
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
                const int v = std::min(256 - count * 256 / limit, 255);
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
        for (int j = count; j < W; ++j)
            re[j] = im[j] = offsets[j] = 0;
        const M fill = S::fromBits(lowestBits(S::bits(m), count));
        const M empty = S::mandnot(m, fill);
        a = S::blend(empty, S::expand(fill, a, re), S::set1(0));
        b = S::blend(empty, S::expand(fill, b, im), S::set1(0));
        off = S::expand(fill, off, offsets);
        n = S::blend(fill, S::blend(empty, n, S::set1(EmptyLaneCount)), S::set1(1));
        active += count;
    }

    const NewtonBlock& block;
    const NewtonConstants& constants;
    int x, y; // the next pixel
    int active = 0;
};

template <class S> void paintNewton(const NewtonBlock& block, const NewtonConstants& constants) {
    NewtonWorker<S>(block, constants).run();
}

template <class S> PeakResult peak(std::int64_t steps) {
    using V = typename S::V;
    constexpr int K = S::PlaneVectors;
    V a[K], b[K], sa[K], sb[K], cr[K], ci[K];
    for (int k = 0; k < K; ++k) {
        // Points of the main cardioid: the orbits stay small.
        a[k] = b[k] = sa[k] = sb[k] = S::set1(0);
        cr[k] = S::set1(-0.1 - 0.01 * k);
        ci[k] = S::set1(0.1 + 0.01 * k);
    }
    for (std::int64_t s = 0; s < steps; ++s) {
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k) {
            const V re = S::add(S::sub(sa[k], sb[k]), cr[k]);
            const V im = S::add(S::mul(S::add(a[k], a[k]), b[k]), ci[k]);
            a[k] = re;
            b[k] = im;
            sa[k] = S::mul(re, re);
            sb[k] = S::mul(im, im);
        }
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
} // namespace vortexa::kernels
