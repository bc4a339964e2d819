/*
 * Settles the colouring of a deep picture and paints its bands. An automatic cycle and origin are
 * found first, by counting a grid of single pixels over several threads and taking statistics of
 * the result. DeepPainter then counts a whole band into its own buffers and either colours those
 * counts or copies them out. The buffers remember which rows they hold, so painting a band and
 * then asking for its counts computes it once. Cancelling surfaces as RenderCancelled in both
 * stages.
 */
#include "DeepPainter.h"

#include "DeepColour.h"

#include <algorithm>
#include <array>
#include <thread>

namespace vortexa::deep {

namespace {

// The automatic colouring looks at this many pixels a side, spread evenly
// over the picture.
constexpr int SampleSide = 48;

} // namespace

// Takes the middle pixel of each grid cell: 800 pixels over 48 columns give x = 8 for the first
// and 791 for the last. A side of 48 pixels or fewer has one column per pixel, and the formula
// then yields i itself. The 64-bit product avoids overflow on wide pictures.
std::vector<std::array<int, 2>> colourSamplePixels(int width, int height) {
    const int columns = std::min(width, SampleSide), rows = std::min(height, SampleSide);
    std::vector<std::array<int, 2>> pixels;
    pixels.reserve(std::size_t(columns) * std::size_t(rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            pixels.push_back({int((2 * std::int64_t(i) + 1) * width / (2 * columns)),
                              int((2 * std::int64_t(j) + 1) * height / (2 * rows))});
    return pixels;
}

DeepColouring colouringOfSamples(Palette palette, double cycle,
                                 std::vector<std::uint32_t> samples) {
    DeepColouring colouring{palette, cycle, 0, {}};
    // Classic colours use neither cycle nor origin, so the samples may be empty here.
    if (palette == Palette::Classic)
        return colouring;
    // Starting from DeepBlack means black samples cannot move the minimum. If it is still
    // DeepBlack at the end, no sample escaped and the origin becomes 0.
    std::uint32_t origin = DeepBlack;
    for (std::uint32_t c : samples)
        origin = std::min(origin, c);
    colouring.origin = origin == DeepBlack ? 0 : origin;
    // A positive cycle is the caller's choice and stays; zero or less asks for the automatic one.
    if (colouring.cycle <= 0)
        colouring.cycle = autoCycleLength(palette, samples);
    return colouring;
}

DeepColouring resolvedColouring(const DeepScene& scene, Palette palette, const ColourStyle& style,
                                double cycle, int threads, const std::atomic<bool>* cancel) {
    auto styled = [&style](DeepColouring colouring) {
        colouring.style = style;
        return colouring;
    };
    if (palette == Palette::Classic)
        return styled(colouringOfSamples(palette, cycle, {}));
    const std::vector<std::array<int, 2>> pixels =
        colourSamplePixels(scene.pictureWidth(), scene.pictureHeight());
    std::vector<std::uint32_t> samples(pixels.size());
    // Every sample is one pixel, painted on the calling worker: starting
    // threads for each would cost far more than the pixel.
    DeepRun one;
    one.threads = 1;
    one.cancel = cancel;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        // The shared counter hands each index to one worker, so the writes to samples need no
        // lock. A cancelled sample sets stopped, which ends the other workers at their next check.
        for (std::size_t k = next++; k < samples.size() && !stopped; k = next++)
            if (!paintDeepCounts(scene, {pixels[k][0], pixels[k][1], 1, 1}, &samples[k], 1, one))
                stopped = true;
    };
    const int workers =
        threads > 0 ? threads : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too.
    for (int t = 1; t < workers; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    // This must come before the samples are used: unfinished ones still hold 0 and would pull the
    // origin down.
    if (stopped)
        throw RenderCancelled();
    return styled(colouringOfSamples(palette, cycle, std::move(samples)));
}

core::Colour deepPixelColour(const DeepColouring& colouring, std::uint32_t count,
                             const EscapeDetail* detail, std::uint32_t limit, SetKind set) {
    const Palette palette = colouring.palette;
    // Without a detail there is nothing to style, and black pixels take their plain colour even
    // when one is given.
    if (!detail || count == DeepBlack)
        return palette == Palette::Classic
                   ? classicColour(count, limit, set)
                   : cycledColour(palette, count, colouring.cycle, colouring.origin);
    const ColourStyle& style = colouring.style;
    // Count colouring keeps the whole count and so shows bands, while the other smooth palette
    // colourings use the continuous count.
    const core::Colour base =
        palette == Palette::Classic ? classicColour(count, limit, set)
        : style.colouring == EscapeColouring::Count
            ? cycledColour(palette, count, colouring.cycle, colouring.origin)
            : smoothCycledColour(palette, detail->smooth, colouring.cycle, colouring.origin);
    return styledColour(base, *detail, style);
}

// The last column is read through scene_, not the parameter, which has been moved from by then.
// This relies on scene_ being declared before the column members.
DeepPainter::DeepPainter(std::shared_ptr<const DeepScene> scene, const DeepColouring& colouring,
                         int threads, const std::atomic<bool>* cancel, std::optional<CropRect> crop)
    : scene_(std::move(scene)), colouring_(colouring), threads_(threads), cancel_(cancel),
      columnBegin_(crop ? crop->x : 0),
      columnEnd_(crop ? crop->x + crop->width : scene_->pictureWidth()) {}

void DeepPainter::count(int rowBegin, int rowEnd, const LineDone& lineDone) {
    // The band is already held, so nothing is computed and lineDone is not called a second time.
    if (rowBegin == countedBegin_ && rowEnd == countedEnd_)
        return;
    const int columns = columnEnd_ - columnBegin_;
    counts_.resize(std::size_t(rowEnd - rowBegin) * std::size_t(columns));
    // details_ stays empty when the style needs none, and its emptiness is what the later code
    // tests.
    if (colouring_.style.needsDetail())
        details_.resize(counts_.size());
    // The old band is forgotten before its buffers are overwritten, so a cancelled or failed paint
    // cannot leave half-written counts marked as a finished band.
    countedBegin_ = countedEnd_ = -1;
    DeepRun run;
    run.threads = threads_;
    run.cancel = cancel_;
    if (!paintDeepCounts(*scene_, {columnBegin_, rowBegin, columns, rowEnd - rowBegin},
                         counts_.data(), columns, details_.empty() ? nullptr : details_.data(),
                         columns, run))
        throw RenderCancelled();
    countedBegin_ = rowBegin;
    countedEnd_ = rowEnd;
    // Lines are reported only once the whole band is counted, in order and from the calling
    // thread.
    if (lineDone)
        for (int y = rowBegin; y < rowEnd; ++y)
            lineDone(y);
}

void DeepPainter::paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                            const LineDone& lineDone) {
    if (rowBegin >= rowEnd || columnBegin_ >= columnEnd_)
        return;
    count(rowBegin, rowEnd, lineDone);
    const int columns = columnEnd_ - columnBegin_;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const std::ptrdiff_t first = std::ptrdiff_t(y - rowBegin) * columns;
        // sink.out points at row outRowBegin and column 0 of the picture, so columns are indexed
        // absolutely and those outside the crop stay untouched.
        core::Colour* out = sink.out + std::ptrdiff_t(y - sink.outRowBegin) * sink.stride;
        for (int i = 0; i < columns; ++i)
            out[columnBegin_ + i] =
                colour(counts_[std::size_t(first + i)],
                       details_.empty() ? nullptr : &details_[std::size_t(first + i)]);
    }
}

core::Colour DeepPainter::colour(std::uint32_t count, const EscapeDetail* detail) const {
    return deepPixelColour(colouring_, count, detail, scene_->view().limit, scene_->view().set);
}

void DeepPainter::countRows(int rowBegin, int rowEnd, std::uint32_t* counts, std::ptrdiff_t stride,
                            const LineDone& lineDone) {
    if (rowBegin >= rowEnd || columnBegin_ >= columnEnd_)
        return;
    count(rowBegin, rowEnd, lineDone);
    const int columns = columnEnd_ - columnBegin_;
    // Unlike a sink, the target's first row is rowBegin itself; columns are still placed by their
    // position in the picture.
    for (int y = rowBegin; y < rowEnd; ++y)
        std::copy_n(counts_.data() + std::ptrdiff_t(y - rowBegin) * columns, columns,
                    counts + std::ptrdiff_t(y - rowBegin) * stride + columnBegin_);
}

} // namespace vortexa::deep
