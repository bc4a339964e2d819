/*
 * Spreads the counting of pixels or free points over threads. Both public paints check their
 * input, prepare one PixelIterator for the scene and hand a row function to the shared paintRows.
 * There each worker copies that iterator and draws row numbers from a common counter until the
 * rows run out, a cancel is seen or a worker fails. All threads are joined before an error is
 * rethrown or the statistics are gathered.
 */
#include "DeepRender.h"

#include "PixelIterator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vortexa::deep {

bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, const DeepRun& run, DeepStats* stats) {
    return paintDeepCounts(scene, rect, counts, stride, nullptr, 0, run, stats);
}

namespace {

// Paints `rows` units of work over the run's threads, each through
// paint(painter, row) on a copy of `prototype`; false when cancelled.
template <typename PaintRow>
bool paintRows(const DeepScene& scene, const PixelIterator& prototype, int rows, const DeepRun& run,
               DeepStats* stats, PaintRow paint) {
    const int threads =
        run.threads > 0 ? run.threads : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<int> nextRow{0};
    std::atomic<bool> stopped{false};
    std::mutex reportLock;
    int rowsDone = 0;
    std::atomic<std::uint64_t> iterations{0}, skipped{0};

    // The first exception of any worker (a row callback's, a thread that
    // cannot start) stops the others and is thrown once all have joined.
    std::exception_ptr error;
    // Only the first error is kept, as later ones may just follow from it. Setting stopped makes
    // the other workers quit before their next row.
    auto fail = [&](std::exception_ptr e) {
        const std::lock_guard lock(reportLock);
        if (!error)
            error = std::move(e);
        stopped = true;
    };
    auto work = [&] {
        // The copy gives each worker its own step counters, which are added to the shared totals
        // once at the end instead of on every pixel.
        PixelIterator painter = prototype;
        painter.lanes = std::min(painter.lanes, run.lanes);
        try {
            for (;;) {
                // Rows are claimed one at a time because their cost varies widely, so a slow row
                // does not hold up a fixed share of others.
                const int row = nextRow.fetch_add(1);
                if (row >= rows || stopped.load(std::memory_order_relaxed))
                    break;
                if (!paint(painter, row)) {
                    stopped = true;
                    break;
                }
                if (run.rowDone) {
                    // The lock keeps the callbacks one at a time and the count rising by one.
                    // After an error no further callback is made.
                    const std::lock_guard lock(reportLock);
                    if (!error)
                        run.rowDone(++rowsDone);
                }
            }
        } catch (...) {
            // An exception leaving a thread's function would end the process, so it is carried to
            // the caller. If rowDone threw, its lock was released during unwinding and fail can
            // take it again.
            fail(std::current_exception());
        }
        iterations += painter.iterations;
        skipped += painter.skipped;
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads && !stopped; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error& e) {
            // Threads already running must still be joined, so a failed start is recorded like a
            // worker's error instead of thrown from here.
            fail(std::make_exception_ptr(
                std::runtime_error(std::string("cannot start a paint thread: ") + e.what())));
        }
    }
    work();
    for (auto& th : pool)
        th.join();
    if (error)
        std::rethrow_exception(error);
    // A cancelled paint fills the statistics too, with the work done up to then; an error leaves
    // them as they were.
    if (stats) {
        *stats = scene.stats();
        stats->iterations = iterations;
        stats->skipped = skipped;
    }
    return !stopped;
}

} // namespace

bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, EscapeDetail* detail, std::ptrdiff_t detailStride,
                     const DeepRun& run, DeepStats* stats) {
    // Comparing x with the picture's width less the rect's avoids overflow in x + width: x = 790
    // with width 20 in 800 fails as 790 > 780. A single row never uses its stride, so any value
    // passes.
    if (rect.width < 0 || rect.height < 0 || rect.x < 0 || rect.y < 0 ||
        rect.x > scene.pictureWidth() - rect.width ||
        rect.y > scene.pictureHeight() - rect.height || (rect.height > 1 && stride < rect.width) ||
        (detail && rect.height > 1 && detailStride < rect.width))
        throw DeepViewError("crop: must lie inside the picture");
    return paintRows(scene, PixelIterator::forScene(scene), rect.height, run, stats,
                     [&](PixelIterator& painter, int row) {
                         return painter.row(rect.y + row, rect.x, rect.width,
                                            counts + std::ptrdiff_t(row) * stride,
                                            detail ? detail + std::ptrdiff_t(row) * detailStride
                                                   : nullptr,
                                            run.cancel);
                     });
}

bool paintDeepPoints(const DeepScene& scene, const WideComplex* offsets, std::size_t n, int perRow,
                     std::uint32_t* counts, EscapeDetail* detail, const DeepRun& run,
                     DeepStats* stats) {
    if (perRow < 1)
        throw std::invalid_argument("paintDeepPoints: rows of at least one point");
    // The tables hold for offsets up to the picture's half diagonal (with
    // the margin the scene made them with for rounded offsets).
    const Wide width = wideFromText(normalizedNumber(scene.view().width, "width"));
    const double aspect = double(scene.pictureHeight()) / scene.pictureWidth();
    // For an 800 x 600 picture the aspect is 0.75 and the bound 0.5 * 1.25 * 1.01 = 0.63125
    // widths. It is held as a wide number because a deep width may lie below the range of doubles.
    const Wide most = mul(width, wide(0.5 * std::sqrt(1 + aspect * aspect) * 1.01, 0));
    for (std::size_t i = 0; i < n; ++i)
        if (less(most, magnitude(offsets[i])))
            throw DeepViewError("point: must lie within the picture's half diagonal");
    PixelIterator prototype = PixelIterator::forScene(scene);
    prototype.offsets = offsets;
    // Point indices and row numbers are passed on as int, so a larger n would be cut off.
    if (n > std::size_t(INT_MAX))
        throw std::invalid_argument("paintDeepPoints: too many points");
    // Rounds up so a short last row is included: 10 points at 4 per row make 3 rows, the last with
    // 2 points.
    const std::size_t rows = (n + std::size_t(perRow) - 1) / std::size_t(perRow);
    return paintRows(scene, prototype, int(rows), run, stats, [&](PixelIterator& painter, int row) {
        const std::size_t first = std::size_t(row) * std::size_t(perRow);
        const int count = int(std::min<std::size_t>(perRow, n - first));
        return painter.row(0, int(first), count, counts + first, detail ? detail + first : nullptr,
                           run.cancel);
    });
}

} // namespace vortexa::deep
