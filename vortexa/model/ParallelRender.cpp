#include "ParallelRender.h"

#include "FloatGuard.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vortexa {

namespace {

// Big enough to amortise a unit's start and its last few slow pixels, small
// enough to balance the threads.
constexpr int UnitPixels = 65536;
constexpr int UnitsPerThread = 8;

std::atomic<int> threadSetting{0};

int threadCount() {
    int n = threadSetting.load(std::memory_order_relaxed);
    if (n <= 0)
        n = int(std::thread::hardware_concurrency());
    return std::max(n, 1);
}

// A palette render first paints B - n for a pixel that escaped after n
// steps (black stays 0); B lies above every limit.
constexpr core::Colour CountBase = 0x7FFFFFFF;

// Turns the escape counts the kernels painted into the block's pixels into
// palette colours. The floating-point flags are left as the kernels raised
// them: the faults are the algorithm's alone.
void colourCounts(const PlanePicture& picture, const PlaneBlock& block) {
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    const PixelSink& sink = block.sink;
    for (int y = block.rowBegin; y < block.rowEnd; ++y) {
        core::Colour* row = sink.out + std::ptrdiff_t(y - sink.outRowBegin) * sink.stride;
        for (int x = block.columnBegin; x < block.columnEnd; ++x) {
            if (row[x] == core::clBlack)
                continue;
            const int count = int(CountBase - row[x]);
            const double re = block.columnRe[x], im = block.rowIm[y];
            const double mu =
                picture.julia ? smoothEscapeCount(re, im, picture.juliaRe, picture.juliaIm, count)
                              : smoothEscapeCount(0, 0, re, im, count);
            row[x] = paletteColour(picture.palette, mu);
        }
    }
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

int takeFlags() {
    const int flags = core::raisedFloatFlags();
    core::clearFloatFlags();
    return flags;
}

// Paints lines [0, count) in units of neighbouring lines, on the calling
// thread and helper threads. A unit is painted with the fast kernels; only
// if it raised a flag are its lines painted again one by one with the exact
// kernels, to learn which lines raised what.
class LineRunner {
public:
    using Paint = std::function<void(int first, int last, bool exact)>;

    // Units hold a multiple of `lineMultiple` lines where they can (the
    // plane kernels take the columns of a row eight at a time).
    LineRunner(int count, int lineLength, int lineMultiple, std::vector<int> gridFlags)
        : count_(count), lineFlags_(std::move(gridFlags)) {
        threads_ = threadCount();
        const int byPixels = std::max(1, (UnitPixels + lineLength - 1) / std::max(lineLength, 1));
        const int bySpread = std::max(1, count / (threads_ * UnitsPerThread));
        perUnit_ = std::min(byPixels, bySpread);
        perUnit_ = std::min(count, (perUnit_ + lineMultiple - 1) / lineMultiple * lineMultiple);
        units_ = (count + perUnit_ - 1) / perUnit_;
        threads_ = std::min(threads_, units_);
    }

    // The calling thread paints units too and reports the lines done so far
    // after each of its own units.
    void run(const Paint& paint, const LineDone& lineDone) {
        if (count_ <= 0)
            return;
        std::vector<std::thread> helpers;
        std::vector<char> done(units_, 0);
        std::mutex mutex;
        std::condition_variable ready;
        std::atomic<int> next{0};
        std::atomic<bool> stop{false};
        std::vector<int> flags(count_, 0);

        auto paintUnit = [&](int unit) {
            const int first = unit * perUnit_;
            const int last = std::min(count_, first + perUnit_);
            core::clearFloatFlags();
            paint(first, last, false);
            if (takeFlags() != 0) {
                for (int line = first; line < last; ++line) {
                    paint(line, line + 1, true);
                    flags[line] = takeFlags();
                }
            }
            {
                std::lock_guard lock(mutex);
                done[unit] = 1;
            }
            ready.notify_one();
        };
        auto help = [&] {
            for (int unit; (unit = next.fetch_add(1)) < units_ && !stop.load();)
                paintUnit(unit);
        };

        int reported = 0;
        // Reports the lines of the units done in a row from the first; with
        // `all`, waits for every unit.
        auto report = [&](bool all) {
            while (reported < units_) {
                int upTo = reported;
                {
                    std::unique_lock lock(mutex);
                    if (all)
                        ready.wait(lock, [&] { return done[reported] != 0; });
                    while (upTo < units_ && done[upTo])
                        ++upTo;
                }
                for (; reported < upTo; ++reported) {
                    const int first = reported * perUnit_;
                    const int last = std::min(count_, first + perUnit_);
                    for (int line = first; line < last && fault_ == 0; ++line) {
                        const int f = flags[line] | lineFlags_[line];
                        if (f != 0)
                            fault_ = f;
                        else if (lineDone)
                            lineDone(line);
                    }
                }
                if (!all)
                    return;
            }
        };

        try {
            for (int i = 1; i < threads_; ++i)
                helpers.emplace_back(help);
            for (int unit; (unit = next.fetch_add(1)) < units_;) {
                paintUnit(unit);
                report(false);
            }
            report(true);
        } catch (...) {
            stop.store(true);
            for (std::thread& t : helpers)
                t.join();
            throw;
        }
        for (std::thread& t : helpers)
            t.join();
        if (fault_ != 0)
            core::throwForFloatFlags(fault_);
    }

private:
    int count_;
    std::vector<int> lineFlags_;
    int threads_ = 1;
    int perUnit_ = 1;
    int units_ = 0;
    int fault_ = 0;
};

} // namespace

int setRenderThreads(int count) {
    return threadSetting.exchange(count, std::memory_order_relaxed);
}

int renderThreads() {
    return threadCount();
}

void paintPlaneRows(const PlanePicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                    const LineDone& lineDone) {
    const int width = picture.width;
    const int height = picture.height;
    if (width <= 0 || rowBegin >= rowEnd)
        return;

    // The points as the one-by-one renderer accumulates them. Every column
    // steps through all rows (one step past the last), which belongs to the
    // first column's faults; the step to the next column belongs to its own.
    core::clearFloatFlags();
    const double stepX = planeStepX(picture.view, width);
    const double stepY = planeStepY(picture.view, height);
    std::vector<double> rowIm(height);
    double im = picture.view.YTo;
    for (int y = 0; y < height; ++y) {
        rowIm[y] = im;
        im = im - stepY;
    }
    std::vector<int> gridFlags(width, 0);
    gridFlags[0] = takeFlags();
    std::vector<double> columnRe(width);
    auto columns = [&](bool perColumn) {
        double re = picture.view.XFrom;
        for (int x = 0; x < width; ++x) {
            columnRe[x] = re;
            re = re + stepX;
            if (perColumn)
                gridFlags[x] |= takeFlags();
        }
    };
    columns(false);
    if (takeFlags() != 0)
        columns(true); // only to learn which columns raised what

    PlaneBlock block;
    block.columnRe = columnRe.data();
    block.rowIm = rowIm.data();
    block.rowBegin = rowBegin;
    block.rowEnd = rowEnd;
    block.julia = picture.julia;
    block.juliaRe = picture.juliaRe;
    block.juliaIm = picture.juliaIm;
    block.maxIterations = picture.maxIterations;
    const bool counts = picture.palette != Palette::Classic;
    block.base = counts ? CountBase : picture.base;
    block.colourStep = counts ? 1 : 255 / picture.maxIterations;
    block.sink = sink;
    LineRunner(width, rowEnd - rowBegin, 8, std::move(gridFlags))
        .run(
            [&](int first, int last, bool exact) {
                PlaneBlock part = block;
                part.columnBegin = first;
                part.columnEnd = last;
                paintPlaneBlock(part, exact);
                if (counts)
                    colourCounts(picture, part);
            },
            lineDone);
}

void paintNewtonRows(const NewtonPicture& picture, int rowBegin, int rowEnd, const PixelSink& sink,
                     const LineDone& lineDone) {
    const int width = picture.width;
    if (width <= 0 || rowBegin >= rowEnd)
        return;

    // Every row computes every column's start value; those faults belong to
    // the first row.
    core::clearFloatFlags();
    std::vector<double> columnRe(width);
    for (int x = 0; x < width; ++x)
        columnRe[x] = (x - picture.view.CentreX) / picture.view.SizeConstant;
    std::vector<int> gridFlags(rowEnd - rowBegin, 0);
    gridFlags[0] = takeFlags();
    std::vector<double> rowIm(rowEnd);
    auto rows = [&](bool perRow) {
        for (int y = rowBegin; y < rowEnd; ++y) {
            rowIm[y] = (picture.view.CentreY - y) / picture.view.SizeConstant;
            if (perRow)
                gridFlags[y - rowBegin] |= takeFlags();
        }
    };
    rows(false);
    if (takeFlags() != 0)
        rows(true); // only to learn which rows raised what

    NewtonBlock block;
    block.columnRe = columnRe.data();
    block.rowIm = rowIm.data();
    block.columnBegin = 0;
    block.columnEnd = width;
    block.maxIterations = picture.maxIterations;
    block.sink = sink;
    LineRunner(rowEnd - rowBegin, width, 1, std::move(gridFlags))
        .run(
            [&](int first, int last, bool) {
                NewtonBlock part = block;
                part.rowBegin = rowBegin + first;
                part.rowEnd = rowBegin + last;
                paintNewtonBlock(part);
            },
            lineDone ? LineDone([&](int line) { lineDone(rowBegin + line); }) : LineDone());
}

} // namespace vortexa
