#include "CommandLine.h"

#include "BatchRender.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace vortexa {

namespace {

constexpr const char* Program = "vortexa-render";
// The header's file size field, as the renderer checks it too.
constexpr std::uint64_t MaxBmpBytes = 0xFFFFFFFFull;
constexpr std::uint64_t BmpHeaderBytes = 54;
constexpr std::int64_t MaxZoomFrames = 1'000'000;
constexpr int MaxFrameDigits = 20;

constexpr const char* Help =
    "Usage: vortexa-render [OPTION]... INPUT.vtx OUTPUT.bmp\n"
    "  or:  vortexa-render [OPTION]... INPUT.vtx OUTPUT.png\n"
    "  or:  vortexa-render [OPTION]... --zoom-to END.vtx --frames N INPUT.vtx PATTERN\n"
    "Render the picture of a Vortexa parameter file into a 24-bit BMP file or an\n"
    "8-bit RGB PNG file (the output's extension chooses, in any case), band by\n"
    "band, so that memory stays small whatever the size. The picture equals the\n"
    "explorer's export of the same view; a PNG file also keeps the parameter\n"
    "file's lines in a text chunk. OUTPUT is replaced only when the whole\n"
    "picture is written.\n"
    "\n"
    "With --zoom-to, render a zoom movie instead: N frames, numbered from 0, whose\n"
    "view goes from INPUT's to END's at a steady zoom rate; frame 0 is INPUT's\n"
    "picture and frame N-1 END's. PATTERN names the frames with one %d, or %0Wd for\n"
    "numbers padded with zeros to W digits (frame%05d.png); %% stands for a '%'.\n"
    "Each frame is written on its own, whatever the frames a run renders.\n"
    "\n"
    "Options:\n"
    "  --size WIDTHxHEIGHT  render at this size instead of the file's reference\n"
    "                       size; each side from 1 to 65535 pixels, and a BMP\n"
    "                       file under 4 GiB (about 1.4 billion pixels)\n"
    "  --iterations N       iterate each pixel at most N times, from 1 to\n"
    "                       10000000, instead of the file's limit (1 to 500)\n"
    "  --threads N          render on N threads, from 1 to 1024 (default: one\n"
    "                       per processor)\n"
    "  --palette NAME       colour the Mandelbrot and Julia sets with a palette:\n"
    "                       classic (the explorer's own colours, the default),\n"
    "                       fire, ocean or rainbow; Newton keeps its colours\n"
    "  --zoom-to END.vtx    render a zoom movie from INPUT's view to END's, which\n"
    "                       must draw the same set\n"
    "  --frames N           the movie's number of frames, from 2 to 1000000\n"
    "  --frame-range A:B    render only frames A to B (from 0 to N-1), e.g. one\n"
    "                       machine's share; the frames equal those of a whole run\n"
    "  --progress           show the progress even when stderr is no terminal\n"
    "  --quiet              show no progress (errors are still reported)\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "  --                   end of options: what follows are file names\n"
    "\n"
    "Options also take their value after '=' (--size=1920x1080, --threads=4).\n"
    "The progress (percentage and time left) is drawn on stderr when it is a\n"
    "terminal.\n"
    "\n"
    "Examples:\n"
    "  vortexa-render view.vtx view.bmp\n"
    "      render view.vtx at its reference size\n"
    "  vortexa-render --size 7680x4320 --iterations 5000 view.vtx poster.png\n"
    "      render an 8K poster with a deeper limit into a PNG file\n"
    "\n"
    "Exit status: 0 done, 1 the render failed (bad parameter file, output not\n"
    "written), 2 wrong use, 130 stopped by Ctrl-C.\n"
    "See vortexa-render(1) for more.\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStopSignal(int signal) {
    stopSignal = signal;
}

struct Stopped {
    int signal;
};

// A frame name pattern with its one number conversion taken apart, "%%"
// already turned into "%".
struct FramePattern {
    std::string before, after;
    int width = 0; // zeros pad the number to this many digits
};

struct Arguments {
    BatchOptions options;
    std::optional<std::string> zoomTo;                 // the end file
    std::optional<std::string> frameCount, frameRange; // as given
    std::int64_t frames = 0, first = 0, last = 0;
    FramePattern pattern;
    bool help = false;
    bool version = false;
    bool progress = false;
    bool quiet = false;
    std::string sizeText; // as given, when given
    std::int64_t width = 0, height = 0;
};

std::string inQuotes(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}

// Decimal digits with an optional minus, nothing else; a number past 64 bits
// reads as the extreme of its sign, so that it is refused as out of range.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size())
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? INT64_MIN : INT64_MAX;
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

// The size's form here; its bounds once the output's format is known.
void parseSize(std::string_view text, Arguments& a) {
    const std::string bad = "bad size " + inQuotes(text);
    const std::size_t x = text.find('x');
    const std::optional<std::int64_t> width =
        x == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(0, x));
    const std::optional<std::int64_t> height =
        x == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(x + 1));
    if (!width || !height)
        throw UsageError(bad + " (expected WIDTHxHEIGHT, e.g. 1920x1080)");
    if (*width < 1 || *height < 1)
        throw UsageError(bad + ": each side must be at least 1 pixel");
    a.sizeText = text;
    a.width = *width;
    a.height = *height;
}

void checkSize(const Arguments& a, PictureFormat format) {
    if (a.sizeText.empty())
        return;
    const std::string bad = "bad size " + inQuotes(a.sizeText);
    const std::string side = "each side at most " + std::to_string(MaxRenderSide) + " pixels";
    if (a.width > MaxRenderSide || a.height > MaxRenderSide)
        throw UsageError(bad + (format == PictureFormat::Bmp
                                    ? ": too large for a BMP file (" + side + ")"
                                    : ": too large (" + side + ")"));
    const std::uint64_t rowBytes = (std::uint64_t(a.width) * 3 + 3) & ~std::uint64_t(3);
    if (format == PictureFormat::Bmp &&
        BmpHeaderBytes + rowBytes * std::uint64_t(a.height) > MaxBmpBytes)
        throw UsageError(bad + ": too large for a BMP file (the file would pass 4 GiB)");
}

void parseThreads(std::string_view text, BatchOptions& o) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > MaxRenderThreads)
        throw UsageError("bad thread count " + inQuotes(text) + " (expected 1 to " +
                         std::to_string(MaxRenderThreads) + ")");
    o.threads = int(*n);
}

void parseIterations(std::string_view text, BatchOptions& o) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > MaxRenderIterations)
        throw UsageError("bad iteration count " + inQuotes(text) + " (expected 1 to " +
                         std::to_string(MaxRenderIterations) + ")");
    o.iterations = int(*n);
}

void parsePalette(std::string_view text, BatchOptions& o) {
    const std::optional<Palette> palette = paletteNamed(text);
    if (!palette) {
        std::string names;
        for (Palette p : Palettes)
            names += std::string(names.empty() ? "" : ", ") + std::string(paletteName(p));
        throw UsageError("unknown palette " + inQuotes(text) + " (expected " + names + ")");
    }
    o.palette = *palette;
}

void parseFrames(std::string_view text, Arguments& a) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 2 || *n > MaxZoomFrames)
        throw UsageError("bad frame count " + inQuotes(text) + " (expected 2 to " +
                         std::to_string(MaxZoomFrames) + ")");
    a.frames = *n;
}

void parseFrameRange(std::string_view text, Arguments& a) {
    const std::string bad = "bad frame range " + inQuotes(text);
    const std::size_t colon = text.find(':');
    std::optional<std::int64_t> first, last;
    if (colon != std::string_view::npos) {
        first = wholeNumber(text.substr(0, colon));
        last = wholeNumber(text.substr(colon + 1));
    }
    if (!first || !last)
        throw UsageError(bad + " (expected FIRST:LAST, e.g. 0:99)");
    a.first = *first;
    a.last = *last;
    if (a.first > a.last)
        throw UsageError(bad + ": the first frame comes after the last");
    if (a.first < 0 || a.last >= a.frames)
        throw UsageError(bad + ": the frames are 0 to " + std::to_string(a.frames - 1));
}

// One %d or %0Wd, and %% for a '%': anything else printf would read
// differently, or not at all.
FramePattern parseFramePattern(std::string_view text) {
    const std::string bad = "bad frame name pattern " + inQuotes(text);
    FramePattern pattern;
    bool found = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string& part = found ? pattern.after : pattern.before;
        if (text[i] != '%') {
            part += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            part += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        int width = 0;
        if (end < text.size() && text[end] == '0') {
            const std::size_t digits = ++end;
            while (end < text.size() && end - digits < 3 && text[end] >= '0' && text[end] <= '9')
                width = width * 10 + (text[end++] - '0');
            if (end == digits || width < 1 || width > MaxFrameDigits)
                throw UsageError(bad + ": the zero padding of %0Wd must be 1 to " +
                                 std::to_string(MaxFrameDigits) + " digits");
        }
        if (end == text.size() || text[end] != 'd')
            throw UsageError(bad + ": '%' may only start %d, %0Wd or %%");
        if (found)
            throw UsageError(bad + ": expected one %d for the frame number, found more");
        found = true;
        pattern.width = width;
        i = end;
    }
    if (!found)
        throw UsageError(bad + ": expected one %d (or %05d) for the frame number");
    return pattern;
}

std::string framePath(const FramePattern& pattern, std::int64_t frame) {
    std::string number = std::to_string(frame);
    if (number.size() < std::size_t(pattern.width))
        number.insert(0, std::size_t(pattern.width) - number.size(), '0');
    return pattern.before + number + pattern.after;
}

// Options may come before, between or after the file names, until "--".
Arguments parseArguments(int argc, const char* const* argv) {
    Arguments a;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options || arg.size() < 2 || arg[0] != '-') {
            files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos)
            value = arg.substr(equals + 1);
        if (name == "--size" || name == "--threads" || name == "--iterations" ||
            name == "--zoom-to" || name == "--frames" || name == "--frame-range" ||
            name == "--palette") {
            if (!value) {
                if (i + 1 == argc)
                    throw UsageError("option " + std::string(name) + " needs a value");
                value = argv[++i];
            }
            if (name == "--size")
                parseSize(*value, a);
            else if (name == "--threads")
                parseThreads(*value, a.options);
            else if (name == "--zoom-to")
                a.zoomTo = *value;
            else if (name == "--frames")
                a.frameCount = *value;
            else if (name == "--frame-range")
                a.frameRange = *value;
            else if (name == "--palette")
                parsePalette(*value, a.options);
            else
                parseIterations(*value, a.options);
            continue;
        }
        bool* flag = name == "--help"       ? &a.help
                     : name == "--version"  ? &a.version
                     : name == "--progress" ? &a.progress
                     : name == "--quiet"    ? &a.quiet
                                            : nullptr;
        if (!flag)
            throw UsageError("unknown option " + std::string(name));
        if (value)
            throw UsageError("option " + std::string(name) + " takes no value");
        *flag = true;
        // Whatever follows, the user asked for help or the version.
        if (a.help || a.version)
            return a;
    }
    constexpr const char* Expected = ": expected an input and an output file";
    for (const std::string& file : files)
        if (file.empty())
            throw UsageError("empty file name");
    if (files.empty())
        throw UsageError(std::string("missing file operands") + Expected);
    if (files.size() == 1)
        throw UsageError("missing output file operand after " + inQuotes(files[0]) + Expected);
    if (files.size() > 2)
        throw UsageError("extra operand " + inQuotes(files[2]) + Expected);
    std::string output = files[1];
    if (a.zoomTo) {
        if (a.zoomTo->empty())
            throw UsageError("empty file name");
        if (!a.frameCount)
            throw UsageError("missing --frames N: a zoom movie needs its number of frames");
        parseFrames(*a.frameCount, a);
        a.last = a.frames - 1;
        if (a.frameRange)
            parseFrameRange(*a.frameRange, a);
        a.pattern = parseFramePattern(files[1]);
        output = framePath(a.pattern, 0);
    } else if (a.frameCount || a.frameRange) {
        throw UsageError(std::string("option ") + (a.frameCount ? "--frames" : "--frame-range") +
                         " needs --zoom-to END.vtx");
    }
    const std::optional<PictureFormat> format = pictureFormatOf(output);
    if (!format)
        throw UsageError("unknown picture format of " + inQuotes(files[1]) +
                         ": the name must end in .bmp or .png");
    checkSize(a, *format);
    a.options.input = files[0];
    a.options.output = output;
    a.options.width = int(a.width);
    a.options.height = int(a.height);
    return a;
}

std::string clockText(double seconds) {
    const long total = std::lround(seconds);
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

// Drawn over itself with a carriage return; padded so that a shorter text
// covers a longer one.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& err) : err_(err), start_(Clock::now()) {}

    void draw(int percent) {
        const std::chrono::duration<double> elapsed = Clock::now() - start_;
        std::string text = progressText(percent, elapsed.count());
        if (text.size() < width_)
            text.append(width_ - text.size(), ' ');
        width_ = text.size();
        err_ << '\r' << text << std::flush;
    }

    // Ends the line so that what follows starts on a line of its own.
    void finish() {
        if (width_ > 0)
            err_ << '\n' << std::flush;
        width_ = 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    Clock::time_point start_;
    std::size_t width_ = 0;
};

} // namespace

void stopRendersOnSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

std::string progressText(int percent, double elapsedSeconds) {
    std::string text = std::string(Program) + ": " + std::to_string(percent) + "%";
    if (percent >= 100)
        return text + " done in " + clockText(elapsedSeconds);
    if (percent <= 0)
        return text;
    return text + ", about " + clockText(elapsedSeconds * (100 - percent) / percent) + " left";
}

int runBatchRender(int argc, const char* const* argv, const Console& console) {
    Arguments a;
    try {
        a = parseArguments(argc, argv);
    } catch (const UsageError& e) {
        console.err << Program << ": " << e.what() << "\n"
                    << "Try '" << Program << " --help' for more information.\n";
        return 2;
    }
    if (a.help || a.version) {
        if (a.help)
            console.out << Help;
        else
            console.out << Program << " " << VORTEXA_VERSION << "\n";
        if (console.out.flush())
            return 0;
        console.err << Program << ": write error\n";
        return 1;
    }

    ProgressLine progress(console.err);
    try {
        // Found before the render rather than after it, at the rename.
        std::error_code ec;
        if (!a.zoomTo && std::filesystem::is_directory(a.options.output, ec))
            throw std::runtime_error(a.options.output + ": is a directory");
        const bool shown = !a.quiet && (a.progress || console.errIsTerminal);
        const auto onProgress = [&](int percent) {
            if (shown)
                progress.draw(percent);
            if (const int signal = stopSignal) {
                stopSignal = 0;
                throw Stopped{signal};
            }
        };
        if (!a.zoomTo) {
            renderParameterFile(a.options, onProgress);
        } else {
            ZoomOptions zoom;
            zoom.base = a.options;
            zoom.end = *a.zoomTo;
            zoom.frames = int(a.frames);
            zoom.first = int(a.first);
            zoom.last = int(a.last);
            zoom.framePath = [&](int frame) {
                a.options.output = framePath(a.pattern, frame);
                if (std::filesystem::is_directory(a.options.output, ec))
                    throw std::runtime_error(a.options.output + ": is a directory");
                return a.options.output;
            };
            renderZoomMovie(zoom, onProgress);
        }
        progress.finish();
        return 0;
    } catch (const Stopped& stopped) {
        progress.finish();
        console.err << Program << ": stopped; " << a.options.output << " left as it was\n";
        return 128 + stopped.signal;
    } catch (const std::bad_alloc&) {
        progress.finish();
        console.err << Program << ": out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        progress.finish();
        console.err << Program << ": " << e.what() << "\n";
        return 1;
    }
}

} // namespace vortexa
