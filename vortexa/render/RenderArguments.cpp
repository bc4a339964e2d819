/*
 * Turns the program's arguments into a RenderArguments or a message about wrong use. One pass from
 * left to right separates file names from options and hands each option's value to its reader in a
 * table. Values whose limits depend on other arguments are kept as text and judged after the pass,
 * once it is known whether the view is deep and how many frames there are. The later checks then
 * follow one of three routes: a minibrot search, a movie into a video file, or pictures. Refused
 * input travels as a WrongUse exception up to parseRenderArguments, and framePath applies the
 * pattern parsed here to a frame number.
 */
#include "RenderArguments.h"

#include "Bmp.h"
#include "DeepViewFile.h"
#include "NumberText.h"
#include "RuntimeError.h"
#include "Supersample.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace vortexa {

namespace {

// Highest value of --frames; frames count from 0, so the largest frame number is 999999.
constexpr std::int64_t MaxZoomFrames = 1'000'000;
// Bounds the zero padding W of %0Wd, not the frame number itself, which is written whole even when
// it is longer.
constexpr int MaxFrameDigits = 20;
// Applies to both signs, and both ends are allowed.
constexpr int MaxShadeDegrees = 360;

// Thrown inside the parser only; parseRenderArguments returns its message.
class WrongUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments with what is kept only while parsing.
struct Arguments : RenderArguments {
    // The range is checked against the frame count, and the two options may come in either order,
    // so both wait as text until the pass is over.
    std::optional<std::string> frameCount, frameRange; // as given
    // Waits because the upper limit depends on whether the view is deep, which a later argument
    // can still decide.
    std::optional<std::string> iterations;             // as given
    // Waits because the option is valid only with a video output, and the output's name may follow
    // it.
    std::optional<std::string> framesPerSecondText;    // as given
    // Empty means that no --size was given. A size that parses has at least three characters, as
    // in 1x1, so the two cases cannot be confused.
    std::string sizeText;                              // as given, when given
    // Kept in 64 bits so that a huge size is still seen as too large; narrowed to int only after
    // checkSize. Both stay 0 without --size.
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
    // The whole text must be used up: "12a" stops at the 'a', and "+5" or " 5" stops at the first
    // character, since from_chars takes neither a plus sign nor leading space.
    if (end != text.data() + text.size())
        return std::nullopt;
    // On overflow from_chars still moves past all the digits but leaves value untouched, so the 0
    // must not be returned. For example, 99999999999999999999 becomes INT64_MAX, which the
    // callers' range checks refuse.
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? INT64_MIN : INT64_MAX;
    if (ec != std::errc())
        return std::nullopt;
    return value;
}

// The size's form here; its bounds once the output's format is known.
void parseSize(std::string_view text, Arguments& a) {
    const std::string bad = "bad size " + inQuotes(text);
    // Splits at the first 'x'. In "1x2x3" the second part is "2x3", which is no whole number, so
    // the size is refused.
    const std::size_t x = text.find('x');
    const std::optional<std::int64_t> width =
        x == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(0, x));
    const std::optional<std::int64_t> height =
        x == std::string_view::npos ? std::nullopt : wholeNumber(text.substr(x + 1));
    if (!width || !height)
        throw WrongUse(bad + " (expected WIDTHxHEIGHT, e.g. 1920x1080)");
    // Negative sizes parse as numbers and are caught here, as is 0. Overlarge sizes pass for now
    // and are left to checkSize.
    if (*width < 1 || *height < 1)
        throw WrongUse(bad + ": each side must be at least 1 pixel");
    a.sizeText = text;
    a.width = *width;
    a.height = *height;
}

// Must run before width and height are cast to int, since parseSize lets through values up to
// INT64_MAX. Each route through parseArguments that sets the size calls this first.
void checkSize(const Arguments& a, PictureFormat format) {
    if (a.sizeText.empty())
        return;
    const std::string bad = "bad size " + inQuotes(a.sizeText);
    const std::string side = "each side at most " + std::to_string(MaxRenderSide) + " pixels";
    // Tested before bmpFits, which therefore gets only sides within MaxRenderSide.
    if (a.width > MaxRenderSide || a.height > MaxRenderSide)
        throw WrongUse(bad + (format == PictureFormat::Bmp
                                  ? ": too large for a BMP file (" + side + ")"
                                  : ": too large (" + side + ")"));
    // Two sides that are each allowed can still make a file that is too big, so BMP needs this
    // second test on both together.
    if (format == PictureFormat::Bmp && !core::bmpFits(a.width, a.height))
        throw WrongUse(bad + ": too large for a BMP file (the file would pass 4 GiB)");
}

void parseThreads(std::string_view text, BatchOptions& o) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > MaxRenderThreads)
        throw WrongUse("bad thread count " + inQuotes(text) + " (expected 1 to " +
                       std::to_string(MaxRenderThreads) + ")");
    o.threads = int(*n);
}

// Deep views take far higher limits than the parameter files' pictures.
void parseIterations(std::string_view text, Arguments& a) {
    // Needs a.deep to be final, so parseArguments calls this after the pass and not from the
    // option table.
    const std::int64_t most = a.deep ? std::int64_t(deep::MaxDeepIterations) : MaxRenderIterations;
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > most)
        throw WrongUse("bad iteration count " + inQuotes(text) + " (expected 1 to " +
                       std::to_string(most) + ")");
    a.options.iterations = int(*n);
}

// A view option's number, checked as a deep view checks it.
void parseViewNumber(std::string_view text, std::optional<std::string>& field,
                     std::string_view name) {
    // The deep view's error is rethrown as WrongUse because parseRenderArguments catches nothing
    // else; uncaught here, a mistyped number would leave the parser as an exception instead of a
    // usage message.
    try {
        field = deep::normalizedNumber(text, name);
    } catch (const deep::DeepViewError& e) {
        throw WrongUse(std::string("bad view: ") + e.what());
    }
}

void parseSet(std::string_view text, Arguments& a) {
    if (text == "mandelbrot")
        a.view.set = SetKind::Mandelbrot;
    else if (text == "julia")
        a.view.set = SetKind::Julia;
    else
        throw WrongUse("unknown set " + inQuotes(text) + " (expected mandelbrot or julia)");
}

// X,Y,W,H: the crop's corner and size in the whole picture's pixels.
void parseCrop(std::string_view text, Arguments& a) {
    const std::string bad = "bad crop " + inQuotes(text);
    std::int64_t values[4];
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        // The first three parts end at a comma and the fourth takes all that is left. With
        // "0,0,512" the third finds no comma, and with "1,2,3,4,5" the fourth is "4,5"; both are
        // refused.
        const std::size_t comma = i < 3 ? rest.find(',') : rest.size();
        const std::optional<std::int64_t> n =
            comma == std::string_view::npos ? std::nullopt : wholeNumber(rest.substr(0, comma));
        if (!n)
            throw WrongUse(bad + " (expected X,Y,WIDTH,HEIGHT, e.g. 0,0,512,512)");
        values[i] = *n;
        rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
    }
    // Each part is checked alone before the sums, which could overflow otherwise.
    const auto fits = [](std::int64_t corner, std::int64_t size) {
        // The first four tests keep both values between 0 and MaxRenderSide, so a part that
        // wholeNumber raised to INT64_MAX never reaches the addition.
        return corner >= 0 && size >= 1 && corner <= MaxRenderSide && size <= MaxRenderSide &&
               corner + size <= MaxRenderSide;
    };
    // Pairs X with the width and Y with the height. The limit is the largest side of any picture,
    // not the --size given, which may come later on the command line.
    if (!fits(values[0], values[2]) || !fits(values[1], values[3]))
        throw WrongUse(bad + ": the window must lie in a picture of at most " +
                       std::to_string(MaxRenderSide) + " pixels a side");
    a.options.crop = CropRect{int(values[0]), int(values[1]), int(values[2]), int(values[3])};
}

void parseCycle(std::string_view text, Arguments& a) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > std::int64_t(deep::MaxDeepIterations))
        throw WrongUse("bad colour cycle " + inQuotes(text) + " (expected 1 to " +
                       std::to_string(deep::MaxDeepIterations) + " steps)");
    a.cycle = double(*n);
}

void parseSupersample(std::string_view text, Arguments& a) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > MaxSupersample)
        throw WrongUse("bad supersampling " + inQuotes(text) + " (expected 1 to " +
                       std::to_string(MaxSupersample) + " samples a side)");
    a.options.supersample = int(*n);
}

void parsePalette(std::string_view text, BatchOptions& o) {
    const std::optional<Palette> palette = paletteNamed(text);
    if (!palette) {
        // The names come from the Palettes list itself, so the message stays in step when a
        // palette is added there.
        std::string names;
        for (Palette p : Palettes)
            names += std::string(names.empty() ? "" : ", ") + std::string(paletteName(p));
        throw WrongUse("unknown palette " + inQuotes(text) + " (expected " + names + ")");
    }
    o.palette = *palette;
}

void parseColouring(std::string_view text, BatchOptions& o) {
    const std::optional<EscapeColouring> colouring = colouringNamed(text);
    if (!colouring) {
        std::string names;
        for (EscapeColouring c : EscapeColourings)
            names += std::string(names.empty() ? "" : ", ") + std::string(colouringName(c));
        throw WrongUse("unknown colouring " + inQuotes(text) + " (expected " + names + ")");
    }
    o.style.colouring = *colouring;
}

// Degrees, with '.' or ',' as the point as the view's numbers take it.
void parseShade(std::string_view text, BatchOptions& o) {
    // One comma anywhere in the text makes the comma the decimal point, so 12,5 and 12.5 both mean
    // twelve and a half degrees.
    const char separator = text.find(',') != std::string_view::npos ? ',' : '.';
    double degrees = 0;
    bool read = true;
    try {
        degrees = core::parseFloat(text, separator);
    } catch (const core::ConvertError&) {
        read = false;
    }
    // Written as "not within the range" so that a NaN is refused: every comparison with it is
    // false, and the form "below or above the range" would let it through.
    if (!read || !(degrees >= -MaxShadeDegrees && degrees <= MaxShadeDegrees))
        throw WrongUse("bad shade angle " + inQuotes(text) + " (expected degrees from -" +
                       std::to_string(MaxShadeDegrees) + " to " + std::to_string(MaxShadeDegrees) +
                       ")");
    o.style.shade = degrees;
}

void parseFrames(std::string_view text, Arguments& a) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 2 || *n > MaxZoomFrames)
        throw WrongUse("bad frame count " + inQuotes(text) + " (expected 2 to " +
                       std::to_string(MaxZoomFrames) + ")");
    a.frames = *n;
}

// Needs a.frames, so parseFrames must run first. With --frames 100 the range 0:99 is the whole
// movie and 0:100 is refused.
void parseFrameRange(std::string_view text, Arguments& a) {
    const std::string bad = "bad frame range " + inQuotes(text);
    const std::size_t colon = text.find(':');
    std::optional<std::int64_t> first, last;
    if (colon != std::string_view::npos) {
        first = wholeNumber(text.substr(0, colon));
        last = wholeNumber(text.substr(colon + 1));
    }
    if (!first || !last)
        throw WrongUse(bad + " (expected FIRST:LAST, e.g. 0:99)");
    // Stored before the order and bounds are checked; a throw below discards the whole Arguments,
    // so no bad range gets out.
    a.first = *first;
    a.last = *last;
    if (a.first > a.last)
        throw WrongUse(bad + ": the first frame comes after the last");
    // The first frame is known to be no later than the last here, so these two tests bound both
    // ends.
    if (a.first < 0 || a.last >= a.frames)
        throw WrongUse(bad + ": the frames are 0 to " + std::to_string(a.frames - 1));
}

void parseFramesPerSecond(std::string_view text, Arguments& a) {
    const std::optional<std::int64_t> n = wholeNumber(text);
    if (!n || *n < 1 || *n > MaxFramesPerSecond)
        throw WrongUse("bad frame rate " + inQuotes(text) + " (expected 1 to " +
                       std::to_string(MaxFramesPerSecond) + " frames a second)");
    a.framesPerSecond = int(*n);
}

// One %d or %0Wd, and %% for a '%': anything else printf would read
// differently, or not at all.
FramePattern parseFramePattern(std::string_view text) {
    const std::string bad = "bad frame name pattern " + inQuotes(text);
    FramePattern pattern;
    bool found = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Literal text goes to before until the number's place is found and to after from then on:
        // "zoom%04d.png" gives "zoom", width 4 and ".png".
        std::string& part = found ? pattern.after : pattern.before;
        if (text[i] != '%') {
            part += text[i];
            continue;
        }
        // Looked for before the number, so that a doubled percent stays literal: "100%%_%d.png"
        // starts with "100%_". The extra step skips the second '%', which would otherwise start a
        // placeholder of its own.
        if (i + 1 < text.size() && text[i + 1] == '%') {
            part += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // Stays 0 for a plain %d, which framePath takes as no padding.
        int width = 0;
        if (end < text.size() && text[end] == '0') {
            const std::size_t digits = ++end;
            // Reads at most three digits, so width cannot pass 999 and the int cannot overflow
            // however long the pattern's number is.
            while (end < text.size() && end - digits < 3 && text[end] >= '0' && text[end] <= '9')
                width = width * 10 + (text[end++] - '0');
            // The first test catches %0d, where no digit follows the zero.
            if (end == digits || width < 1 || width > MaxFrameDigits)
                throw WrongUse(bad + ": the zero padding of %0Wd must be 1 to " +
                               std::to_string(MaxFrameDigits) + " digits");
        }
        // Also catches a '%' at the very end of the name, and %5d, because a width is read only
        // after a leading zero.
        if (end == text.size() || text[end] != 'd')
            throw WrongUse(bad + ": '%' may only start %d, %0Wd or %%");
        if (found)
            throw WrongUse(bad + ": expected one %d for the frame number, found more");
        found = true;
        pattern.width = width;
        // Leaves i on the 'd'; the loop's own increment moves past it.
        i = end;
    }
    if (!found)
        throw WrongUse(bad + ": expected one %d (or %05d) for the frame number");
    return pattern;
}

// Ignores case in the name alone, so VIEW.VTXD matches; DeepViewExtension must itself be in lower
// case or nothing could match a letter of it.
bool isDeepViewName(std::string_view name) {
    const std::string_view extension = deep::DeepViewExtension;
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != extension[i])
            return false;
    return true;
}

// Every option by name: those that take a value with what reads it, the
// flags with what they set.
struct ValueOption {
    std::string_view name;
    // A plain function pointer, so a lambda in the table may not capture anything. The value is a
    // view of the argument's text; readers that keep it store it in a string.
    void (*read)(std::string_view value, Arguments& a);
};
// Entries that merely assign leave their checks for after the pass; the others refuse a bad value
// on the spot. When an option is repeated, the last value stands, though a bad earlier one may
// already have been refused.
constexpr ValueOption ValueOptions[] = {
    {"--size", parseSize},
    {"--threads", [](std::string_view v, Arguments& a) { parseThreads(v, a.options); }},
    {"--iterations", [](std::string_view v, Arguments& a) { a.iterations = v; }},
    {"--zoom-to", [](std::string_view v, Arguments& a) { a.zoomTo = v; }},
    {"--frames", [](std::string_view v, Arguments& a) { a.frameCount = v; }},
    {"--frame-range", [](std::string_view v, Arguments& a) { a.frameRange = v; }},
    {"--fps", [](std::string_view v, Arguments& a) { a.framesPerSecondText = v; }},
    {"--palette", [](std::string_view v, Arguments& a) { parsePalette(v, a.options); }},
    {"--colouring", [](std::string_view v, Arguments& a) { parseColouring(v, a.options); }},
    {"--shade", [](std::string_view v, Arguments& a) { parseShade(v, a.options); }},
    {"--set", parseSet},
    {"--re", [](std::string_view v, Arguments& a) { parseViewNumber(v, a.view.re, "re"); }},
    {"--im", [](std::string_view v, Arguments& a) { parseViewNumber(v, a.view.im, "im"); }},
    {"--width",
     [](std::string_view v, Arguments& a) { parseViewNumber(v, a.view.width, "width"); }},
    {"--julia-re",
     [](std::string_view v, Arguments& a) { parseViewNumber(v, a.view.juliaRe, "julia-re"); }},
    {"--julia-im",
     [](std::string_view v, Arguments& a) { parseViewNumber(v, a.view.juliaIm, "julia-im"); }},
    {"--crop", parseCrop},
    {"--counts", [](std::string_view v, Arguments& a) { a.options.counts = v; }},
    {"--cycle", parseCycle},
    {"--supersample", parseSupersample},
};

struct FlagOption {
    std::string_view name;
    // Points to a member of the base, which also works on the Arguments derived from it. A new
    // flag needs a bool in RenderArguments and a line in the table below.
    bool RenderArguments::*flag;
};
constexpr FlagOption FlagOptions[] = {
    {"--help", &RenderArguments::help},
    {"--version", &RenderArguments::version},
    {"--progress", &RenderArguments::progress},
    {"--quiet", &RenderArguments::quiet},
    {"--find-minibrot", &RenderArguments::findMinibrot},
    {"--expmap", &RenderArguments::expmap},
};

// Matches whole names only, so a shortened option is unknown. Returns null when there is no match;
// otherwise a pointer into the constant table, which stays valid.
template <class Option, std::size_t N>
const Option* optionNamed(const Option (&options)[N], std::string_view name) {
    for (const Option& option : options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Options may come before, between or after the file names, until "--".
Arguments parseArguments(int argc, const char* const* argv) {
    Arguments a;
    std::vector<std::string> files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" and an empty argument count as file names. The size is tested first, so that
        // arg[0] is never read from an empty argument.
        if (!options || arg.size() < 2 || arg[0] != '-') {
            files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            options = false;
            continue;
        }
        // Splits at the first '=', so a value may hold more of them: --counts=a=b gives "a=b".
        // Without one, npos makes name the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos)
            value = arg.substr(equals + 1);
        if (const ValueOption* option = optionNamed(ValueOptions, name)) {
            // --size= has a value, an empty one, and leaves it to the reader to judge; only a
            // missing '=' makes the next argument the value.
            if (!value) {
                if (i + 1 == argc)
                    throw WrongUse("option " + std::string(name) + " needs a value");
                // Taken as it stands, even with a leading '-', which is what makes "--re -0.75"
                // work. The increment keeps the value from being read again as an option or a file
                // name.
                value = argv[++i];
            }
            option->read(*value, a);
            continue;
        }
        const FlagOption* flag = optionNamed(FlagOptions, name);
        if (!flag)
            throw WrongUse("unknown option " + std::string(name));
        if (value)
            throw WrongUse("option " + std::string(name) + " takes no value");
        // Errors further left have already been thrown, so "--size abc --help" is still wrong use.
        a.*(flag->flag) = true;
        // Whatever follows, the user asked for help or the version.
        if (a.help || a.version)
            return a;
    }
    constexpr const char* Expected = ": expected an input and an output file";
    // Must come before the insertion below, which itself uses an empty name to mark that there is
    // no input file.
    for (const std::string& file : files)
        if (file.empty())
            throw WrongUse("empty file name");
    // The one name given is then the output. With the empty input put in front, files[0] is the
    // input and files[1] the output for all the code that follows.
    if (files.size() == 1 && a.view.any())
        files.insert(files.begin(), std::string()); // a view from the options alone
    // Settled here, after the insertion and before parseIterations, which picks its limit by it. A
    // search counts as deep whatever the input is called.
    a.deep = a.view.any() || a.findMinibrot || (!files.empty() && isDeepViewName(files[0]));
    if (a.deep) {
        // The view is checked whole once the file is read; here what the
        // options alone can tell.
        try {
            // Called for its exception only; the resulting view is dropped.
            deep::withOptions(deep::DeepView(), a.view);
        } catch (const deep::DeepViewError& e) {
            throw WrongUse(std::string("bad view: ") + e.what());
        }
    }
    if (a.iterations)
        parseIterations(*a.iterations, a);
    if (files.empty())
        throw WrongUse(std::string("missing file operands") + Expected);
    if (files.size() == 1)
        throw WrongUse("missing output file operand after " + inQuotes(files[0]) + Expected);
    // Past this test files holds exactly two names, which the indexing below relies on.
    if (files.size() > 2)
        throw WrongUse("extra operand " + inQuotes(files[2]) + Expected);
    if (!a.options.counts.empty() && a.options.supersample > 1)
        throw WrongUse("option --counts writes one count per pixel, not per sample: it does not "
                       "go with --supersample");
    if (a.expmap && !a.zoomTo)
        throw WrongUse("option --expmap makes a zoom movie: give --zoom-to END and --frames N");
    if (a.expmap && !a.deep)
        throw WrongUse("option --expmap makes deep zoom movies: give the start as a deep view "
                       "file (.vtxd) or by --re, --im and --width");
    // A copy, since for numbered pictures it is replaced by the first frame's name, while messages
    // go on quoting files[1] as the user typed it.
    std::string output = files[1];
    // Returns on its own because its output is a view: the picture route below would look for a
    // picture format in the name and refuse .vtxd.
    if (a.findMinibrot) {
        if (a.zoomTo || !a.options.counts.empty() || a.options.crop)
            throw WrongUse(std::string("option --find-minibrot writes a view, not ") +
                           (a.zoomTo ? "a zoom movie" : "a picture"));
        if (!isDeepViewName(output))
            throw WrongUse("the view of --find-minibrot goes to a deep view file: " +
                           inQuotes(output) + " must end in .vtxd");
        // The size sets the pixel the search starts from.
        checkSize(a, PictureFormat::Png);
        a.options.input = files[0];
        a.options.output = output;
        a.options.width = int(a.width);
        a.options.height = int(a.height);
        return a;
    }
    if (a.zoomTo) {
        // Reached by "--zoom-to=", where the option is present but its value is empty.
        if (a.zoomTo->empty())
            throw WrongUse("empty file name");
        if (!a.frameCount)
            throw WrongUse("missing --frames N: a zoom movie needs its number of frames");
        parseFrames(*a.frameCount, a);
        // The default end, which parseFrameRange may then lower: 100 frames give 99.
        a.last = a.frames - 1;
        if (a.frameRange)
            parseFrameRange(*a.frameRange, a);
        // A video name is tried first and never read as a pattern, so a '%' in it stays as it is.
        a.video = videoFormatOf(files[1]);
        if (!a.video) {
            a.pattern = parseFramePattern(files[1]);
            // Frame 0 stands for all the frames, giving the format test below a real file name:
            // "f%03d.png" becomes "f000.png".
            output = framePath(a.pattern, 0);
        }
        if (!a.options.counts.empty())
            throw WrongUse("option --counts writes one picture's counts, not a zoom movie's");
    } else if (a.frameCount || a.frameRange) {
        throw WrongUse(std::string("option ") + (a.frameCount ? "--frames" : "--frame-range") +
                       " needs --zoom-to END.vtx");
    }
    if (a.framesPerSecondText) {
        // a.video is set only on the movie route, so this refuses --fps for single pictures and
        // for numbered ones alike.
        if (!a.video)
            throw WrongUse("option --fps needs a movie into a video file (.mp4, .mkv or .webm)");
        parseFramesPerSecond(*a.framesPerSecondText, a);
    }
    if (a.video) {
        // Without --size both are 0, which is even, so the message never quotes an empty size.
        if (a.width % 2 != 0 || a.height % 2 != 0)
            throw WrongUse("bad size " + inQuotes(a.sizeText) +
                           ": a video's width and height must be even");
        // The frames go to the video; PNG's bounds are a video's.
        checkSize(a, PictureFormat::Png);
        // Set by hand because the output's name is a video's and tells no picture format.
        a.options.format = PictureFormat::Png;
        a.options.input = files[0];
        a.options.output = output;
        a.options.width = int(a.width);
        a.options.height = int(a.height);
        return a;
    }
    // Movies into a video have returned by now; what is left is one picture or a run of numbered
    // ones.
    if (videoFormatOf(output))
        throw WrongUse("a video file holds a zoom movie: give --zoom-to END and --frames N");
    const std::optional<PictureFormat> format = pictureFormatOf(output);
    if (!format)
        throw WrongUse("unknown picture format of " + inQuotes(files[1]) +
                       ": the name must end in .bmp or .png");
    checkSize(a, *format);
    a.options.input = files[0];
    a.options.output = output;
    a.options.width = int(a.width);
    a.options.height = int(a.height);
    return a;
}

} // namespace

// The width pads and never cuts: with width 3, frame 7 gives "007" and frame 1234 stays "1234".
// The frame must not be negative, or the zeros would land in front of the minus sign.
std::string framePath(const FramePattern& pattern, std::int64_t frame) {
    std::string number = std::to_string(frame);
    // Also guards the subtraction, which is unsigned and would wrap round to a huge count for a
    // number longer than the width.
    if (number.size() < std::size_t(pattern.width))
        number.insert(0, std::size_t(pattern.width) - number.size(), '0');
    return pattern.before + number + pattern.after;
}

std::variant<RenderArguments, UsageError> parseRenderArguments(int argc, const char* const* argv) {
    try {
        // Keeps only the base part, so the texts and 64-bit sizes held for parsing are dropped
        // here. Whatever the render needs must have been copied into RenderArguments by then.
        return RenderArguments(parseArguments(argc, argv));
    } catch (const WrongUse& e) {
        return UsageError{e.what()};
    }
}

} // namespace vortexa
