/*
 * Anti-aliases a fractal by painting it several times larger and averaging each square block of
 * samples into one pixel. finerPicture gives the enlarged description; the painter made from it
 * goes to supersampled, whose wrapper has it fill one strip at a time and shrinks that strip into
 * the caller's sink. Averages are taken in linear light through a table built once and shared by
 * the painters.
 */
#include "Supersample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vortexa {

namespace {

// A strip of about 16 MB of samples, as the batch renderer's bands are.
constexpr std::int64_t StripSamples = std::int64_t(1) << 22;

// The light an sRGB channel level in [0, 1] stands for (IEC 61966-2-1).
double decodedLight(double level) {
    return level <= 0.04045 ? level / 12.92 : std::pow((level + 0.055) / 1.055, 2.4);
}

class LinearLight {
public:
    LinearLight() {
        for (int v = 0; v < 256; ++v) {
            light_[v] = decodedLight(v / 255.0);
            // The light half a step below v: from there on, v is the nearest.
            threshold_[v] = v == 0 ? 0.0 : decodedLight((v - 0.5) / 255.0);
        }
    }
    // The mask lets callers pass a colour merely shifted, with higher channels still above the low
    // byte.
    double light(std::uint32_t channel) const { return light_[channel & 0xFF]; }
    // The channel level nearest to the light, as a rounded encoding gives it
    // (the thresholds rise with v, so a search finds it without pow).
    std::uint32_t channel(double light) const {
        // Counts the thresholds from level 1 up that are at or below the light, so 0 gives 0 and a
        // mean rounded just past 1 still gives 255. Half black, half white is light 0.5, which
        // gives 188, not 128.
        return std::uint32_t(std::upper_bound(threshold_.begin() + 1, threshold_.end(), light) -
                             (threshold_.begin() + 1));
    }

private:
    std::array<double, 256> light_{}, threshold_{};
};

const LinearLight& linearLight() {
    static const LinearLight table;
    return table;
}

class SupersamplePainter : public BandPainter {
public:
    SupersamplePainter(std::unique_ptr<BandPainter> finer, int samples, int width)
        : finer_(std::move(finer)), samples_(samples), width_(width) {}

    int lines() const override { return finer_->lines(); }

    void paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                   const LineDone& lineDone) override {
        const int n = samples_;
        const std::ptrdiff_t fineWidth = std::ptrdiff_t(width_) * n;
        // At width 1000 and n = 4 a pixel row takes 16000 samples, so a strip holds 262 rows. At
        // least one row is taken however wide the picture, and the inner max keeps clamp's bounds
        // in order for an empty range.
        const int stripRows = int(std::clamp<std::int64_t>(
            StripSamples / (std::int64_t(fineWidth) * n), 1, std::max(1, rowEnd - rowBegin)));
        strip_.resize(std::size_t(stripRows) * std::size_t(n) * std::size_t(fineWidth));
        const LinearLight& table = linearLight();
        const double weight = 1.0 / (n * n);
        for (int row = rowBegin; row < rowEnd; row += stripRows) {
            const int end = std::min(rowEnd, row + stripRows);
            // Passing row * n as the sink's first row makes each strip start at the front of
            // strip_.
            finer_->paintRows(row * n, end * n, {strip_.data(), fineWidth, row * n}, lineDone);
            for (int y = row; y < end; ++y) {
                const core::Colour* block = strip_.data() + std::ptrdiff_t(y - row) * n * fineWidth;
                core::Colour* out = sink.out + std::ptrdiff_t(y - sink.outRowBegin) * sink.stride;
                for (int x = 0; x < width_; ++x, block += n) {
                    double red = 0, green = 0, blue = 0;
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < n; ++i) {
                            const core::Colour c = block[j * fineWidth + i];
                            red += table.light(c);
                            green += table.light(c >> 8);
                            blue += table.light(c >> 16);
                        }
                    out[x] = table.channel(red * weight) | table.channel(green * weight) << 8 |
                             table.channel(blue * weight) << 16;
                }
            }
        }
    }

private:
    std::unique_ptr<BandPainter> finer_;
    int samples_, width_;
    // Scratch overwritten by each strip, so one painter must not run two paintRows calls at once.
    std::vector<core::Colour> strip_;
};

} // namespace

FractalPicture finerPicture(const FractalPicture& picture, int samples) {
    FractalPicture finer = picture;
    finer.width *= samples;
    finer.height *= samples;
    // Newton's view is measured in pixels and must grow with the picture; the plane rectangle
    // stays, as its step shrinks with the larger size.
    finer.newton.CentreX *= samples;
    finer.newton.CentreY *= samples;
    finer.newton.SizeConstant *= samples;
    return finer;
}

// `width` is the final picture's; `finer` must paint rows `samples` times as wide.
std::unique_ptr<BandPainter> supersampled(std::unique_ptr<BandPainter> finer, int samples,
                                          int width) {
    if (samples < 1 || samples > MaxSupersample)
        throw std::invalid_argument("supersampled: 1 to 8 samples a side");
    return std::make_unique<SupersamplePainter>(std::move(finer), samples, width);
}

} // namespace vortexa
