#include "ExpMap.h"

#include "BandPainter.h"
#include "DeepPainter.h"
#include "DeepRender.h"
#include "MpfrNumber.h"

#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortexa::deep {

namespace {

constexpr double Pi = 3.14159265358979323846;
// Octaves of radius that one scene's tables serve: deeper rows get tables
// made for their own small offsets, which skip far more steps.
constexpr int BandOctaves = 8;
// A band scene is square; its half diagonal, 0.707 of its width, must
// cover the band's largest radius.
constexpr double SceneWidthOverRadius = 1.5;
// The most bytes a strip may hold.
constexpr std::int64_t MaxStripBytes = std::int64_t(1) << 30;

struct CellDetail {
    float smoothFraction = 0; // the continuous count less the count
    float distance = 0;       // in units of the cell's radius
    float normalRe = 0, normalIm = 0;
};

double toDouble(const MpfrNumber& n) {
    return mpfr_get_d(n.get(), MPFR_RNDN);
}

} // namespace

struct ExpMapStrip {
    // The frames' size in pixels (times the samples a side).
    int width = 0, height = 0;
    int frames = 2;
    // P less a frame's centre, in frame widths: the same for every frame.
    double ure = 0, uim = 0;
    // Logs are natural and relative to the first frame's width.
    double zoomLog = 0; // of the last frame's width
    double topLog = 0;  // of row 0's radius
    int columns = 0;
    double step = 0; // 2 pi / columns: the angle between columns, the log between rows
    long firstRow = 0;
    int rows = 0;
    // A pixel's least radius from P in frame widths: half a pixel, or its
    // distance when P lies outside the frames.
    double nearest = 0;
    // The colouring of frames firstFrame, firstFrame + 1, ..., its automatic
    // values from the frame's own sample pixels.
    int firstFrame = 0;
    std::vector<DeepColouring> colourings;
    std::uint32_t limit = 1;
    SetKind set = SetKind::Mandelbrot;
    std::vector<std::uint32_t> counts;
    std::vector<CellDetail> details; // empty when the style needs none

    double frameLog(int frame) const { return zoomLog * frame / (frames - 1); }
    // The row, counted from row 0, of a radius of log `radiusLog`.
    double rowAt(double radiusLog) const { return (topLog - radiusLog) / step; }
    // Cell (row, column)'s radius over a frame's pixel spacing.
    double radiusInPixels(int row, int frame) const {
        return std::exp(topLog - step * double(firstRow + row) - frameLog(frame)) * width;
    }
};

namespace {

// A frame resampled from the strip.
class ExpMapPainter : public BandPainter {
public:
    ExpMapPainter(std::shared_ptr<const ExpMapStrip> strip, int frame, int width, int height,
                  const ColourStyle& style, const std::optional<CropRect>& crop)
        : strip_(std::move(strip)), frame_(frame), width_(width), height_(height),
          columnBegin_(crop ? crop->x : 0), columnEnd_(crop ? crop->x + crop->width : width) {
        colouring_ = strip_->colourings.at(std::size_t(frame - strip_->firstFrame));
        colouring_.style = style;
    }

    int lines() const override { return height_; }

    void paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                   const LineDone& lineDone) override {
        const ExpMapStrip& s = *strip_;
        for (int y = rowBegin; y < rowEnd; ++y) {
            core::Colour* out = sink.out + std::ptrdiff_t(y - sink.outRowBegin) * sink.stride;
            for (int x = columnBegin_; x < columnEnd_; ++x) {
                const Place p = place(x, y);
                const double whole = std::floor(p.row);
                const double ty = p.row - whole;
                const int r0 = int(long(whole) - s.firstRow);
                const int r1 = std::min(r0 + 1, s.rows - 1);
                const int c0 = int(std::floor(p.column));
                const double tx = p.column - c0;
                const int c1 = (c0 + 1) % s.columns;
                const double weights[4] = {(1 - ty) * (1 - tx), (1 - ty) * tx, ty * (1 - tx),
                                           ty * tx};
                const core::Colour colours[4] = {colour(r0, c0), colour(r0, c1), colour(r1, c0),
                                                 colour(r1, c1)};
                out[x] = mix(colours, weights);
            }
            if (lineDone)
                lineDone(y);
        }
    }

private:
    struct Place {
        double row, column; // row from row 0, inside the strip's; column in [0, columns)
    };

    Place place(int x, int y) const {
        const ExpMapStrip& s = *strip_;
        // The pixel's offset from P, in frame widths, as the frame's painter
        // places the pixel.
        const double twoW = 2.0 * width_;
        const double dx = double(2L * x - width_) / twoW - s.ure;
        const double dy = double(long(height_) - 2L * y) / twoW - s.uim;
        const double rho = std::max(std::hypot(dx, dy), s.nearest);
        const double row = std::clamp(s.rowAt(s.frameLog(frame_) + std::log(rho)),
                                      double(s.firstRow), double(s.firstRow + s.rows - 1));
        double angle = std::atan2(dy, dx);
        if (angle < 0)
            angle += 2 * Pi;
        const double column = std::fmod(angle / s.step, double(s.columns));
        return {row, column};
    }

    std::size_t cell(int row, int column) const {
        return std::size_t(row) * std::size_t(strip_->columns) + std::size_t(column);
    }

    core::Colour colour(int row, int column) const {
        const ExpMapStrip& s = *strip_;
        const std::size_t i = cell(row, column);
        const std::uint32_t count = s.counts[i];
        if (s.details.empty())
            return deepPixelColour(colouring_, count, nullptr, s.limit, s.set);
        const CellDetail& c = s.details[i];
        EscapeDetail d;
        d.smooth = double(count) + c.smoothFraction;
        d.distance = double(c.distance) * s.radiusInPixels(row, frame_);
        d.normalRe = c.normalRe;
        d.normalIm = c.normalIm;
        return deepPixelColour(colouring_, count, &d, s.limit, s.set);
    }

    static core::Colour mix(const core::Colour (&colours)[4], const double (&weights)[4]) {
        core::Colour result = 0;
        for (int shift : {0, 8, 16}) {
            double v = 0;
            for (int i = 0; i < 4; ++i)
                v += weights[i] * double((colours[i] >> shift) & 0xFF);
            result |= core::Colour(std::clamp(std::lround(v), 0L, 255L)) << shift;
        }
        return result;
    }

    std::shared_ptr<const ExpMapStrip> strip_;
    int frame_, width_, height_;
    int columnBegin_, columnEnd_;
    DeepColouring colouring_;
};

} // namespace

ExpMapMovie::ExpMapMovie(const DeepPicture& picture, const DeepMovie& movie, int samples,
                         const std::function<void(int)>& progress)
    : picture_(picture), movie_(movie) {
    checkDeepMovie(movie);
    movie_.end.limit = movie.start.limit;
    const DeepView& start = movie_.start;
    const DeepView& end = movie_.end;
    auto strip = std::make_shared<ExpMapStrip>();
    ExpMapStrip& s = *strip;
    s.width = picture.width * samples;
    s.height = picture.height * samples;
    s.frames = movie.frames;
    s.limit = start.limit;
    s.set = start.set;

    // The fixed point P = start + w0 (end - start) / (w0 - w1), in the
    // precision deepFrameView moves the frames in.
    const long precision = std::max(precisionBits(start), precisionBits(end));
    const long bits = precision + 32;
    MpfrNumber w0(bits, normalizedNumber(start.width, "width"));
    MpfrNumber w1(bits, normalizedNumber(end.width, "width"));
    MpfrNumber shrink(bits), ratio(bits);
    mpfr_sub(shrink.get(), w0.get(), w1.get(), MPFR_RNDN);
    if (mpfr_zero_p(shrink.get()))
        throw OptionError("--expmap needs a zoom: the two views have the same width");
    mpfr_div(ratio.get(), w1.get(), w0.get(), MPFR_RNDN);
    mpfr_log(ratio.get(), ratio.get(), MPFR_RNDN);
    s.zoomLog = toDouble(ratio);
    std::string centre[2];
    double u[2];
    const std::string* from[2] = {&start.re, &start.im};
    const std::string* to[2] = {&end.re, &end.im};
    for (int i = 0; i < 2; ++i) {
        MpfrNumber a(bits, normalizedNumber(*from[i], "re")),
            b(bits, normalizedNumber(*to[i], "re"));
        mpfr_sub(b.get(), b.get(), a.get(), MPFR_RNDN);
        mpfr_div(b.get(), b.get(), shrink.get(), MPFR_RNDN);
        u[i] = toDouble(b);
        mpfr_mul(b.get(), b.get(), w0.get(), MPFR_RNDN);
        mpfr_add(b.get(), b.get(), a.get(), MPFR_RNDN);
        centre[i] = b.text();
    }
    s.ure = u[0];
    s.uim = u[1];

    // The radii a frame spans, in frame widths: to its farthest corner, and
    // from its nearest point to P or half a pixel, whichever is more.
    const double halfWidth = 0.5, halfHeight = 0.5 * s.height / s.width;
    double farthest = 0;
    for (double cx : {-halfWidth, halfWidth})
        for (double cy : {-halfHeight, halfHeight})
            farthest = std::max(farthest, std::hypot(cx - s.ure, cy - s.uim));
    const double nearest = s.nearest =
        std::max(std::hypot(std::max(std::fabs(s.ure) - halfWidth, 0.0),
                            std::max(std::fabs(s.uim) - halfHeight, 0.0)),
                 0.5 / s.width);
    // A cell at the farthest corner no wider than a pixel there.
    s.columns = int(std::ceil(2 * Pi * s.width * farthest / 8)) * 8;
    s.step = 2 * Pi / s.columns;
    s.topLog = std::max(0.0, s.zoomLog) + std::log(farthest);
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (int frame : {movie.first, movie.last}) {
        top = std::min(top, s.rowAt(s.frameLog(frame) + std::log(farthest)));
        bottom = std::max(bottom, s.rowAt(s.frameLog(frame) + std::log(nearest)));
    }
    s.firstRow = std::max(0L, long(std::floor(top)));
    const long lastRow = long(std::ceil(bottom)) + 1;
    const std::int64_t cells = std::int64_t(lastRow - s.firstRow + 1) * s.columns;
    const bool detail = picture.style.needsDetail();
    const std::int64_t cellBytes =
        std::int64_t(sizeof(std::uint32_t) + (detail ? sizeof(CellDetail) : 0));
    if (cells > MaxStripBytes / cellBytes)
        throw OptionError("the exponential map of this movie would hold " + std::to_string(cells) +
                          " cells, more than " + std::to_string(MaxStripBytes / cellBytes) +
                          ": a smaller picture or a shallower zoom");
    s.rows = int(lastRow - s.firstRow + 1);
    s.counts.resize(std::size_t(cells));
    if (detail)
        s.details.resize(std::size_t(cells));

    std::vector<double> cosines(std::size_t(s.columns)), sines(std::size_t(s.columns));
    for (int k = 0; k < s.columns; ++k) {
        cosines[std::size_t(k)] = std::cos(s.step * k);
        sines[std::size_t(k)] = std::sin(s.step * k);
    }
    const Wide firstWidth = wideFromText(normalizedNumber(start.width, "width"));
    // w0 exp(log), its power of two kept apart.
    const auto widthAt = [&](double log) {
        const double log2 = log / std::log(2.0), whole = std::floor(log2);
        return mul(firstWidth, wide(std::exp2(log2 - whole), long(whole)));
    };
    s.firstFrame = movie.first;
    s.colourings.assign(std::size_t(movie.last - movie.first + 1),
                        colouringOfSamples(picture.palette, picture.cycle, {}));
    const std::vector<std::array<int, 2>> samplePixels =
        picture.palette == Palette::Classic ? std::vector<std::array<int, 2>>()
                                            : colourSamplePixels(s.width, s.height);
    // Bands on a fixed grid of rows, whatever the frame range.
    const long band = std::max(1L, long(std::ceil(BandOctaves * std::log(2.0) / s.step)));
    std::mutex reportLock;
    int lastPercent = -1;
    std::vector<WideComplex> offsets;
    std::vector<EscapeDetail> bandDetails;
    for (long bandRow = s.firstRow / band * band; bandRow <= lastRow; bandRow += band) {
        const long rowBegin = std::max(bandRow, s.firstRow);
        const long rowEnd = std::min(bandRow + band, lastRow + 1);
        // The band's scene: centred on P, wide enough for the band's first row.
        DeepView view = start;
        view.re = centre[0];
        view.im = centre[1];
        MpfrNumber width(64, normalizedNumber(start.width, "width")), factor(64);
        mpfr_set_d(factor.get(), s.topLog - s.step * double(bandRow), MPFR_RNDN);
        mpfr_exp(factor.get(), factor.get(), MPFR_RNDN);
        mpfr_mul(width.get(), width.get(), factor.get(), MPFR_RNDN);
        mpfr_mul_d(width.get(), width.get(), SceneWidthOverRadius, MPFR_RNDN);
        view.width = width.text();
        std::optional<DeepScene> scene;
        try {
            scene.emplace(view, 1, 1, precision, picture.cancel);
        } catch (const DeepCancelled&) {
            throw RenderCancelled();
        }
        const std::size_t n = std::size_t(rowEnd - rowBegin) * std::size_t(s.columns);
        offsets.resize(n);
        for (long j = rowBegin; j < rowEnd; ++j) {
            const Wide radius = widthAt(s.topLog - s.step * double(j));
            WideComplex* row = offsets.data() + std::size_t(j - rowBegin) * std::size_t(s.columns);
            for (int k = 0; k < s.columns; ++k)
                row[k] = wideComplex(radius.m * cosines[std::size_t(k)],
                                     radius.m * sines[std::size_t(k)], radius.e);
        }
        // The automatic colouring of each frame whose farthest corner lies
        // in this band, from the frame's sample pixels as its painter takes
        // them, on this band's scene (its tables hold out to that corner).
        for (int frame = movie.first; frame <= movie.last && !samplePixels.empty(); ++frame) {
            const long corner = long(std::floor(s.rowAt(s.frameLog(frame) + std::log(farthest))));
            if (corner < bandRow || corner >= bandRow + band)
                continue;
            const Wide w = widthAt(s.frameLog(frame));
            std::vector<WideComplex> places;
            places.reserve(samplePixels.size());
            const double twoW = 2.0 * s.width;
            for (const auto& [x, y] : samplePixels)
                places.push_back(wideComplex(w.m * (double(2L * x - s.width) / twoW - s.ure),
                                             w.m * (double(long(s.height) - 2L * y) / twoW - s.uim),
                                             w.e));
            std::vector<std::uint32_t> counts(places.size());
            DeepRun run;
            run.threads = picture.threads;
            run.cancel = picture.cancel;
            if (!paintDeepPoints(*scene, places.data(), places.size(), 64, counts.data(), nullptr,
                                 run))
                throw RenderCancelled();
            s.colourings[std::size_t(frame - movie.first)] =
                colouringOfSamples(picture.palette, picture.cycle, std::move(counts));
        }
        const std::size_t first = std::size_t(rowBegin - s.firstRow) * std::size_t(s.columns);
        if (detail)
            bandDetails.assign(n, EscapeDetail{});
        DeepRun run;
        run.threads = picture.threads;
        run.cancel = picture.cancel;
        run.rowDone = [&](int done) {
            const int percent = int((rowBegin - s.firstRow + done) * 100 / s.rows);
            const std::lock_guard lock(reportLock);
            if (percent != lastPercent && progress) {
                lastPercent = percent;
                progress(percent);
            }
        };
        if (!paintDeepPoints(*scene, offsets.data(), n, s.columns, s.counts.data() + first,
                             detail ? bandDetails.data() : nullptr, run))
            throw RenderCancelled();
        if (detail)
            for (std::size_t i = 0; i < n; ++i) {
                const EscapeDetail& d = bandDetails[i];
                const long j = rowBegin + long(i / std::size_t(s.columns));
                // The scene's pixel spacing is its width; a cell's unit its radius.
                const double unit = SceneWidthOverRadius * std::exp(s.step * double(j - bandRow));
                CellDetail& c = s.details[first + i];
                c.smoothFraction = float(d.smooth - double(s.counts[first + i]));
                c.distance = float(std::min(d.distance * unit, 1e30));
                c.normalRe = float(d.normalRe);
                c.normalIm = float(d.normalIm);
            }
    }
    strip_ = std::move(strip);
}

ExpMapMovie::~ExpMapMovie() = default;

int ExpMapMovie::columns() const {
    return strip_->columns;
}
int ExpMapMovie::rows() const {
    return strip_->rows;
}

PictureJob ExpMapMovie::frameJob(int frame) const {
    if (frame < movie_.first || frame > movie_.last)
        throw std::out_of_range("frame " + std::to_string(frame) +
                                " is outside the strip's frames");
    PictureJob job =
        deepPictureJob(deepFrameView(movie_.start, movie_.end, frame, movie_.frames), picture_);
    job.painter = [strip = strip_, frame, picture = picture_](const std::optional<CropRect>& crop,
                                                              int samples) {
        return std::unique_ptr<BandPainter>(std::make_unique<ExpMapPainter>(
            strip, frame, picture.width * samples, picture.height * samples, picture.style, crop));
    };
    return job;
}

void renderExpMapMovie(const BatchOptions& options, const DeepPicture& picture,
                       const DeepMovie& movie, const std::function<void(int)>& progress) {
    checkDeepMovie(movie);
    DeepView end = movie.end;
    end.limit = movie.start.limit;
    // Frames wide enough for the double renderer are rendered as the movie
    // renders them: its vector loops outrun the deep engine many times over
    // there (a wide frame's black pixels run to the limit), so the strip
    // serves only the deep frames.
    const int count = movie.last - movie.first + 1;
    std::vector<bool> isDeep(std::size_t(count), false);
    int deepFirst = movie.last + 1, deepLast = movie.first - 1;
    for (int frame = movie.first; frame <= movie.last; ++frame)
        if (belowTakeOver(deepFrameView(movie.start, end, frame, movie.frames))) {
            isDeep[std::size_t(frame - movie.first)] = true;
            deepFirst = std::min(deepFirst, frame);
            deepLast = std::max(deepLast, frame);
        }
    // Progress: a frame weighs one, a deep frame's share of the strip nine
    // tenths of it and its resampling the rest.
    double done = 0;
    const auto report = [&](double part) {
        if (progress)
            progress(int(100 * (done + part) / count));
    };
    std::optional<ExpMapMovie> map;
    if (deepFirst <= deepLast) {
        DeepMovie part = movie;
        part.first = deepFirst;
        part.last = deepLast;
        const double deepCount = double(std::count(isDeep.begin(), isDeep.end(), true));
        map.emplace(picture, part, std::max(1, options.supersample),
                    [&](int percent) { report(0.9 * deepCount * percent / 100); });
        done = 0.9 * deepCount;
    }
    for (int frame = movie.first; frame <= movie.last;) {
        if (isDeep[std::size_t(frame - movie.first)]) {
            BatchOptions frameOptions = options;
            frameOptions.output = movie.framePath(frame);
            renderPicture(frameOptions, map->frameJob(frame),
                          [&](int percent) { report(0.1 * percent / 100); });
            done += 0.1;
            ++frame;
            continue;
        }
        DeepMovie wide = movie;
        wide.first = frame;
        while (frame <= movie.last && !isDeep[std::size_t(frame - movie.first)])
            ++frame;
        wide.last = frame - 1;
        const int frames = wide.last - wide.first + 1;
        renderDeepZoomMovie(options, picture, wide,
                            [&](int percent) { report(double(frames) * percent / 100); });
        done += frames;
    }
}

} // namespace vortexa::deep
