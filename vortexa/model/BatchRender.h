#pragma once
// The batch renderer behind `vortexa-render`: renders the picture of a
// parameter file (*.vtx) into a BMP or PNG file, at the file's reference
// size or at a size of the user's choice, band by band, so that memory
// stays small whatever the size.
//
// The picture is the one the explorer shows and exports for that file, in
// the same palette (Palette.h): its number texts are read as the Compute
// command reads them (all nine, in the same order, the size constant in the
// 6-byte form), with the decimal separator the text carries (a comma or a
// point). At another size than the reference size the Newton view is
// rescaled as the explorer's window rescales it when its image takes that
// size; the plane sets keep their rectangle.
//
// A PNG file is 8-bit RGB with the bitmap's colours, and carries two tEXt
// chunks: "Vortexa parameters", the lines of the parameter file that were
// read, each ended by CR LF (so the text saved as is is a parameter file of
// the same view), and "Software", "vortexa-render VERSION". A render with
// another iteration limit than the file's adds "Vortexa iterations", the
// limit used.

//
// Every picture goes through one BandPainter (BandPainter.h), made once per
// picture, into one PictureFile (PictureFile.h).

#include "BandPainter.h"
#include "Palette.h"
#include "PictureFile.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortexa {

// Where pictures go instead of files: a video's frames. Each picture comes
// whole, row by row from the top (core::Colour, 0x00BBGGRR), between
// beginFrame and endFrame.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void beginFrame(int width, int height) = 0;
    virtual void writeRows(const core::Colour* pixels, int rowBegin, int rowEnd) = 0;
    virtual void endFrame() = 0;
};

// A window of a picture, in its pixels.
struct CropRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct BatchOptions {
    std::string input;  // the parameter file
    std::string output; // the picture file, written through a temporary
    int width = 0;      // 0: the file's reference size
    int height = 0;
    int threads = 0;    // 0: renderThreads()'s default, one per processor
    int bandRows = 0;   // rows painted at a time; 0: about 16 MB of pixels
    int iterations = 0; // 0: the file's limit (1 to 500); else any limit above 0
    // The colouring of Mandelbrot and Julia pictures.
    Palette palette = Palette::Classic;
    ColourStyle style;
    // None: the output name's extension chooses.
    std::optional<PictureFormat> format;
    // Only this window of the whole picture, each pixel as the whole picture
    // has it; the output has the window's size.
    std::optional<CropRect> crop;
    // Also writes the pixels' escape counts to this file (Mandelbrot and
    // Julia only): 32-bit little-endian unsigned, row by row from the top,
    // CountBlack for black; written through a temporary as the picture is.
    std::string counts;
    // Samples per pixel along each side, 1 to MaxSupersample (Supersample.h),
    // averaged in linear light; 1 paints each pixel once. Not with counts.
    int supersample = 1;
    // When set, the pictures go to it and no picture file is written (nor
    // escape counts); `format` must then be given, for the size limits.
    FrameSink* frames = nullptr;
    // Read between bands and between the lines of a band; once it is set the
    // render stops, its temporary goes and RenderCancelled comes out. Owned
    // by the caller, one per render.
    const std::atomic<bool>* cancel = nullptr;
};

// A render stopped through BatchOptions::cancel: no output was written.
class RenderCancelled : public std::runtime_error {
public:
    RenderCancelled() : std::runtime_error("the render was cancelled") {}
};

// Options that do not fit the picture they ask for (a crop outside it, a
// sampling out of range, counts of a supersampled picture): wrong use, as a
// bad argument is, found only once the picture's size is known.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Renders options.input into options.output; progress(percent) after every
// band. Throws std::runtime_error with a message that names the file at
// fault (the run-time's error text for unreadable files, bad numbers and
// unwritable output, an output name of no known format, a size too large
// for the format; floating-point faults of the render); an existing output
// file is then left as it was.
void renderParameterFile(const BatchOptions& options, const std::function<void(int)>& progress);

// The same for a parameter file's bytes held in memory (a window's view):
// the picture, and the file, are those renderParameterFile makes of a file
// holding these bytes. options.input only names them in messages (empty:
// the messages about them name nothing).
void renderParameterText(const BatchOptions& options, const std::string& bytes,
                         const std::function<void(int)>& progress);

// A picture of another engine than the parameter file's: its whole size,
// its painter and the texts a PNG file keeps of its view ("Software" is
// added). The painter is made once, for the picture at `samples` times its
// size along each side (1: the picture itself, finerPicture's geometry
// else); it may leave the pixels outside the crop it is given (in that
// picture's pixels) unpainted.
struct PictureJob {
    int width = 0, height = 0;
    std::function<std::unique_ptr<BandPainter>(const std::optional<CropRect>& crop, int samples)>
        painter;
    std::vector<PngText> texts;
};

// Renders the job into options.output as renderParameterFile renders a
// file's picture (options.input, width, height and iterations are the
// job's business and not read here).
void renderPicture(const BatchOptions& options, const PictureJob& job,
                   const std::function<void(int)>& progress);

// A zoom movie: frames 0 .. frames - 1 whose view goes from the input's
// (frame 0, its own picture) to the end file's (the last frame, the picture
// the end file renders at the movie's size), as zoomFrameView (Navigation.h)
// moves it. Every frame has the movie's size (base.width and height, or the
// input's reference size), the input's iteration limit (or base.iterations)
// and its own file, written through a temporary; its bytes depend only on
// its number and the two files (and the size and limit), never on which
// frames a run renders or on the thread count. Both files must draw the same
// set (the Julia set of the same constant), else std::runtime_error. A PNG
// frame between the two keeps its view as a parameter file, to the digits a
// text holds; the last one keeps the end file's lines and, when the limit
// differs from the end file's, the limit used.
struct ZoomOptions {
    BatchOptions base; // input, size, threads, bands, limit; the output is framePath's
    std::string end;   // the last frame's parameter file
    int frames = 2;
    int first = 0, last = -1; // the frames rendered, inclusive; -1: the last one
    std::function<std::string(int frame)> framePath;
};

// Renders zoom.first .. zoom.last in order; progress(percent) after every
// band, every frame weighing the same. A failure leaves the frames done.
void renderZoomMovie(const ZoomOptions& zoom, const std::function<void(int)>& progress);

} // namespace vortexa
