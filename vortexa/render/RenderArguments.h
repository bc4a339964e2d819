#pragma once
// The arguments of `vortexa-render` taken apart, with nothing read, written
// or allocated beyond the texts: a usage error is found before any file is
// opened, and the parser can be run on any words at all (the fuzz target).

#include "BatchRender.h"
#include "DeepBatch.h"
#include "VideoFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vortexa {

// Picture sides are held to MaxRenderSide (PictureFile.h). The iteration
// limit goes far beyond the window's 500 (deep views of the plane sets); the
// renderers count in 32 bits with room to spare.
constexpr int MaxRenderThreads = 1024;
constexpr int MaxRenderIterations = 10'000'000;
// Views given by their centre and width (view options or a deep view file)
// take limits up to deep::MaxDeepIterations.

// A frame name pattern with its one number conversion taken apart, "%%"
// already turned into "%".
struct FramePattern {
    std::string before, after;
    int width = 0; // zeros pad the number to this many digits
};

// The name of frame `frame` of a zoom movie.
std::string framePath(const FramePattern& pattern, std::int64_t frame);

struct RenderArguments {
    BatchOptions options; // input, output (frame 0's for a movie), size, limits
    // A view by its centre and width: from a deep view file or a parameter
    // file changed by the view options, or from the options alone (no input
    // file: options.input is empty).
    bool deep = false;
    deep::ViewOptions view;
    double cycle = 0; // --cycle: steps per colour cycle of deep pictures; 0 automatic
    std::optional<std::string> zoomTo; // the end file of a zoom movie
    std::int64_t frames = 0, first = 0, last = 0;
    FramePattern pattern;
    // A movie into one video file (the output's name ends in .mp4, .mkv or
    // .webm) instead of numbered pictures; --fps frames a second.
    std::optional<VideoFormat> video;
    int framesPerSecond = DefaultFramesPerSecond;
    // --expmap: a deep movie's frames resampled from one exponential-map
    // strip (ExpMap.h) instead of rendered one by one.
    bool expmap = false;
    // --find-minibrot: the view's nearest minibrot, written as a deep view
    // file to the output instead of a picture.
    bool findMinibrot = false;
    bool help = false;
    bool version = false;
    bool progress = false;
    bool quiet = false;
};

// What the user did wrong, in the words shown after "vortexa-render: ".
struct UsageError {
    std::string message;
};

// argv[0] is the program's name. With --help or --version the rest may be
// anything: only that flag is set.
std::variant<RenderArguments, UsageError> parseRenderArguments(int argc, const char* const* argv);

} // namespace vortexa
