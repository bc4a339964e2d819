#include "BatchRender.h"

#include "Bmp.h"
#include "ComputeFields.h"
#include "Navigation.h"
#include "NumberText.h"
#include "ParallelRender.h"
#include "ParamFile.h"
#include "Real48.h"
#include "Render.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace vortexa {

namespace {

// A band of about 16 MB of pixels: big enough to keep every thread busy,
// small enough that a picture of any size fits in memory.
constexpr std::int64_t BandPixels = std::int64_t(1) << 22;
constexpr int MaxSide = 65535;
constexpr std::uint64_t MaxBmpBytes = 0xFFFFFFFFull; // the header's size field

constexpr const char* Usage =
    "usage: vortexa-render [--size WIDTHxHEIGHT] [--threads N] INPUT.vtx OUTPUT.bmp\n"
    "Renders the picture of a Vortexa parameter file into a BMP file, at the\n"
    "file's reference size unless --size is given.\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

bool parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    auto whole = [](std::string_view t, int& out) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size() && out >= 1;
    };
    return whole(text.substr(0, x), width) && whole(text.substr(x + 1), height);
}

BatchOptions parseArguments(int argc, const char* const* argv) {
    BatchOptions o;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--size" || arg == "--threads") {
            if (i + 1 == argc)
                throw UsageError(std::string(arg) + " needs a value");
            const std::string_view value = argv[++i];
            if (arg == "--size") {
                if (!parseSize(value, o.width, o.height))
                    throw UsageError("bad size '" + std::string(value) +
                                     "' (expected WIDTHxHEIGHT, e.g. 1920x1080)");
            } else {
                const auto [end, ec] =
                    std::from_chars(value.data(), value.data() + value.size(), o.threads);
                if (ec != std::errc() || end != value.data() + value.size() || o.threads < 1)
                    throw UsageError("bad thread count '" + std::string(value) + "'");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.size() != 2)
        throw UsageError("expected an input and an output file");
    o.input = files[0];
    o.output = files[1];
    return o;
}

void checkSize(int width, int height) {
    const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t(3);
    if (width > MaxSide || height > MaxSide || 54 + rowBytes * std::uint64_t(height) > MaxBmpBytes)
        throw BatchError("the picture is too large for a BMP file (" + std::to_string(width) +
                         " x " + std::to_string(height) + ")");
}

void drawProgress(std::ostream& err, int percent) {
    constexpr int Width = 40;
    const int filled = percent * Width / 100;
    err << "\r[" << std::string(filled, '#') << std::string(Width - filled, '.') << "] " << percent
        << "%" << std::flush;
}

} // namespace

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
    const FractalParams params = about(options.input, [&] {
        core::TextReader reader = core::TextReader::open(options.input);
        return readParamFile(reader);
    });
    const ComputeValues fields = about(options.input, [&] { return readFields(params); });
    // Set lines are applied in order and a chosen set turns the others off:
    // the last chosen one wins.
    if (!params.mandelbrot && !params.julia && !params.newton)
        throw BatchError(options.input + ": the file chooses no set to draw");

    const int width = options.width > 0 ? options.width : params.referenceWidth;
    const int height = options.height > 0 ? options.height : params.referenceHeight;
    checkSize(width, height);
    NewtonView newton = fields.newton;
    if (width != params.referenceWidth || height != params.referenceHeight)
        newton =
            resizedNewton(newton, width, height, params.referenceWidth, params.referenceHeight);
    const PlanePicture plane{fields.plane,
                             width,
                             height,
                             params.julia,
                             fields.juliaRe,
                             fields.juliaIm,
                             fields.maxIterations,
                             params.julia ? JuliaBase : MandelbrotBase};
    const NewtonPicture newtonPicture{newton, width, height, fields.maxIterations};

    const int savedThreads = setRenderThreads(options.threads);
    struct RestoreThreads {
        int count;
        ~RestoreThreads() { setRenderThreads(count); }
    } restoreThreads{savedThreads};
    std::optional<core::AtomicFile> file;
    about(options.output, [&] {
        file.emplace(options.output);
        const std::string header = core::bmpHeader(width, height);
        file->write(header.data(), header.size());
    });

    // The file holds the rows bottom up: bands are painted from the bottom.
    const int bandRows = int(std::clamp<std::int64_t>(
        options.bandRows > 0 ? options.bandRows : BandPixels / width, 1, height));
    std::vector<core::Colour> band(std::size_t(bandRows) * std::size_t(width));
    for (int end = height; end > 0; end -= bandRows) {
        const int begin = std::max(0, end - bandRows);
        const PixelSink sink{band.data(), width, begin};
        if (params.newton)
            paintNewtonRows(newtonPicture, begin, end, sink, {});
        else
            paintPlaneRows(plane, begin, end, sink, {});
        about(options.output, [&] {
            for (int y = end - 1; y >= begin; --y) {
                const std::string row =
                    core::bmpRow(band.data() + std::size_t(y - begin) * width, width);
                file->write(row.data(), row.size());
            }
        });
        if (progress)
            progress(int(std::int64_t(height - begin) * 100 / height));
    }
    about(options.output, [&] { file->commit(); });
}

int runBatchRender(int argc, const char* const* argv, std::ostream& err) {
    BatchOptions options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError& e) {
        err << "vortexa-render: " << e.what() << "\n" << Usage;
        return 2;
    }
    bool drawn = false;
    try {
        renderParameterFile(options, [&](int percent) {
            drawProgress(err, percent);
            drawn = true;
        });
        err << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << (drawn ? "\n" : "") << "vortexa-render: " << e.what() << "\n";
        return 1;
    }
}

} // namespace vortexa
