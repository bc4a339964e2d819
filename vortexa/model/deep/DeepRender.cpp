#include "DeepRender.h"

#include "PixelIterator.h"

#include <algorithm>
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

bool paintDeepCounts(const DeepScene& scene, PixelRect rect, std::uint32_t* counts,
                     std::ptrdiff_t stride, EscapeDetail* detail, std::ptrdiff_t detailStride,
                     const DeepRun& run, DeepStats* stats) {
    if (rect.width < 0 || rect.height < 0 || rect.x < 0 || rect.y < 0 ||
        rect.x > scene.pictureWidth() - rect.width ||
        rect.y > scene.pictureHeight() - rect.height || (rect.height > 1 && stride < rect.width) ||
        (detail && rect.height > 1 && detailStride < rect.width))
        throw DeepViewError("crop: must lie inside the picture");
    const int threads =
        run.threads > 0 ? run.threads : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<int> nextRow{0};
    std::atomic<bool> stopped{false};
    std::mutex reportLock;
    int rowsDone = 0;
    std::atomic<std::uint64_t> iterations{0}, skipped{0};
    const PixelIterator prototype = PixelIterator::forScene(scene);

    // The first exception of any worker (a row callback's, a thread that
    // cannot start) stops the others and is thrown once all have joined.
    std::exception_ptr error;
    auto fail = [&](std::exception_ptr e) {
        const std::lock_guard lock(reportLock);
        if (!error)
            error = std::move(e);
        stopped = true;
    };
    auto work = [&] {
        PixelIterator painter = prototype;
        painter.lanes = std::min(painter.lanes, run.lanes);
        try {
            for (;;) {
                const int row = nextRow.fetch_add(1);
                if (row >= rect.height || stopped.load(std::memory_order_relaxed))
                    break;
                std::uint32_t* out = counts + std::ptrdiff_t(row) * stride;
                EscapeDetail* details =
                    detail ? detail + std::ptrdiff_t(row) * detailStride : nullptr;
                if (!painter.row(rect.y + row, rect.x, rect.width, out, details, run.cancel)) {
                    stopped = true;
                    break;
                }
                if (run.rowDone) {
                    const std::lock_guard lock(reportLock);
                    if (!error)
                        run.rowDone(++rowsDone);
                }
            }
        } catch (...) {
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
            fail(std::make_exception_ptr(
                std::runtime_error(std::string("cannot start a paint thread: ") + e.what())));
        }
    }
    work();
    for (auto& th : pool)
        th.join();
    if (error)
        std::rethrow_exception(error);
    if (stats) {
        *stats = scene.stats();
        stats->iterations = iterations;
        stats->skipped = skipped;
    }
    return !stopped;
}

} // namespace vortexa::deep
