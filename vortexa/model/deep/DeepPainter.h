#pragma once
// The deep engine behind the batch pipeline's seam (BandPainter.h): a deep
// view's picture, band by band, its orbits computed once for the picture.
//
// The smooth palettes cycle through their colours every `cycle` steps from
// `origin` on (DeepColour.h). Their automatic values come from a fixed grid
// of the whole picture's pixels, never from the band or crop being painted,
// so that bands and crops of a picture join into the picture painted whole.

#include "BandPainter.h"
#include "BatchRender.h"
#include "DeepRender.h"
#include "Palette.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vortexa::deep {

struct DeepColouring {
    Palette palette = Palette::Classic;
    double cycle = 0; // steps per colour cycle; 0: automatic
    std::uint32_t origin = 0;
    ColourStyle style;
};

// The colouring with its automatic values taken from the scene's picture:
// its sample pixels are shared out once among `threads` workers (0: one per
// processor); a set `cancel` ends them with RenderCancelled.
DeepColouring resolvedColouring(const DeepScene& scene, Palette palette, const ColourStyle& style,
                                double cycle, int threads,
                                const std::atomic<bool>* cancel = nullptr);

// The pixels (x, y) of a width x height picture that the automatic colouring
// looks at, spread evenly over it.
std::vector<std::array<int, 2>> colourSamplePixels(int width, int height);
// The colouring with its automatic values taken from those pixels' counts.
DeepColouring colouringOfSamples(Palette palette, double cycle, std::vector<std::uint32_t> samples);

// A pixel's colour as DeepPainter paints it; `detail` only when the style
// needs it.
core::Colour deepPixelColour(const DeepColouring& colouring, std::uint32_t count,
                             const EscapeDetail* detail, std::uint32_t limit, SetKind set);

class DeepPainter : public BandPainter {
public:
    // Paints only the columns of `crop` when given (the rest of a band is
    // left as it was); cancel ends a band early with RenderCancelled.
    DeepPainter(std::shared_ptr<const DeepScene> scene, const DeepColouring& colouring, int threads,
                const std::atomic<bool>* cancel, std::optional<CropRect> crop);
    int lines() const override { return scene_->pictureHeight(); }
    void paintRows(int rowBegin, int rowEnd, const PixelSink& sink,
                   const LineDone& lineDone) override;
    bool hasCounts() const override { return true; }
    void countRows(int rowBegin, int rowEnd, std::uint32_t* counts, std::ptrdiff_t stride,
                   const LineDone& lineDone) override;

private:
    // The counts of the band's columns in counts_ (and their details in
    // details_ when the style needs them), kept for a countRows of the band
    // just painted.
    void count(int rowBegin, int rowEnd, const LineDone& lineDone);
    core::Colour colour(std::uint32_t count, const EscapeDetail* detail) const;

    std::shared_ptr<const DeepScene> scene_;
    DeepColouring colouring_;
    int threads_;
    const std::atomic<bool>* cancel_;
    int columnBegin_, columnEnd_;
    std::vector<std::uint32_t> counts_;
    std::vector<EscapeDetail> details_;
    int countedBegin_ = -1, countedEnd_ = -1;
};

} // namespace vortexa::deep
