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
#include <thread>
#include <vector>

namespace vortexa {

namespace {

// A band of about 16 MB of pixels: big enough to keep every thread busy,
// small enough that a picture of any size fits in memory.
constexpr std::int64_t BandPixels = std::int64_t(1) << 22;
constexpr int MaxSide = 65535;
constexpr std::uint64_t MaxBmpBytes = 0xFFFFFFFFull; // the header's size field

class BatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Number texts come with the separator of the locale they were saved
// under; the window reads them with its own. Here a text with a comma is
// read with a comma, any other with a point.
class SeparatorGuard {
public:
    SeparatorGuard() : saved_(core::decimalSeparator()) {}
    ~SeparatorGuard() { core::setDecimalSeparator(saved_); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;

private:
    char saved_;
};

double readNumber(std::string_view text) {
    core::setDecimalSeparator(text.find(',') != std::string_view::npos ? ',' : '.');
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

void renderParameterFile(const BatchOptions& options, const std::function<void(int)>& progress) {
    SeparatorGuard separator;
    // Errors name the file they concern.
    auto about = [](const std::string& file, auto&& step) {
        try {
            return step();
        } catch (const core::RuntimeError& e) {
            throw BatchError(file + ": " + e.what());
        }
    };
    const std::optional<PictureFormat> format = pictureFormatOf(options.output);
    if (!format)
        throw BatchError(options.output + ": unknown picture format (the name must end in .bmp "
                                          "or .png)");
    std::string lines; // the lines read, as a PNG file keeps them
    const FractalParams params = about(options.input, [&] {
        core::TextReader reader = core::TextReader::open(options.input);
        core::TextReader again = reader;
        FractalParams p = readParamFile(reader);
        while (again.position() < reader.position() && !again.eof())
            lines += again.readLine() + "\r\n";
        return p;
    });
    const ComputeValues fields = about(options.input, [&] { return readFields(params); });
    // Set lines are applied in order and a chosen set turns the others off:
    // the last chosen one wins.
    if (!params.mandelbrot && !params.julia && !params.newton)
        throw BatchError(options.input + ": the file chooses no set to draw");

    const int width = options.width > 0 ? options.width : params.referenceWidth;
    const int height = options.height > 0 ? options.height : params.referenceHeight;
    checkSize(*format, width, height);
    const int maxIterations = options.iterations > 0 ? options.iterations : fields.maxIterations;
    NewtonView newton = fields.newton;
    if (width != params.referenceWidth || height != params.referenceHeight)
        newton =
            resizedNewton(newton, width, height, params.referenceWidth, params.referenceHeight);
    const PlanePicture plane{
        fields.plane,   width,          height,        params.julia,
        fields.juliaRe, fields.juliaIm, maxIterations, params.julia ? JuliaBase : MandelbrotBase};
    const NewtonPicture newtonPicture{newton, width, height, maxIterations};

    const int savedThreads = setRenderThreads(options.threads);
    struct RestoreThreads {
        int count;
        ~RestoreThreads() { setRenderThreads(count); }
    } restoreThreads{savedThreads};
    // The writer goes before the file it writes to.
    std::optional<core::AtomicFile> file;
    std::optional<PngWriter> png;
    about(options.output, [&] {
        file.emplace(options.output);
        if (*format == PictureFormat::Png) {
            std::vector<PngText> texts{{"Vortexa parameters", lines},
                                       {"Software", "vortexa-render " VORTEXA_VERSION}};
            if (options.iterations > 0)
                texts.push_back({"Vortexa iterations", std::to_string(options.iterations)});
            const int threads =
                options.threads > 0 ? options.threads : int(std::thread::hardware_concurrency());
            png.emplace([&](const char* data, std::size_t size) { file->write(data, size); }, width,
                        height, texts, threads);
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
    for (int done = 0; done < height; done += bandRows) {
        const int begin = png ? done : std::max(0, height - done - bandRows);
        const int end = png ? std::min(height, done + bandRows) : height - done;
        const PixelSink sink{band.data(), width, begin};
        if (params.newton)
            paintNewtonRows(newtonPicture, begin, end, sink, {});
        else
            paintPlaneRows(plane, begin, end, sink, {});
        about(options.output, [&] {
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
    about(options.output, [&] {
        if (png)
            png->finish();
        file->commit();
    });
}

} // namespace vortexa
