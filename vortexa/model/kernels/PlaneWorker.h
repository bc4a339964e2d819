#pragma once
// The Mandelbrot and Julia kernel over a lane type S (KernelLanes.h):
// paintPlane<S> paints a PlaneBlock pixel for pixel as escapeCount and
// escapeColour would, in any order of pixels. Included by each instruction
// set's source file; internal linkage like the lanes.

#include "KernelLanes.h"
#include "RenderConstants.h"
#include "RenderKernels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vortexa::kernels {
namespace {

// Mandelbrot and Julia pixels. The first eight steps of every pixel are taken
// in chunks of W neighbouring columns, testing before each step; the chunks
// then run on together for up to FrontBlocks blocks of eight untested steps.
// Pixels still inside after them wait in a queue; a pool of lanes then takes
// them through further blocks. Only z lives in registers there; c and the
// rest of each lane stay in memory, so that nothing is spilled while
// stepping, and the steps are unmasked, so that no mask takes a register
// either. After each block every lane is tested; a lane whose pixel is done
// is set to z = c = 0, which steps to 0 again, and waits until a quarter of
// the lanes wait; then they are retired and refilled together. A pixel that
// escaped inside its last block is searched from the kept start of that
// block.
//
// With Exact, the lanes of the first steps and of the search that no longer
// belong to a pixel are zeroed before every step, so that no operation runs
// that the one-by-one algorithm would not. (Without, they run on, which may
// raise flags but changes no pixel.) The blocks are the same either way:
// their lanes that are done are zeroed, which raises nothing.
template <class S, bool Julia, bool Exact> class PlaneWorker {
    using V = typename S::V;
    using M = typename S::M;
    static constexpr int W = S::W;
    static constexpr int K = S::PlaneVectors;
    static constexpr int Lanes = K * W;
    static constexpr int Chunks = 4; // chunks per pass of the first steps
    static constexpr int FrontBlocks = 7;
    static constexpr int KeepBlocks = 4;
    static constexpr int QueueCapacity = W + Chunks * W + W;
    static constexpr int RedoBatch = 4 * W;
    static constexpr int RedoCapacity = RedoBatch + 2 * W;

public:
    PlaneWorker(const PlaneBlock& b, bool detectCycles)
        : block(b), cycles(detectCycles), factor(b.colourStep), cx(b.columnBegin), cy(b.rowBegin),
          frontSteps(BlockSteps * (1 + FrontBlocks)),
          blocksToLimit((b.maxIterations - frontSteps + BlockSteps - 1) / BlockSteps) {
        // Queue slots beyond their counts are read into lanes that are then
        // left out, so they need no clearing.
        std::memset(static_cast<void*>(&lanes), 0, sizeof lanes);
        for (int j = 0; j < W; ++j)
            laneIndex[j] = j;
    }

    void run() {
        if (block.rowBegin >= block.rowEnd)
            return;
        if (block.maxIterations > frontSteps) {
            if (cycles)
                pool<true>();
            else
                pool<false>();
        } else {
            while (cy < block.rowEnd)
                front();
        }
        while (redoCount > 0) {
            const int count = std::min(redoCount, W);
            redoCount -= count;
            locate(redoCount, count);
        }
        flush();
    }

private:
    // Blocks of eight steps until every pixel is done. A lane whose pixel is
    // done is zeroed and waits until enough lanes wait: then they are
    // retired and refilled together, which keeps that work off the stepping
    // loop. The blocks done so far are counted in a double: a lane's pixel
    // reaches the limit when the count reaches the lane's deadline.
    //
    // With Cycles, a lane also keeps the z of an earlier test (Brent: kept
    // anew once it has run 1, 2, 4, ... blocks in the pool, at the next block
    // that keeps: every KeepBlocks-th) and compares it with z after each
    // block. The keeping is what costs: a cycle of p blocks is still found
    // p blocks after a kept z on it, and the intervals still double. Equal
    // doubles lead to equal doubles (the sign of a zero changes no test), so
    // from then on the tests only see values that were already tested and
    // passed: the pixel never escapes and is black. That holds for every c,
    // also where orbits leave the disc between two tests.
    //
    // Once no pixel is left to start, the last few pixels of the block would
    // keep every vector stepping until the slowest is done, up to the limit:
    // with cycles found, most of the work at high limits. When they fit in
    // one vector, they are moved there and only that vector steps on.
    template <bool Cycles> void pool() {
        if (!service(0))
            return;
        double blocks = 0;
        if (steps<Cycles, K>(blocks))
            steps<Cycles, 1>(blocks);
    }

    // The blocks over the first Vectors vectors, the others being empty.
    // Returns true when it stopped for the last pixels to go on in one vector.
    // `counted` is the pool's count of blocks, carried on. Inlined: out of
    // line, the compiler keeps c in memory instead of registers while
    // stepping.
    template <bool Cycles, int Vectors> [[gnu::always_inline]] bool steps(double& counted) {
        const V four = S::set1(EscapeRadiusSquared);
        const M all = S::firstLanes(W);
        const V never = S::set1(std::numeric_limits<double>::infinity());
        double blocks = counted;
        int sinceKeep = 0; // blocks since z was last kept for the cycle test
        // One vector steps on until all its pixels are done.
        int serviceWhen = std::min(serviceAt, Vectors * W);
        V a[Vectors], b[Vectors];
        M running[Vectors];
        auto reload = [&] {
            unrolled<Vectors>([&](auto k) {
                a[k] = S::loadu(lanes.re + k * W);
                b[k] = S::loadu(lanes.im + k * W);
                running[k] = S::fromBits(lanes.running[k]);
            });
        };
        reload();
        for (;;) {
            unrolled<Vectors>([&](auto k) {
                S::mstoreu(lanes.startRe + k * W, running[k], a[k]);
                S::mstoreu(lanes.startIm + k * W, running[k], b[k]);
            });
            // Every lane steps, unmasked: the lanes that are done hold 0 and
            // step with c = 0. The others' products stay finite: a pixel in
            // the pool started its last block with |z| <= 2 and |c| <= 6 (or
            // it would have escaped within two steps), so eight steps leave
            // |z| below 1e130.
            for (int s = 0; s < BlockSteps; ++s)
                unrolled<Vectors>([&](auto k) {
                    step(a[k], b[k], S::loadu(lanes.stepRe + k * W),
                         S::loadu(lanes.stepIm + k * W));
                });
            blocks += 1;
            const V now = S::set1(blocks);
            int idle = 0;
            // z is compared with the kept z after every block, but kept anew
            // only after every KeepBlocks-th block: the blocks between store
            // nothing for the cycle test.
            const auto endOfBlock = [&](auto k, auto keepNow) {
                const V size = S::add(S::mul(a[k], a[k]), S::mul(b[k], b[k]));
                M done = S::mand(running[k], S::mor(S::gt(size, four),
                                                    S::ge(now, S::loadu(lanes.deadline + k * W))));
                S::mstoreu(lanes.finished + k * W, done, now);
                if constexpr (Cycles) {
                    // The real parts first: they rarely agree unless the
                    // orbit has closed, so the imaginary ones are compared
                    // only then, off the path every block takes.
                    const M sameRe =
                        S::mandnot(running[k], S::ne(a[k], S::loadu(lanes.keptRe + k * W)));
                    if (S::bits(sameRe) != 0) [[unlikely]] {
                        const M cycle =
                            S::mandnot(sameRe, S::ne(b[k], S::loadu(lanes.keptIm + k * W)));
                        // Finished after any deadline: black.
                        S::mstoreu(lanes.finished + k * W, cycle, never);
                        done = S::mor(done, cycle);
                    }
                }
                running[k] = S::mandnot(running[k], done);
                idle += std::popcount(S::bits(S::mandnot(all, running[k])));
                // A lane that is done steps 0 from 0 until it is refilled.
                a[k] = S::keep(running[k], a[k]);
                b[k] = S::keep(running[k], b[k]);
                S::mstoreu(lanes.stepRe + k * W, done, S::set1(0));
                S::mstoreu(lanes.stepIm + k * W, done, S::set1(0));
                if constexpr (decltype(keepNow)::value) {
                    const V keepAt = S::loadu(lanes.keepAt + k * W);
                    const M keep = S::mand(running[k], S::ge(now, keepAt));
                    // Stored under the mask even when it is empty: a branch
                    // on it, taken at blocks no predictor foresees, cost more
                    // than the whole test.
                    S::mstoreu(lanes.keptRe + k * W, keep, a[k]);
                    S::mstoreu(lanes.keptIm + k * W, keep, b[k]);
                    // Twice as many blocks as the pixel has run.
                    const V entered =
                        S::sub(S::loadu(lanes.deadline + k * W), S::set1(blocksToLimit));
                    S::mstoreu(lanes.keepAt + k * W, keep, S::sub(S::add(now, now), entered));
                }
            };
            if (Cycles && ++sinceKeep == KeepBlocks) {
                sinceKeep = 0;
                unrolled<Vectors>([&](auto k) { endOfBlock(k, std::true_type()); });
            } else {
                unrolled<Vectors>([&](auto k) { endOfBlock(k, std::false_type()); });
            }
            if (idle < serviceWhen)
                continue;
            unrolled<Vectors>([&](auto k) {
                S::storeu(lanes.re + k * W, a[k]);
                S::storeu(lanes.im + k * W, b[k]);
                lanes.running[k] = S::bits(running[k]);
            });
            if (!service(blocks))
                return false;
            serviceWhen = std::min(serviceAt, Vectors * W);
            if constexpr (Vectors > 1) {
                if (drained && gatherLast()) {
                    counted = blocks;
                    return true;
                }
            }
            reload();
        }
    }

    // z := z^2 + c. (a + a is 2a exactly.)
    static inline void step(V& a, V& b, V cr, V ci) {
        const V re = S::add(S::sub(S::mul(a, a), S::mul(b, b)), cr);
        const V im = S::add(S::mul(S::add(a, a), b), ci);
        a = re;
        b = im;
    }

    // base - colourStep * n, exact in doubles; never below 0 (n <= 8 when
    // M < 8).
    V colours(V n) const {
        return S::sub(S::set1(double(block.base)), S::mul(S::set1(double(factor)), n));
    }

    // The next chunks of pixels: their first eight steps, tested before each
    // step, then up to FrontBlocks blocks of eight while any of their lanes
    // runs. Pixels done by then are painted; the others join the queue.
    [[gnu::noinline]] void front() {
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
        std::ptrdiff_t first[Chunks];
        int counts[Chunks];
        auto start = [&](auto g, int count, V re, V im) {
            counts[g] = count;
            live[g] = S::firstLanes(count);
            n[g] = S::set1(0);
            if constexpr (Julia) {
                a[g] = re;
                b[g] = im;
                cr[g] = S::keep(live[g], S::set1(block.juliaRe));
                ci[g] = S::keep(live[g], S::set1(block.juliaIm));
            } else {
                a[g] = b[g] = S::set1(0);
                cr[g] = re;
                ci[g] = im;
            }
            S::storeu(pixel.re[g], cr[g]);
            S::storeu(pixel.im[g], ci[g]);
        };
        if (cy < block.rowEnd && block.columnEnd - cx >= Chunks * W) {
            // All chunks whole and in one row: the usual case.
            const V im = S::set1(block.rowIm[cy]);
            const std::ptrdiff_t at = sinkOffset(block.sink, cx, cy);
            unrolled<Chunks>([&](auto g) {
                first[g] = at + g * W;
                start(g, W, S::loadu(block.columnRe + cx + g * W), im);
            });
            cx += Chunks * W;
            if (cx == block.columnEnd) {
                cx = block.columnBegin;
                ++cy;
            }
        } else {
            unrolled<Chunks>([&](auto g) {
                int count = 0;
                V re = S::set1(0), im = S::set1(0);
                first[g] = 0;
                if (cy < block.rowEnd) {
                    count = std::min(W, block.columnEnd - cx);
                    alignas(64) double part[W] = {};
                    std::copy(block.columnRe + cx, block.columnRe + cx + count, part);
                    re = S::keep(S::firstLanes(count), S::loadu(part));
                    im = S::keep(S::firstLanes(count), S::set1(block.rowIm[cy]));
                    first[g] = sinkOffset(block.sink, cx, cy);
                    cx += count;
                    if (cx == block.columnEnd) {
                        cx = block.columnBegin;
                        ++cy;
                    }
                }
                start(g, count, re, im);
            });
        }
        // Where each lane's pixel goes, as the queue and partial chunks need.
        auto offsets = [&](int g) {
            return S::add(S::set1(double(first[g])), S::loadu(laneIndex));
        };
        unsigned any = 0;
        for (int s = 0;; ++s) {
            any = 0;
            unrolled<Chunks>([&](auto g) {
                const M out =
                    S::mand(S::gt(S::add(S::mul(a[g], a[g]), S::mul(b[g], b[g])), four), live[g]);
                n[g] = S::blend(out, n[g], S::set1(s));
                live[g] = S::mandnot(live[g], out);
                any |= S::bits(live[g]);
            });
            if (s == BlockSteps || any == 0)
                break;
            unrolled<Chunks>([&](auto g) {
                if constexpr (Exact) {
                    a[g] = S::keep(live[g], a[g]);
                    b[g] = S::keep(live[g], b[g]);
                    cr[g] = S::keep(live[g], cr[g]);
                    ci[g] = S::keep(live[g], ci[g]);
                }
                step(a[g], b[g], cr[g], ci[g]);
            });
        }
        // The lanes no longer running escaped in the first steps.
        unrolled<Chunks>(
            [&](auto g) { escaped[g] = S::mandnot(S::firstLanes(counts[g]), live[g]); });
        // Blocks of eight: every lane runs the block; lanes that are done are
        // zeroed first (zero stays zero and raises nothing). A lane that
        // escaped inside a block keeps the block's start for the search.
        M late[Chunks];
        unrolled<Chunks>([&](auto g) { late[g] = S::firstLanes(0); });
        auto limitReached = [&] { // the lanes still running are black
            unrolled<Chunks>([&](auto g) { live[g] = S::firstLanes(0); });
            any = 0;
        };
        int steps = BlockSteps;
        if (steps >= block.maxIterations)
            limitReached();
        while (any != 0 && steps < frontSteps) {
            V startRe[Chunks], startIm[Chunks];
            unrolled<Chunks>([&](auto g) {
                a[g] = startRe[g] = S::keep(live[g], a[g]);
                b[g] = startIm[g] = S::keep(live[g], b[g]);
                cr[g] = S::keep(live[g], cr[g]);
                ci[g] = S::keep(live[g], ci[g]);
            });
            for (int s = 0; s < BlockSteps; ++s)
                unrolled<Chunks>([&](auto g) { step(a[g], b[g], cr[g], ci[g]); });
            steps += BlockSteps;
            if (steps >= block.maxIterations) {
                limitReached(); // black, whether escaped or not
                break;
            }
            any = 0;
            unrolled<Chunks>([&](auto g) {
                const V size = S::add(S::mul(a[g], a[g]), S::mul(b[g], b[g]));
                const M out = S::mand(S::gt(size, four), live[g]);
                S::mstoreu(lateStart.re[g], out, startRe[g]);
                S::mstoreu(lateStart.im[g], out, startIm[g]);
                n[g] = S::blend(out, n[g], S::set1(steps));
                late[g] = S::mor(late[g], out);
                live[g] = S::mandnot(live[g], out);
                any |= S::bits(live[g]);
            });
        }
        unrolled<Chunks>([&](auto g) {
            if (S::bits(late[g]) != 0) {
                const V found =
                    locateLanes(late[g], S::loadu(lateStart.re[g]), S::loadu(lateStart.im[g]),
                                S::loadu(pixel.re[g]), S::loadu(pixel.im[g]), n[g]);
                n[g] = S::blend(late[g], n[g], found);
            }
            // Pixels going on in the pool are painted black for now.
            const V painted = S::keep(S::mor(escaped[g], late[g]), colours(n[g]));
            if (counts[g] == W)
                S::storeColours(painted, block.sink.out + first[g]);
            else
                paintLanes(S::firstLanes(counts[g]), painted, offsets(g));
            if (S::bits(live[g]) == 0)
                return;
            const int t = q.tail;
            S::compress(live[g], a[g], q.re + t);
            S::compress(live[g], b[g], q.im + t);
            S::compress(live[g], cr[g], q.cRe + t);
            S::compress(live[g], ci[g], q.cIm + t);
            q.tail += S::compress(live[g], offsets(g), q.off + t);
        });
    }

    void paintLanes(M m, V colours, V offsets) {
        alignas(64) double c[W], o[W];
        S::storeu(c, colours);
        S::storeu(o, offsets);
        for (unsigned bits = S::bits(m); bits != 0; bits &= bits - 1) {
            const int j = std::countr_zero(bits);
            block.sink.out[std::ptrdiff_t(o[j])] = core::Colour(c[j]);
        }
    }

    // Pixels finished in the pool land here first and are painted in
    // batches, which keeps the painting loop's length predictable.
    void emit(M m, V colours, V offsets) {
        const int t = pending.count;
        S::compress(m, colours, pending.colour + t);
        pending.count += S::compress(m, offsets, pending.off + t);
        if (pending.count >= PendingBatch)
            flush();
    }

    [[gnu::noinline]] void flush() {
        for (int i = 0; i < pending.count; ++i)
            block.sink.out[std::ptrdiff_t(pending.off[i])] = core::Colour(pending.colour[i]);
        pending.count = 0;
    }

    // Every lane that is not running is retired if it held a pixel and
    // takes the next queued pixel; lanes left over are emptied (zero stays
    // zero). Returns whether any lane runs.
    [[gnu::noinline]] bool service(double blocks) {
        const M all = S::firstLanes(W);
        unsigned any = 0;
        for (int k = 0; k < K; ++k) {
            const M running = S::fromBits(lanes.running[k]);
            const M free = S::mandnot(all, running);
            const unsigned freeBits = S::bits(free);
            any |= lanes.running[k];
            if (freeBits == 0)
                continue;
            const M retired = S::mand(free, S::fromBits(lanes.occupied[k]));
            if (S::bits(retired) != 0)
                retire(k, retired);
            const int need = std::popcount(freeBits);
            if (q.tail - q.head < need && cy < block.rowEnd)
                fillQueue(need);
            const int count = std::min(need, q.tail - q.head);
            const M fill = count == need ? free : S::fromBits(lowestBits(freeBits, count));
            const M empty = S::mandnot(free, fill);
            const int h = q.head;
            const int at = k * W;
            auto put = [&](double* lane, const double* queued) {
                const V v = S::expand(fill, S::loadu(lane + at), queued + h);
                S::storeu(lane + at, S::blend(empty, v, S::set1(0)));
            };
            put(lanes.re, q.re);
            put(lanes.im, q.im);
            put(lanes.cRe, q.cRe);
            put(lanes.cIm, q.cIm);
            put(lanes.stepRe, q.cRe);
            put(lanes.stepIm, q.cIm);
            put(lanes.off, q.off);
            S::storeu(lanes.deadline + at, S::blend(fill, S::loadu(lanes.deadline + at),
                                                    S::set1(blocks + blocksToLimit)));
            // The first z kept for the cycle test is the one the pixel enters with.
            S::storeu(lanes.keptRe + at,
                      S::blend(fill, S::loadu(lanes.keptRe + at), S::loadu(lanes.re + at)));
            S::storeu(lanes.keptIm + at,
                      S::blend(fill, S::loadu(lanes.keptIm + at), S::loadu(lanes.im + at)));
            S::storeu(lanes.keepAt + at,
                      S::blend(fill, S::loadu(lanes.keepAt + at), S::set1(blocks + 1)));
            q.head += count;
            lanes.running[k] = lanes.occupied[k] = S::bits(S::mor(running, fill));
            any |= lanes.running[k];
        }
        // With no pixel left to start, lanes are serviced again once the
        // pixels still running fit in one vector.
        if (q.tail == q.head && cy >= block.rowEnd) {
            drained = true;
            serviceAt = Lanes - W;
        }
        return any != 0;
    }

    // With no pixel left to start: moves the running lanes to the first
    // vector when they fit there, emptying the others. Every other lane was
    // retired by the service just done.
    [[gnu::noinline]] bool gatherLast() {
        int count = 0;
        for (int k = 0; k < K; ++k)
            count += std::popcount(lanes.running[k]);
        if (count > W)
            return false;
        double* const arrays[] = {lanes.re,       lanes.im,     lanes.cRe,     lanes.cIm,
                                  lanes.stepRe,   lanes.stepIm, lanes.startRe, lanes.startIm,
                                  lanes.keptRe,   lanes.keptIm, lanes.keepAt,  lanes.deadline,
                                  lanes.finished, lanes.off};
        int to = 0;
        for (int k = 0; k < K; ++k) {
            for (unsigned bits = lanes.running[k]; bits != 0; bits &= bits - 1, ++to) {
                const int from = k * W + std::countr_zero(bits);
                for (double* lane : arrays)
                    lane[to] = lane[from];
            }
            lanes.running[k] = lanes.occupied[k] = 0;
        }
        // Empty lanes step zeros, which raises nothing.
        for (; to < W; ++to)
            for (double* lane : arrays)
                lane[to] = 0;
        lanes.running[0] = lanes.occupied[0] = (1u << count) - 1;
        return true;
    }

    [[gnu::noinline]] void fillQueue(int need) {
        while (q.tail - q.head < need && cy < block.rowEnd)
            front();
    }

    // Lanes `done` of vector k: black when the limit was reached, else queued
    // for locating the escape inside the last block.
    void retire(int k, M done) {
        const int at = k * W;
        const V deadline = S::loadu(lanes.deadline + at);
        const V finished = S::loadu(lanes.finished + at);
        const V off = S::loadu(lanes.off + at);
        const M black = S::mand(done, S::ge(finished, deadline));
        if (S::bits(black) != 0)
            emit(black, S::set1(0), off);
        const M late = S::mandnot(done, black);
        if (S::bits(late) == 0)
            return;
        // Steps taken: those before the pool, then one block per block
        // counted since the pixel entered, which was `blocksToLimit` before
        // its deadline.
        const V entered = S::sub(deadline, S::set1(blocksToLimit));
        const V n =
            S::add(S::set1(frontSteps), S::mul(S::set1(BlockSteps), S::sub(finished, entered)));
        const int t = redoCount;
        S::compress(late, S::loadu(lanes.startRe + at), redo.re + t);
        S::compress(late, S::loadu(lanes.startIm + at), redo.im + t);
        S::compress(late, S::loadu(lanes.cRe + at), redo.cRe + t);
        S::compress(late, S::loadu(lanes.cIm + at), redo.cIm + t);
        S::compress(late, n, redo.n + t);
        redoCount += S::compress(late, off, redo.off + t);
        if (redoCount >= RedoBatch)
            locateBatch();
    }

    [[gnu::noinline]] void locateBatch() {
        while (redoCount >= W) {
            redoCount -= W;
            locate(redoCount, W);
        }
    }

    // Locates the escape of `count` queued pixels starting at `at`.
    void locate(int at, int count) {
        const V found =
            locateLanes(S::firstLanes(count), S::loadu(redo.re + at), S::loadu(redo.im + at),
                        S::loadu(redo.cRe + at), S::loadu(redo.cIm + at), S::loadu(redo.n + at));
        emit(S::firstLanes(count), colours(found), S::loadu(redo.off + at));
    }

    // The escape step of the `live` lanes, which escaped in the block that
    // started at z = a + bi and ended after n steps: its first step is taken
    // again, then every step is tested before it is taken, as the one-by-one
    // algorithm does.
    static V locateLanes(M live, V a, V b, V cr, V ci, V n) {
        const V four = S::set1(EscapeRadiusSquared);
        const V one = S::set1(1);
        a = S::keep(live, a);
        b = S::keep(live, b);
        cr = S::keep(live, cr);
        ci = S::keep(live, ci);
        step(a, b, cr, ci);
        n = S::sub(n, S::set1(BlockSteps - 1));
        V found = n;
        for (int s = 0; s < BlockSteps; ++s) {
            const M out = S::mand(S::gt(S::add(S::mul(a, a), S::mul(b, b)), four), live);
            found = S::blend(out, found, n);
            live = S::mandnot(live, out);
            if (S::bits(live) == 0)
                break;
            if constexpr (Exact) {
                a = S::keep(live, a);
                b = S::keep(live, b);
                cr = S::keep(live, cr);
                ci = S::keep(live, ci);
            }
            step(a, b, cr, ci);
            n = S::add(n, one);
        }
        return found;
    }

    const PlaneBlock& block;
    const bool cycles;
    const int factor;
    int cx, cy; // the next pixel for the first steps, row by row
    // Steps a pixel has taken when it enters the pool, and the blocks it
    // may run there.
    const int frontSteps;
    const double blocksToLimit;
    // Lanes are serviced once this many wait: a service costs about as
    // much as a few idle lanes.
    static constexpr int ServiceAt = Lanes / 4;
    int serviceAt = ServiceAt;
    bool drained = false;            // no pixel left to start
    alignas(64) double laneIndex[W]; // 0, 1, 2, ...
    static constexpr int PendingBatch = 64;
    struct {
        alignas(64) double colour[PendingBatch + 2 * W];
        alignas(64) double off[PendingBatch + 2 * W];
        int count = 0;
    } pending;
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
    struct {
        alignas(64) double re[Chunks][W];
        alignas(64) double im[Chunks][W];
    } pixel, lateStart; // c of the front's chunks; the start of their last block
    struct {
        alignas(64) double re[Lanes]; // z, while lanes are serviced
        alignas(64) double im[Lanes];
        alignas(64) double cRe[Lanes];
        alignas(64) double cIm[Lanes];
        alignas(64) double stepRe[Lanes]; // c while the lane runs, else 0
        alignas(64) double stepIm[Lanes];
        alignas(64) double startRe[Lanes]; // z at the start of the block
        alignas(64) double startIm[Lanes];
        alignas(64) double keptRe[Lanes]; // z kept for the cycle test
        alignas(64) double keptIm[Lanes];
        alignas(64) double keepAt[Lanes];   // the block count to keep z anew
        alignas(64) double deadline[Lanes]; // the block count at the limit
        alignas(64) double finished[Lanes]; // the block count when done
        alignas(64) double off[Lanes];
        unsigned running[K];  // lanes whose pixel is still being stepped
        unsigned occupied[K]; // lanes that hold a pixel
    } lanes;
};

template <class S> void paintPlane(const PlaneBlock& block, bool exact, bool cycles) {
    if (block.julia) {
        if (exact)
            PlaneWorker<S, true, true>(block, cycles).run();
        else
            PlaneWorker<S, true, false>(block, cycles).run();
    } else {
        if (exact)
            PlaneWorker<S, false, true>(block, cycles).run();
        else
            PlaneWorker<S, false, false>(block, cycles).run();
    }
}

} // namespace
} // namespace vortexa::kernels
