#include "BatchRender.h"

#include "BandPainter.h"
#include "Bmp.h"
#include "ComputeFields.h"
#include "Navigation.h"
#include "NumberText.h"
#include "ParamFile.h"
#include "Real48.h"
#include "RuntimeError.h"
#include "Supersample.h"
#include "TextFile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vortexa {

namespace {

// A band of about 16 MB of pixels: big enough to keep every thread busy,
// small enough that a picture of any size fits in memory. (Bands of 1 MB
// touched fewer pages but cut the pool's units short, whose last pixels
// step on alone: dense views took up to half as long again.)
constexpr std::int64_t BandPixels = std::int64_t(1) << 22;

class BatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Number texts come with the separator of the locale they were saved
// under: a text with a comma is read with a comma, any other with a point.
// The window's own separator stays out of it.
char separatorOf(std::string_view text) {
    return text.find(',') != std::string_view::npos ? ',' : '.';
}

double readNumber(std::string_view text) {
    return core::parseFloat(text, separatorOf(text));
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

// A value written into a box and read back: the box keeps 15 digits (the
// separator is the same both ways, so any one does).
double throughBox(double value) {
    return core::parseFloat(core::formatGeneral(value, '.'), '.');
}

// The window after its image took the new size: the fields rescaled, written
// into their boxes and read back by the Compute command that follows.
NewtonView resizedNewton(const NewtonView& view, int width, int height, int referenceWidth,
                         int referenceHeight) {
    const NewtonView scaled = rescaleNewton(view, width, height, referenceWidth, referenceHeight);
    NewtonView v;
    v.CentreX = throughBox(scaled.CentreX);
    v.CentreY = throughBox(scaled.CentreY);
    v.SizeConstant = core::Real48(throughBox(scaled.SizeConstant)).value();
    return v;
}

void checkSize(PictureFormat format, int width, int height) {
    const std::string size = " (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    if (format == PictureFormat::Png) {
        if (width > MaxRenderSide || height > MaxRenderSide)
            throw BatchError("the picture is too large" + size + ": each side at most " +
                             std::to_string(MaxRenderSide) + " pixels");
        return;
    }
    if (!core::bmpFits(width, height))
        throw BatchError("the picture is too large for a BMP file" + size);
}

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
    SetKind set = SetKind::Mandelbrot;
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
    const std::optional<SetKind> set = f.params.chosenSet();
    if (!set)
        throw BatchError(named(name, "the file chooses no set to draw"));
    f.set = *set;
    return f;
}

LoadedFile loadParameterFile(const std::string& path) {
    return loadParameters(
        path, about(path, [&] { return core::TextReader::open(path, MaxParamFileBytes); }));
}

// The Newton view of the file at the picture's size.
NewtonView newtonAt(const LoadedFile& f, int width, int height) {
    const FractalParams& p = f.params;
    if (width == p.referenceWidth && height == p.referenceHeight)
        return f.fields.newton;
    return resizedNewton(f.fields.newton, width, height, p.referenceWidth, p.referenceHeight);
}

FractalPicture pictureOf(const LoadedFile& f, const NewtonView& newton, const PlaneView& plane,
                         int width, int height, int maxIterations, const BatchOptions& options) {
    FractalPicture picture;
    picture.set = f.set;
    picture.width = width;
    picture.height = height;
    picture.maxIterations = maxIterations;
    picture.plane = plane;
    picture.juliaRe = f.fields.juliaRe;
    picture.juliaIm = f.fields.juliaIm;
    picture.newton = newton;
    picture.palette = options.palette;
    picture.style = options.style;
    picture.threads = options.threads;
    return picture;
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

// The escape counts of a picture, written band by band in whatever order the
// picture's file takes its bands.
class CountsFile {
public:
    CountsFile(const std::string& path, int width) : file_(path), width_(width) {}

    void writeBand(const std::uint32_t* counts, int rowBegin, int rowEnd) {
        bytes_.resize(std::size_t(rowEnd - rowBegin) * std::size_t(width_) * 4);
        unsigned char* out = bytes_.data();
        for (std::size_t i = 0; i < bytes_.size() / 4; ++i, out += 4) {
            const std::uint32_t n = counts[i];
            out[0] = std::uint8_t(n);
            out[1] = std::uint8_t(n >> 8);
            out[2] = std::uint8_t(n >> 16);
            out[3] = std::uint8_t(n >> 24);
        }
        file_.seek(std::uint64_t(rowBegin) * std::uint64_t(width_) * 4);
        file_.write(bytes_.data(), bytes_.size());
    }
    void commit() { file_.commit(); }

private:
    core::AtomicFile file_;
    int width_;
    std::vector<unsigned char> bytes_;
};

// The columns [x, x + width) of `rows` rows, `stride` apart, packed together.
template <typename T> void packColumns(T* data, std::ptrdiff_t stride, int rows, int x, int width) {
    for (int y = 0; y < rows; ++y)
        std::copy_n(data + y * stride + x, width, data + std::ptrdiff_t(y) * width);
}

// The crop, or the whole picture, checked against the picture and the format
// (and the sampling against the options), before any painter is made.
CropRect checkedCrop(const BatchOptions& options, PictureFormat format, int width, int height) {
    if (options.supersample < 1 || options.supersample > MaxSupersample)
        throw OptionError("supersampling takes 1 to " + std::to_string(MaxSupersample) +
                          " samples a side, not " + std::to_string(options.supersample));
    if (!options.counts.empty() && options.supersample > 1)
        throw OptionError(named(options.counts, "escape counts are one per pixel: a supersampled "
                                                "picture has none"));
    const CropRect c = options.crop.value_or(CropRect{0, 0, width, height});
    if (c.width < 1 || c.height < 1 || c.x < 0 || c.y < 0 || c.x > width - c.width ||
        c.y > height - c.height)
        throw OptionError("the crop " + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                          std::to_string(c.width) + "," + std::to_string(c.height) +
                          " does not lie inside the " + std::to_string(width) + " x " +
                          std::to_string(height) + " picture");
    checkSize(format, c.width, c.height);
    return c;
}

// Paints `crop` of the picture band by band into the file (and the counts
// file). `texts` go into a PNG file.
void writePicture(const BatchOptions& options, const std::string& output, PictureFormat format,
                  int width, int height, const CropRect& crop, BandPainter& painter,
                  const std::vector<PngText>& texts, const std::function<void(int)>& progress) {
    stopIfCancelled(options);
    const bool counting = !options.counts.empty();
    if (counting && !painter.hasCounts())
        throw BatchError(named(options.counts, "escape counts exist only for the Mandelbrot and "
                                               "Julia sets"));
    std::vector<PngText> fileTexts = texts;
    if (options.crop)
        fileTexts.push_back(
            {"Vortexa crop", std::to_string(crop.x) + "," + std::to_string(crop.y) + "," +
                                 std::to_string(crop.width) + "," + std::to_string(crop.height) +
                                 " of " + std::to_string(width) + "x" + std::to_string(height)});
    if (options.supersample > 1)
        fileTexts.push_back({"Vortexa supersample", std::to_string(options.supersample)});
    std::optional<PictureFile> file;
    if (options.frames)
        options.frames->beginFrame(crop.width, crop.height);
    else
        about(output, [&] { file.emplace(output, format, crop.width, crop.height, fileTexts); });
    std::optional<CountsFile> countsFile;
    if (counting)
        about(options.counts, [&] { countsFile.emplace(options.counts, crop.width); });

    // Bands are painted whole-width and the crop's columns taken out.
    const int bandRows = int(std::clamp<std::int64_t>(
        options.bandRows > 0 ? options.bandRows : BandPixels / width, 1, crop.height));
    // Left uncleared: the painter writes every pixel of the crop's columns,
    // and nothing else of a band is read.
    const std::size_t bandPixels = std::size_t(bandRows) * std::size_t(width);
    const auto band = std::make_unique_for_overwrite<core::Colour[]>(bandPixels);
    const auto counts = std::make_unique_for_overwrite<std::uint32_t[]>(counting ? bandPixels : 0);
    // A band of a large picture takes a while: a cancel is heard between its
    // lines too.
    const LineDone lineDone =
        options.cancel ? LineDone([&](int) { stopIfCancelled(options); }) : LineDone();
    const bool bottomUp = file && file->bottomUp();
    const int rows = crop.height;
    for (int done = 0; done < rows; done += bandRows) {
        stopIfCancelled(options);
        const int begin = bottomUp ? std::max(0, rows - done - bandRows) : done;
        const int end = bottomUp ? rows - done : std::min(rows, done + bandRows);
        painter.paintRows(crop.y + begin, crop.y + end, {band.get(), width, crop.y + begin},
                          lineDone);
        packColumns(band.get(), width, end - begin, crop.x, crop.width);
        if (file)
            about(output, [&] { file->writeBand(band.get(), begin, end); });
        else
            options.frames->writeRows(band.get(), begin, end);
        if (counting) {
            painter.countRows(crop.y + begin, crop.y + end, counts.get(), width, lineDone);
            packColumns(counts.get(), width, end - begin, crop.x, crop.width);
            about(options.counts, [&] { countsFile->writeBand(counts.get(), begin, end); });
        }
        if (progress)
            progress(int(std::int64_t(done + end - begin) * 100 / rows));
    }
    stopIfCancelled(options);
    if (counting)
        about(options.counts, [&] { countsFile->commit(); });
    if (file)
        about(output, [&] { file->commit(); });
    else
        options.frames->endFrame();
}

void writePicture(const BatchOptions& options, const std::string& output, PictureFormat format,
                  const FractalPicture& picture, const std::vector<PngText>& texts,
                  const std::function<void(int)>& progress) {
    const CropRect crop = checkedCrop(options, format, picture.width, picture.height);
    const int samples = options.supersample;
    const std::unique_ptr<BandPainter> painter =
        samples > 1
            ? supersampled(makePainter(finerPicture(picture, samples)), samples, picture.width)
            : makePainter(picture);
    writePicture(options, output, format, picture.width, picture.height, crop, *painter, texts,
                 progress);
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
        comma = comma || separatorOf(*text) == ',';
    const char separator = comma ? ',' : '.';
    auto text = [separator](double value) { return core::formatGeneral(value, separator); };
    FractalParams p = input;
    if (p.chosenSet() == SetKind::Newton) {
        p.centreX = text(newton.CentreX);
        p.centreY = text(newton.CentreY);
        p.sizeConstant = text(newton.SizeConstant);
    } else {
        p.xFrom = text(plane.XFrom);
        p.xTo = text(plane.XTo);
        p.yFrom = text(plane.YFrom);
        p.yTo = text(plane.YTo);
    }
    p.referenceWidth = width;
    p.referenceHeight = height;
    return writeParamFile(p);
}

void renderLoaded(const BatchOptions& options, const LoadedFile& f,
                  const std::function<void(int)>& progress) {
    const PictureFormat format = formatOf(options.output, options.format);
    const FractalParams& params = f.params;
    const int width = options.width > 0 ? options.width : params.referenceWidth;
    const int height = options.height > 0 ? options.height : params.referenceHeight;
    const int maxIterations = options.iterations > 0 ? options.iterations : f.fields.maxIterations;
    writePicture(options, options.output, format,
                 pictureOf(f, newtonAt(f, width, height), f.fields.plane, width, height,
                           maxIterations, options),
                 pngTexts(f.lines, options.iterations), progress);
}

} // namespace

void renderParameterFile(const BatchOptions& options, const std::function<void(int)>& progress) {
    formatOf(options.output, options.format); // before the file is read
    renderLoaded(options, loadParameterFile(options.input), progress);
}

void renderParameterText(const BatchOptions& options, const std::string& bytes,
                         const std::function<void(int)>& progress) {
    formatOf(options.output, options.format);
    renderLoaded(options, loadParameters(options.input, core::TextReader::fromBytes(bytes)),
                 progress);
}

void renderPicture(const BatchOptions& options, const PictureJob& job,
                   const std::function<void(int)>& progress) {
    const PictureFormat format = formatOf(options.output, options.format);
    const CropRect crop = checkedCrop(options, format, job.width, job.height);
    std::vector<PngText> texts = job.texts;
    texts.push_back({"Software", "vortexa-render " VORTEXA_VERSION});
    const int samples = options.supersample;
    std::optional<CropRect> finerCrop = options.crop;
    if (finerCrop)
        *finerCrop = {crop.x * samples, crop.y * samples, crop.width * samples,
                      crop.height * samples};
    std::unique_ptr<BandPainter> painter = job.painter(finerCrop, samples);
    if (samples > 1)
        painter = supersampled(std::move(painter), samples, job.width);
    writePicture(options, options.output, format, job.width, job.height, crop, *painter, texts,
                 progress);
}

void renderZoomMovie(const ZoomOptions& zoom, const std::function<void(int)>& progress) {
    const BatchOptions& options = zoom.base;
    const int last = zoom.last < 0 ? zoom.frames - 1 : zoom.last;
    if (zoom.frames < 2 || zoom.first < 0 || zoom.first > last || last >= zoom.frames)
        throw std::invalid_argument("renderZoomMovie: no such frames");
    const LoadedFile start = loadParameterFile(options.input);
    const LoadedFile end = loadParameterFile(zoom.end);
    const SetKind set = start.set;
    if (end.set != set)
        throw BatchError(zoom.end + ": draws the " + setName(end.set) + " set, " + options.input +
                         " the " + setName(set) + " set: a zoom movie stays in one set");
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
        const PictureFormat format = formatOf(output, options.format);
        // The first and last frames are the files' own pictures, texts and all.
        FractalPicture picture;
        std::vector<PngText> texts;
        if (frame == 0) {
            picture = pictureOf(start, newtonFrom, start.fields.plane, width, height, maxIterations,
                                options);
            texts = pngTexts(start.lines, options.iterations);
        } else if (frame == zoom.frames - 1) {
            picture =
                pictureOf(end, newtonTo, end.fields.plane, width, height, maxIterations, options);
            texts = pngTexts(end.lines, endIterations);
        } else {
            const PlaneView plane =
                zoomFrameView(start.fields.plane, end.fields.plane, frame, zoom.frames);
            const NewtonView newton = zoomFrameView(newtonFrom, newtonTo, frame, zoom.frames);
            picture = pictureOf(start, newton, plane, width, height, maxIterations, options);
            if (format == PictureFormat::Png)
                texts = pngTexts(frameLines(start.params, plane, newton, width, height),
                                 options.iterations);
        }
        const int done = frame - zoom.first;
        writePicture(options, output, format, picture, texts, [&](int percent) {
            if (progress)
                progress(int((std::int64_t(done) * 100 + percent) / count));
        });
    }
}

} // namespace vortexa
