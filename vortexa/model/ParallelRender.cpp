#include "ParallelRender.h"

#include "FloatGuard.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace vortexa {

namespace {

// Big enough to amortise a unit's start and its last few slow pixels, small
// enough to balance the threads.
constexpr int UnitPixels = 65536;
constexpr int UnitsPerThread = 8;
// Below this many pixels a thread, starting one costs more than it saves:
// a picture of that size asking for no thread count runs on fewer threads.
constexpr std::int64_t ThreadPixels = 1024;

std::atomic<int> threadSetting{0};

// Paints lines [0, count) in units of neighbouring lines, on the calling
// thread and helper threads. A unit is painted with the fast kernels; only
// if it raised a flag are its lines painted again one by one with the exact
// kernels, to learn which lines raised what. One runner per paint.
class LineRunner {
public:
    explicit LineRunner(LineWork work)
        : count_(work.count), lineFlags_(std::move(work.lineFlags)), flags_(count_, 0) {
        threads_ = renderThreads(work.threads);
        const int length = work.lineLength;
        if (work.threads <= 0 && threadSetting.load(std::memory_order_relaxed) <= 0)
            threads_ = int(std::clamp<std::int64_t>(std::int64_t(count_) * length / ThreadPixels, 1,
                                                    threads_));
        const int byPixels = std::max(1, (UnitPixels + length - 1) / std::max(length, 1));
        const int bySpread = std::max(1, count_ / (threads_ * UnitsPerThread));
        const int multiple = work.lineMultiple;
        perUnit_ = std::min(byPixels, bySpread);
        perUnit_ = std::min(count_, (perUnit_ + multiple - 1) / multiple * multiple);
        units_ = (count_ + perUnit_ - 1) / perUnit_;
        threads_ = std::min(threads_, units_);
        done_.assign(units_, 0);
    }

    // The calling thread paints units too and reports the lines done so far
    // after each of its own units. An exception from a helper's paint, or
    // from starting a helper, stops the others and comes out here once they
    // have ended.
    void run(const LinePaint& paint, const LineDone& lineDone) {
        std::vector<std::thread> helpers;
        helpers.reserve(std::size_t(threads_ - 1));
        try {
            for (int i = 1; i < threads_; ++i)
                helpers.emplace_back([this, &paint] { help(paint); });
        } catch (const std::system_error& e) {
            end(helpers);
            throw std::runtime_error(std::string("cannot start a render thread (") + e.what() +
                                     ")");
        }
        try {
            for (int unit; !stop_.load() && (unit = next_.fetch_add(1)) < units_;) {
                paintUnit(paint, unit);
                report(lineDone, false);
            }
            report(lineDone, true);
        } catch (...) {
            end(helpers);
            throw;
        }
        end(helpers);
        if (fault_ != 0)
            core::throwForFloatFlags(fault_);
    }

private:
    int firstLine(int unit) const { return unit * perUnit_; }
    int endLine(int unit) const { return std::min(count_, firstLine(unit) + perUnit_); }

    void paintUnit(const LinePaint& paint, int unit) {
        const int first = firstLine(unit), last = endLine(unit);
        core::clearFloatFlags();
        paint(first, last, false);
        if (takeFloatFlags() != 0) {
            for (int line = first; line < last; ++line) {
                paint(line, line + 1, true);
                flags_[line] = takeFloatFlags();
            }
        }
        {
            std::lock_guard lock(mutex_);
            done_[unit] = 1;
        }
        ready_.notify_one();
    }

    // A helper thread's loop. Its first exception stops every thread.
    void help(const LinePaint& paint) {
        try {
            for (int unit; !stop_.load() && (unit = next_.fetch_add(1)) < units_;)
                paintUnit(paint, unit);
        } catch (...) {
            {
                std::lock_guard lock(mutex_);
                if (!helperError_)
                    helperError_ = std::current_exception();
                stop_.store(true); // under the lock, so that a waiting reporter hears it
            }
            ready_.notify_all();
        }
    }

    // Stops and joins the helpers; rethrows the first exception of theirs.
    void end(std::vector<std::thread>& helpers) {
        stop_.store(true);
        for (std::thread& t : helpers)
            t.join();
        helpers.clear();
        if (helperError_)
            std::rethrow_exception(helperError_);
    }

    // Reports the lines of the units done in a row from the first; with
    // `all`, waits for every unit.
    void report(const LineDone& lineDone, bool all) {
        while (reported_ < units_) {
            int upTo = reported_;
            {
                std::unique_lock lock(mutex_);
                if (all)
                    ready_.wait(lock, [&] { return done_[reported_] != 0 || stop_.load(); });
                if (stop_.load() && done_[reported_] == 0)
                    return; // a helper failed: its error comes out of run
                while (upTo < units_ && done_[upTo])
                    ++upTo;
            }
            for (; reported_ < upTo; ++reported_) {
                for (int line = firstLine(reported_); line < endLine(reported_) && fault_ == 0;
                     ++line) {
                    const int f = flags_[line] | lineFlags_[line];
                    if (f != 0)
                        fault_ = f;
                    else if (lineDone)
                        lineDone(line);
                }
            }
            if (!all)
                return;
        }
    }

    int count_;
    std::vector<int> lineFlags_;
    std::vector<int> flags_; // what each line raised while painted
    int threads_ = 1;
    int perUnit_ = 1;
    int units_ = 0;
    std::vector<char> done_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::atomic<int> next_{0};
    std::atomic<bool> stop_{false};
    std::exception_ptr helperError_; // under mutex_ until the helpers are joined
    int reported_ = 0;               // units reported, from the first
    int fault_ = 0;
};

} // namespace

int setRenderThreads(int count) {
    return threadSetting.exchange(count, std::memory_order_relaxed);
}

int renderThreads(int requested) {
    int n = requested > 0 ? requested : threadSetting.load(std::memory_order_relaxed);
    if (n <= 0)
        n = int(std::thread::hardware_concurrency());
    return std::max(n, 1);
}

int takeFloatFlags() {
    const int flags = core::raisedFloatFlags();
    core::clearFloatFlags();
    return flags;
}

void runLines(LineWork work, const LinePaint& paint, const LineDone& lineDone) {
    if (work.count <= 0)
        return;
    LineRunner(std::move(work)).run(paint, lineDone);
}

} // namespace vortexa
