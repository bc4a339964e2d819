#include "BatchRender.h"

#include "Bmp.h"
#include "ComputeFields.h"
#include "Navigation.h"
#include "NumberText.h"
#include "ParallelRender.h"
#include "ParamFile.h"
#include "PngWriter.h"
#include "Real48.h"
#include "Render.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vortexa {

namespace {

// A band of about 16 MB of pixels: big enough to keep every thread busy,
// small enough that a picture of any size fits in memory.
constexpr std::int64_t BandPixels = std::int64_t(1) << 22;
constexpr int MaxSide = 65535;
constexpr std::uint64_t MaxBmpBytes = 0xFFFFFFFFull; // the header's size field
// Bands are deflated in this many pieces, whatever the thread count, so that
// a PNG file's bytes are the same on every machine (a movie's frames rendered
// anywhere fit together); deflating takes far less time than rendering.
constexpr int PngPieces = 8;

class BatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Number texts come with the separator of the locale they were saved
// under; the window reads them with its own. Here a text with a comma is
// read with a comma, any other with a point, on this thread alone: a render
// on a worker thread must not change the separator of the window's texts.
class SeparatorGuard {
public:
    SeparatorGuard() : saved_(core::setThreadDecimalSeparator(core::decimalSeparator())) {}
    ~SeparatorGuard() { core::setThreadDecimalSeparator(saved_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    char saved_;
};

double readNumber(std::string_view text) {
    core::setThreadDecimalSeparator(text.find(',') != std::string_view::npos ? ',' : '.');
    return core::parseFloat(text);
}

// The values a window's Compute command would read from the file's texts.
struct ComputeValues {
    int maxIterations = 1;
    PlaneView plane;
    double juliaRe = 0, juliaIm = 0;
    NewtonView newton;
};

ComputeValues readFields(const FractalParams& p) {
    ComputeValues v;
    v.maxIterations = p.iterations;
    core::Real48 sizeConstant;
    readComputeFields({p.xFrom, p.yFrom, p.xTo, p.yTo, p.juliaRe, p.juliaIm, p.centreX, p.centreY,
                       p.sizeConstant},
                      {v.plane.XFrom, v.plane.YFrom, v.plane.XTo, v.plane.YTo, v.juliaRe, v.juliaIm,
                       v.newton.CentreX, v.newton.CentreY, sizeConstant},
                      readNumber);
    v.newton.SizeConstant = sizeConstant.value();
    return v;
}

// The window after its image took the new size: the fields rescaled, written
// into their boxes and read back by the Compute command that follows.
NewtonView resizedNewton(const NewtonView& view, int width, int height, int referenceWidth,
                         int referenceHeight) {
    const NewtonView scaled = rescaleNewton(view, width, height, referenceWidth, referenceHeight);
    NewtonView v;
    v.CentreX = core::parseFloat(core::formatGeneral(scaled.CentreX));
    v.CentreY = core::parseFloat(core::formatGeneral(scaled.CentreY));
    v.SizeConstant =
        core::Real48(core::parseFloat(core::formatGeneral(scaled.SizeConstant))).value();
    return v;
}

void checkSize(PictureFormat format, int width, int height) {
    const std::string size = " (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    if (format == PictureFormat::Png) {
        if (width > MaxSide || height > MaxSide)
            throw BatchError("the picture is too large" + size + ": each side at most " +
                             std::to_string(MaxSide) + " pixels");
        return;
    }
    const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3);
    if (width > MaxSide || height > MaxSide || 54 + rowBytes * std::uint64_t(height) > MaxBmpBytes)
        throw BatchError("the picture is too large for a BMP file" + size);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char s, char t) { return std::tolower((unsigned char)t) == s; });
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(std::string_view path) {
    if (endsWithNoCase(path, ".bmp"))
        return PictureFormat::Bmp;
    if (endsWithNoCase(path, ".png"))
        return PictureFormat::Png;
    return std::nullopt;
}

namespace {

// Errors name the file they concern; lines held in memory may have no name.
std::string named(const std::string& file, const std::string& message) {
    return file.empty() ? message : file + ": " + message;
}

template <typename Step> auto about(const std::string& file, Step&& step) {
    try {
        return step();
    } catch (const core::RuntimeError& e) {
        throw BatchError(named(file, e.what()));
    }
}

PictureFormat formatOf(const std::string& output, std::optional<PictureFormat> format = {}) {
    if (!format)
        format = pictureFormatOf(output);
    if (!format)
        throw BatchError(output + ": unknown picture format (the name must end in .bmp "
                                  "or .png)");
    return *format;
}

struct LoadedFile {
    FractalParams params;
    std::string lines; // the lines read, as a PNG file keeps them
    ComputeValues fields;
};

// `name` names the lines in messages.
LoadedFile loadParameters(const std::string& name, const core::TextReader& bytes) {
    LoadedFile f;
    f.params = about(name, [&] {
        core::TextReader reader = bytes;
        core::TextReader again = reader;
        FractalParams p = readParamFile(reader);
        while (again.position() < reader.position() && !again.eof())
            f.lines += again.readLine() + "\r\n";
        return p;
    });
    f.fields = about(name, [&] { return readFields(f.params); });
    // Set lines are applied in order and a chosen set turns the others off:
    // the last chosen one wins.
    if (!f.params.mandelbrot && !f.params.julia && !f.params.newton)
        throw BatchError(named(name, "the file chooses no set to draw"));
    return f;
}

LoadedFile loadParameterFile(const std::string& path) {
    return loadParameters(path, about(path, [&] { return core::TextReader::open(path); }));
}

// The Newton view of the file at the picture's size.
NewtonView newtonAt(const LoadedFile& f, int width, int height) {
    const FractalParams& p = f.params;
    if (width == p.referenceWidth && height == p.referenceHeight)
        return f.fields.newton;
    return resizedNewton(f.fields.newton, width, height, p.referenceWidth, p.referenceHeight);
}

struct Picture {
    int width = 0, height = 0;
    bool newton = false;
    PlanePicture plane;
    NewtonPicture newtonPicture;
    std::vector<PngText> texts; // for a PNG file
};

Picture pictureOf(const LoadedFile& f, const NewtonView& newton, const PlaneView& plane, int width,
                  int height, int maxIterations, Palette palette) {
    const FractalParams& p = f.params;
    return {width,
            height,
            p.newton,
            {plane, width, height, p.julia, f.fields.juliaRe, f.fields.juliaIm, maxIterations,
             p.julia ? JuliaBase : MandelbrotBase, palette},
            {newton, width, height, maxIterations},
            {}};
}

std::vector<PngText> pngTexts(const std::string& lines, int iterations) {
    std::vector<PngText> texts{{"Vortexa parameters", lines},
                               {"Software", "vortexa-render " VORTEXA_VERSION}};
    if (iterations > 0)
        texts.push_back({"Vortexa iterations", std::to_string(iterations)});
    return texts;
}

void stopIfCancelled(const BatchOptions& options) {
    if (options.cancel && options.cancel->load(std::memory_order_relaxed))
        throw RenderCancelled();
}

void writePicture(const BatchOptions& options, const std::string& output, PictureFormat format,
                  const Picture& picture, const std::function<void(int)>& progress) {
    stopIfCancelled(options);
    const int width = picture.width, height = picture.height;
    const int savedThreads = setRenderThreads(options.threads);
    struct RestoreThreads {
        int count;
        ~RestoreThreads() { setRenderThreads(count); }
    } restoreThreads{savedThreads};
    // The writer goes before the file it writes to.
    std::optional<core::AtomicFile> file;
    std::optional<PngWriter> png;
    about(output, [&] {
        file.emplace(output);
        if (format == PictureFormat::Png) {
            png.emplace([&](const char* data, std::size_t size) { file->write(data, size); }, width,
                        height, picture.texts, PngPieces);
        } else {
            const std::string header = core::bmpHeader(width, height);
            file->write(header.data(), header.size());
        }
    });

    // A BMP file holds the rows bottom up: its bands are painted from the
    // bottom, a PNG file's from the top.
    const int bandRows = int(std::clamp<std::int64_t>(
        options.bandRows > 0 ? options.bandRows : BandPixels / width, 1, height));
    std::vector<core::Colour> band(std::size_t(bandRows) * std::size_t(width));
    // A band of a large picture takes a while: a cancel is heard between its
    // lines too.
    const LineDone lineDone =
        options.cancel ? LineDone([&](int) { stopIfCancelled(options); }) : LineDone();
    for (int done = 0; done < height; done += bandRows) {
        stopIfCancelled(options);
        const int begin = png ? done : std::max(0, height - done - bandRows);
        const int end = png ? std::min(height, done + bandRows) : height - done;
        const PixelSink sink{band.data(), width, begin};
        if (picture.newton)
            paintNewtonRows(picture.newtonPicture, begin, end, sink, lineDone);
        else
            paintPlaneRows(picture.plane, begin, end, sink, lineDone);
        about(output, [&] {
            if (png) {
                png->writeRows(band.data(), end - begin);
                return;
            }
            for (int y = end - 1; y >= begin; --y) {
                const std::string row =
                    core::bmpRow(band.data() + std::size_t(y - begin) * width, width);
                file->write(row.data(), row.size());
            }
        });
        if (progress)
            progress(int(std::int64_t(done + end - begin) * 100 / height));
    }
    about(output, [&] {
        if (png)
            png->finish();
        stopIfCancelled(options);
        file->commit();
    });
}

// The set a file draws, as the renderer picks it.
enum class SetKind { Mandelbrot, Julia, Newton };

SetKind setOf(const FractalParams& p) {
    return p.newton ? SetKind::Newton : p.julia ? SetKind::Julia : SetKind::Mandelbrot;
}

const char* setName(SetKind set) {
    return set == SetKind::Newton ? "Newton" : set == SetKind::Julia ? "Julia" : "Mandelbrot";
}

// A frame between the two files keeps the view it shows as a parameter file
// (the input's, with the frame's view and size), to the digits a text holds.
std::string frameLines(const FractalParams& input, const PlaneView& plane, const NewtonView& newton,
                       int width, int height) {
    // In the input's separator, which the explorer that saved it reads.
    bool comma = false;
    for (const std::string* text :
         {&input.xFrom, &input.xTo, &input.yFrom, &input.yTo, &input.centreX, &input.centreY,
          &input.sizeConstant, &input.juliaRe, &input.juliaIm})
        comma = comma || text->find(',') != std::string::npos;
    core::setThreadDecimalSeparator(comma ? ',' : '.');
    FractalParams p = input;
    if (p.newton) {
        p.centreX = core::formatGeneral(newton.CentreX);
        p.centreY = core::formatGeneral(newton.CentreY);
        p.sizeConstant = core::formatGeneral(newton.SizeConstant);
    } else {
        p.xFrom = core::formatGeneral(plane.XFrom);
        p.xTo = core::formatGeneral(plane.XTo);
        p.yFrom = core::formatGeneral(plane.YFrom);
        p.yTo = core::formatGeneral(plane.YTo);
    }
    p.referenceWidth = width;
    p.referenceHeight = height;
    return writeParamFile(p);
}

} // namespace

namespace {

void renderLoaded(const BatchOptions& options, const LoadedFile& f,
                  const std::function<void(int)>& progress) {
    const PictureFormat format = formatOf(options.output, options.format);
    const FractalParams& params = f.params;
    const int width = options.width > 0 ? options.width : params.referenceWidth;
    const int height = options.height > 0 ? options.height : params.referenceHeight;
    checkSize(format, width, height);
    const int maxIterations = options.iterations > 0 ? options.iterations : f.fields.maxIterations;
    Picture picture = pictureOf(f, newtonAt(f, width, height), f.fields.plane, width, height,
                                maxIterations, options.palette);
    picture.texts = pngTexts(f.lines, options.iterations);
    writePicture(options, options.output, format, picture, progress);
}

} // namespace

void renderParameterFile(const BatchOptions& options, const std::function<void(int)>& progress) {
    SeparatorGuard separator;
    formatOf(options.output, options.format); // before the file is read
    renderLoaded(options, loadParameterFile(options.input), progress);
}

void renderParameterText(const BatchOptions& options, const std::string& bytes,
                         const std::function<void(int)>& progress) {
    SeparatorGuard separator;
    formatOf(options.output, options.format);
    renderLoaded(options, loadParameters(options.input, core::TextReader::fromBytes(bytes)),
                 progress);
}

void renderZoomMovie(const ZoomOptions& zoom, const std::function<void(int)>& progress) {
    SeparatorGuard separator;
    const BatchOptions& options = zoom.base;
    const int last = zoom.last < 0 ? zoom.frames - 1 : zoom.last;
    if (zoom.frames < 2 || zoom.first < 0 || zoom.first > last || last >= zoom.frames)
        throw std::invalid_argument("renderZoomMovie: no such frames");
    const LoadedFile start = loadParameterFile(options.input);
    const LoadedFile end = loadParameterFile(zoom.end);
    const SetKind set = setOf(start.params);
    if (setOf(end.params) != set)
        throw BatchError(zoom.end + ": draws the " + setName(setOf(end.params)) + " set, " +
                         options.input + " the " + setName(set) +
                         " set: a zoom movie stays in one set");
    if (set == SetKind::Julia &&
        (start.fields.juliaRe != end.fields.juliaRe || start.fields.juliaIm != end.fields.juliaIm))
        throw BatchError(zoom.end + ": draws the Julia set of another constant than " +
                         options.input + ": a zoom movie stays in one set");

    const int width = options.width > 0 ? options.width : start.params.referenceWidth;
    const int height = options.height > 0 ? options.height : start.params.referenceHeight;
    // The file's limit or the option's, for every frame: the last one's
    // picture then keeps the limit it was rendered with.
    const int maxIterations =
        options.iterations > 0 ? options.iterations : start.fields.maxIterations;
    const int endIterations = options.iterations > 0 || end.fields.maxIterations == maxIterations
                                  ? options.iterations
                                  : maxIterations;
    const NewtonView newtonFrom = newtonAt(start, width, height);
    const NewtonView newtonTo = newtonAt(end, width, height);
    const int count = last - zoom.first + 1;
    for (int frame = zoom.first; frame <= last; ++frame) {
        const std::string output = zoom.framePath(frame);
        const PictureFormat format = formatOf(output);
        checkSize(format, width, height);
        // The first and last frames are the files' own pictures, texts and all.
        Picture picture;
        if (frame == 0) {
            picture = pictureOf(start, newtonFrom, start.fields.plane, width, height, maxIterations,
                                options.palette);
            picture.texts = pngTexts(start.lines, options.iterations);
        } else if (frame == zoom.frames - 1) {
            picture = pictureOf(end, newtonTo, end.fields.plane, width, height, maxIterations,
                                options.palette);
            picture.texts = pngTexts(end.lines, endIterations);
        } else {
            const PlaneView plane =
                zoomFrameView(start.fields.plane, end.fields.plane, frame, zoom.frames);
            const NewtonView newton = zoomFrameView(newtonFrom, newtonTo, frame, zoom.frames);
            picture =
                pictureOf(start, newton, plane, width, height, maxIterations, options.palette);
            if (format == PictureFormat::Png)
                picture.texts = pngTexts(frameLines(start.params, plane, newton, width, height),
                                         options.iterations);
        }
        const int done = frame - zoom.first;
        writePicture(options, output, format, picture, [&](int percent) {
            if (progress)
                progress(int((std::int64_t(done) * 100 + percent) / count));
        });
    }
}

} // namespace vortexa
