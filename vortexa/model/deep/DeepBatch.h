#pragma once
// Deep views in the batch renderer: a view read from a file (a deep view
// file, or a parameter file's Mandelbrot or Julia rectangle as its centre
// and width) and changed by the command line's view options, then drawn by
// the engine that can draw it: the shallow double renderer while the width
// is above the take-over width (DeepView.h), the deep engine below it. Its
// PNG file keeps the view as a deep view file's text ("Vortexa deep view").

#include "BatchRender.h"
#include "DeepView.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace vortexa::deep {

// The view fields the command line may set; each overrides the file's.
struct ViewOptions {
    std::optional<SetKind> set;
    std::optional<std::string> re, im, width, juliaRe, juliaIm;
    bool any() const { return set || re || im || width || juliaRe || juliaIm; }
};

struct LoadedView {
    DeepView view;
    int width = 0, height = 0; // a parameter file's reference size; 0: none
};

// Reads a deep view file or a parameter file (by its first line) and checks
// it whole. Throws std::runtime_error naming the file.
LoadedView loadView(const std::string& path);

// The view with the options' fields put in; checkDeepView's error names the
// field at fault.
DeepView withOptions(DeepView view, const ViewOptions& options);

struct DeepPicture {
    int width = 0, height = 0;
    Palette palette = Palette::Classic;
    double cycle = 0; // smooth palettes: steps per colour cycle; 0 automatic
    ColourStyle style;
    int threads = 0;
    const std::atomic<bool>* cancel = nullptr;
};

// The batch job of the view's picture (the view checked first).
PictureJob deepPictureJob(const DeepView& view, const DeepPicture& picture);

// Frame `frame` (0 .. frames - 1) of a zoom movie from `start` to `end`,
// computed in arbitrary precision: the width changes by one factor per
// frame and the point both views show at the same place on the screen stays
// there, as the parameter files' movies move (Navigation.h). Frame 0 is
// start and the last frame end, texts and all.
DeepView deepFrameView(const DeepView& start, const DeepView& end, int frame, int frames);

// Renders frames first .. last of that movie (each frame's limit is
// start's) into framePath(frame) through renderPicture. A frame's bytes
// depend only on its number and the two views: every frame on one centre
// reuses one reference orbit, made for the movie's widest frame at its
// deepest frame's precision whichever frames a run renders.
struct DeepMovie {
    DeepView start, end;
    int frames = 2, first = 0, last = 1;
    std::function<std::string(int frame)> framePath;
};
// Checks both views, and that they draw the same set (std::runtime_error).
void checkDeepMovie(const DeepMovie& movie);
void renderDeepZoomMovie(const BatchOptions& options, const DeepPicture& picture,
                         const DeepMovie& movie, const std::function<void(int)>& progress);

} // namespace vortexa::deep
