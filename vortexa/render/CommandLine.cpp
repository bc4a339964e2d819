/*
 * Runs one command line from arguments to exit status: a minibrot search, a deep view or movie, a
 * single picture or a zoom movie. A signal handler stores the signal's number and sets the cancel
 * flag the render holds. The stop then comes back to runBatchRender as an exception, thrown by the
 * progress callback or by the cancelled stage, and is reported there. A detached thread ends the
 * process when nobody takes the signal in time. stopRendersOnSignals must have been called for
 * signals to take this path.
 */
#include "CommandLine.h"

#include "AbruptExit.h"
#include "BatchRender.h"
#include "Bmp.h"
#include "DeepBatch.h"
#include "DeepScene.h"
#include "DeepViewFile.h"
#include "ExpMap.h"
#include "MinibrotFinder.h"
#include "Render.h"
#include "TextFile.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <new>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <variant>

#include <semaphore.h>
#include <unistd.h>

namespace vortexa {

namespace {

// Starts the messages and the progress text. The help text and the message in endUnheardStops
// spell the name out themselves, so a change here must be made there too.
constexpr const char* Program = "vortexa-render";

// Stops at the options heading because helpText() adds the entries with computed limits next. The
// text is streamed, not used as a printf format, so %d and %% appear as written.
constexpr const char* HelpStart =
    "Usage: vortexa-render [OPTION]... INPUT.vtx OUTPUT.bmp\n"
    "  or:  vortexa-render [OPTION]... INPUT.vtx OUTPUT.png\n"
    "  or:  vortexa-render [OPTION]... --zoom-to END.vtx --frames N INPUT.vtx PATTERN\n"
    "  or:  vortexa-render [OPTION]... --zoom-to END.vtx --frames N INPUT.vtx VIDEO\n"
    "  or:  vortexa-render [OPTION]... VIEW.vtxd OUTPUT\n"
    "  or:  vortexa-render [OPTION]... --re RE --im IM --width W [INPUT] OUTPUT\n"
    "  or:  vortexa-render [OPTION]... --find-minibrot VIEW OUTPUT.vtxd\n"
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
    "Each frame is written on its own, whatever the frames a run renders. A VIDEO\n"
    "name ending in .mp4 or .mkv (H.264) or .webm (VP9) takes the frames instead,\n"
    "as one video file written through FFmpeg's libraries; a frame range gives a\n"
    "segment that joins the others' (ffmpeg -f concat).\n"
    "\n"
    "A view may also be given by its centre and width: from a deep view file\n"
    "(.vtxd), from the view options below (over INPUT's view, or alone without\n"
    "INPUT), at any depth down to a width of 1e-10000. Views narrower than the\n"
    "doubles' reach are drawn by perturbation around one reference orbit in\n"
    "arbitrary precision; the PNG file keeps such a view as a deep view file.\n"
    "\n"
    "With --find-minibrot, find the minibrot nearest the view's centre instead:\n"
    "print its period, its nucleus with every digit, its size, and write the\n"
    "view that frames it (the minibrot about half the picture) to OUTPUT.vtxd,\n"
    "ready for a picture or a zoom movie's END.\n"
    "\n"
    "Options:\n";

// Begins in the middle of the --threads entry, whose first line helpText() writes last; nothing
// may be put between the two.
constexpr const char* HelpEnd =
    "                       per processor)\n"
    "  --palette NAME       colour the Mandelbrot and Julia sets with a palette:\n"
    "                       classic (the explorer's own colours, the default),\n"
    "                       fire, ocean or rainbow; Newton keeps its colours\n"
    "  --colouring NAME     what the escaping pixels' colours follow: count (the\n"
    "                       escape count, the default), smooth (the continuous\n"
    "                       count, without bands) or distance (that colour lit\n"
    "                       by the distance to the set's boundary)\n"
    "  --shade ANGLE        relief shading: light from ANGLE degrees (0 from the\n"
    "                       right, 90 from the top, -360 to 360) onto the slope of\n"
    "                       the continuous count\n"
    "  --cycle N            steps per colour cycle of a palette in a deep view\n"
    "                       (default: taken from the picture's counts)\n"
    "  --set NAME           the view's set: mandelbrot or julia\n"
    "  --re TEXT            the real part of the view's centre (any number of\n"
    "                       digits, an exponent allowed, '.' or ',' as the point)\n"
    "  --im TEXT            the imaginary part of the view's centre\n"
    "  --width TEXT         the view's width, from 1e-10000 up\n"
    "  --julia-re TEXT      the Julia set's constant, real part\n"
    "  --julia-im TEXT      the Julia set's constant, imaginary part\n"
    "  --crop X,Y,W,H       render only this window of the whole picture; its\n"
    "                       pixels equal the same pixels of the whole picture\n"
    "  --counts FILE        also write the escape counts: 32-bit little-endian,\n"
    "                       row by row from the top, 4294967295 for black\n"
    "  --supersample N      paint N x N samples per pixel (N from 1 to 8) and\n"
    "                       average them in linear light, for smooth edges\n"
    "  --zoom-to END.vtx    render a zoom movie from INPUT's view to END's, which\n"
    "                       must draw the same set\n"
    "  --frames N           the movie's number of frames, from 2 to 1000000\n"
    "  --frame-range A:B    render only frames A to B (from 0 to N-1), e.g. one\n"
    "                       machine's share; the frames equal those of a whole run\n"
    "  --find-minibrot      write the view of the minibrot nearest the centre (the\n"
    "                       search starts from a pixel of --size's picture)\n"
    "  --fps N              frames a second of a video, from 1 to 240 (default 30)\n"
    "  --expmap             assemble a deep zoom movie's frames from one\n"
    "                       exponential map (rings of log-spaced radii around the\n"
    "                       point the frames zoom into) instead of rendering each:\n"
    "                       faster for long movies of small zoom steps\n"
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

// The limits come from where they are enforced.
std::string helpText() {
    using std::to_string;
    // Three bytes a pixel, leaving out the header and row padding, which is why the help says
    // "about". The decimal is cut, not rounded: 1,431,655,765 pixels would give 1 and 14 % 10 = 4,
    // so "1.4".
    const std::uint64_t bmpPixels = core::BmpMaxFileBytes / 3;
    const std::string billions =
        to_string(bmpPixels / 1'000'000'000) + "." + to_string(bmpPixels / 100'000'000 % 10);
    std::string text = HelpStart;
    text += "  --size WIDTHxHEIGHT  render at this size instead of the file's reference\n";
    text += "                       size; each side from 1 to " + to_string(MaxRenderSide) +
            " pixels, and a BMP\n";
    // The added byte makes a limit just under a whole number of GiB read as that number: one byte
    // short of 2 GiB shows 2, where the shift alone would give 1.
    text += "                       file under " + to_string((core::BmpMaxFileBytes + 1) >> 30) +
            " GiB (about " + billions + " billion pixels)\n";
    text += "  --iterations N       iterate each pixel at most N times, from 1 to\n";
    text += "                       " + to_string(MaxRenderIterations) +
            ", instead of the file's limit (" + to_string(MinIterations) + " to " +
            to_string(MaxIterationLimit) + "); up to\n";
    text += "                       " + to_string(deep::MaxDeepIterations) +
            " for a view given by its centre\n";
    text += "  --threads N          render on N threads, from 1 to " + to_string(MaxRenderThreads) +
            " (default: one\n";
    return text + HelpEnd;
}

// The number of the signal that asked for a stop, or 0 while there is none.
std::atomic<int> stopSignal{0};
// The render's cancel flag, set by the handler as well, so that every stage
// that hears a cancel (the reference orbit, the periodic-point search, each
// line) stops within moments rather than at the end of a band.
std::atomic<bool> stopRequested{false};
// A handler may interrupt the very thread that is using the atomic; if that took a lock, the
// handler could wait for it forever.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "set from a signal handler");

// Wakes the watch below; sem_post may be called from a signal handler.
sem_t stopNoted;

// Runs in signal context, so it does no more than store to lock-free atomics and post the
// semaphore. The post comes last, so that the woken watch finds the number and the flag already
// set, unless a render has taken them.
extern "C" void noteStopSignal(int signal) {
    stopSignal = signal;
    stopRequested.store(true, std::memory_order_relaxed);
    sem_post(&stopNoted);
}

// What a stop may take before the process ends without unwinding: a step
// that never looks at the cancel flag (one deep pixel of a billion
// iterations) would otherwise keep a stopped render running for minutes.
constexpr auto StopGrace = std::chrono::milliseconds(600);

// Waits for a stop, asleep until one comes; one that no render has taken
// (takeStopSignal) within StopGrace ends the process as a stopped render
// does, its temporaries removed.
[[noreturn]] void endUnheardStops() {
    // Loops because one process may run several renders: a stop that was taken in time sends the
    // watch back to sleep. A signal that comes during the grace period is still counted by the
    // semaphore.
    for (;;) {
        if (sem_wait(&stopNoted) != 0)
            continue; // interrupted
        std::this_thread::sleep_for(StopGrace);
        // A cleared flag means takeStopSignal() ran during the grace period, so the render is
        // ending by its own path and reports the stop itself.
        if (!stopRequested.load(std::memory_order_relaxed))
            continue;
        const int signal = stopSignal;
        static constexpr char Message[] =
            "\nvortexa-render: stopped; the output was left as it was\n";
        // Written straight to the descriptor, since a stuck thread could be holding a lock of the
        // C or C++ streams.
        if (::write(STDERR_FILENO, Message, sizeof Message - 1) < 0) {
            // Ending anyway.
        }
        // The same status as a stop reported by runBatchRender: SIGINT is 2, which gives the 130
        // named in the help.
        core::exitRemovingTemporaries(128 + signal);
    }
}

// The signal that stopped the render, noted once: the next render runs.
int takeStopSignal() {
    // Clearing the flag does two things: a later render does not start out cancelled, and the
    // watch learns that this stop was heard. A second call without a new signal returns 0, so the
    // number must be kept by whoever takes it.
    const int signal = stopSignal;
    stopSignal = 0;
    stopRequested.store(false, std::memory_order_relaxed);
    return signal;
}

// Thrown by the progress callback to unwind a render, carrying the signal already taken. It has no
// base class, so a handler for std::exception does not catch it.
struct Stopped {
    int signal;
};

std::string clockText(double seconds) {
    // Rounded to whole seconds before it is split, so 59.6 becomes "1:00" and not "0:60". From an
    // hour up the hours come first: 3725 gives "1:02:05".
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
    // The clock starts here, so the elapsed time and the estimate also cover the work done before
    // the first percentage. The stream is kept by reference and must outlive the line.
    explicit ProgressLine(std::ostream& err) : err_(err), start_(Clock::now()) {}

    void draw(int percent) {
        const std::chrono::duration<double> elapsed = Clock::now() - start_;
        std::string text = progressText(percent, elapsed.count());
        // After a text of 40 characters, one of 30 gets 10 spaces, which wipe out the old tail.
        if (text.size() < width_)
            text.append(width_ - text.size(), ' ');
        // Takes the padded length, so the width never shrinks until finish() resets it.
        width_ = text.size();
        err_ << '\r' << text << std::flush;
    }

    // Ends the line so that what follows starts on a line of its own.
    void finish() {
        // A width of 0 means nothing is on the line, so a quiet run gets no empty line and a
        // second finish() does nothing.
        if (width_ > 0)
            err_ << '\n' << std::flush;
        width_ = 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    Clock::time_point start_;
    // Length of the text last drawn, padding included; 0 when no line is open.
    std::size_t width_ = 0;
};

// A deep view has no reference size of its own.
constexpr int DefaultDeepSide = 1024;

// The movie's frame names are checked as each frame comes.
std::string outputOf(RenderArguments& a, int frame) {
    // All frames of a video go under one name, so the pattern is left alone.
    if (a.video)
        return a.options.output;
    // Stored in the arguments and not just returned: reportStop() reads this field, so a stopped
    // movie names the frame it had reached.
    a.options.output = framePath(a.pattern, frame);
    std::error_code ec;
    // With the error code, a failed check does not throw but counts as "not a directory", and the
    // frame goes on.
    if (std::filesystem::is_directory(a.options.output, ec))
        throw std::runtime_error(a.options.output + ": is a directory");
    return a.options.output;
}

// The view the arguments give, with the size of its picture.
struct GivenView {
    deep::DeepView view;
    int width = 0, height = 0;
};

GivenView givenView(const RenderArguments& a) {
    deep::LoadedView loaded;
    // Without an input the view options are applied to a default view.
    if (!a.options.input.empty())
        loaded = deep::loadView(a.options.input);
    GivenView given;
    given.view = deep::withOptions(loaded.view, a.view);
    // A limit of 0 stands for "not given" and leaves the view's own limit in place.
    if (a.options.iterations > 0)
        given.view.limit = std::uint32_t(a.options.iterations);
    // Each side is settled separately, in this order: the option, the size that came with the
    // loaded view, then DefaultDeepSide. A file of 800 x 600 keeps that size unless an option sets
    // a side above 0.
    given.width = a.options.width > 0 ? a.options.width
                  : loaded.width > 0  ? loaded.width
                                      : DefaultDeepSide;
    given.height = a.options.height > 0 ? a.options.height
                   : loaded.height > 0  ? loaded.height
                                        : DefaultDeepSide;
    return given;
}

// Prints the minibrot nearest the view's centre, one "name value" line a
// field, and writes its framed view.
void findMinibrot(const RenderArguments& a, std::ostream& out) {
    const GivenView given = givenView(a);
    deep::Minibrot found;
    try {
        // The search starts from the middle of the picture in pixels. Dividing by 2.0 keeps the
        // half pixel of an odd side: a width of 1025 gives 512.5, where integer division would
        // give 512.
        found = deep::findMinibrot(given.view, given.width, given.height, given.width / 2.0,
                                   given.height / 2.0, &stopRequested);
    } catch (const deep::DeepCancelled&) {
        // Changed to the exception the other renders use, so that runBatchRender needs one handler
        // for a cancel.
        throw RenderCancelled();
    }
    // Saved before anything is printed: if the save throws, no result lines appear that name a
    // view file which was not written.
    core::saveFileAtomically(a.options.output, deep::writeDeepViewFile(found.framed));
    out << "period " << found.period << "\nre " << found.re << "\nim " << found.im << "\nsize "
        << found.size << "\nview " << a.options.output << "\n"
        << std::flush;
}

// Fills in what a picture and a movie have in common, then takes one of three ways: a single
// picture, a movie from one exponential map, or a movie rendered frame by frame. The cancel flag
// is copied from the options, so the caller must set it there first.
void renderDeepView(RenderArguments& a, const std::function<void(int)>& progress) {
    const GivenView given = givenView(a);
    const deep::DeepView& view = given.view;
    deep::DeepPicture picture;
    picture.width = given.width;
    picture.height = given.height;
    picture.palette = a.options.palette;
    picture.style = a.options.style;
    picture.cycle = a.cycle;
    picture.threads = a.options.threads;
    picture.cancel = a.options.cancel;
    if (!a.zoomTo) {
        renderPicture(a.options, deep::deepPictureJob(view, picture), progress);
        return;
    }
    deep::DeepMovie movie;
    movie.start = view;
    // The end view comes from its file alone; the view options and the iteration limit were
    // applied to the start view only.
    movie.end = deep::loadView(*a.zoomTo).view;
    movie.frames = int(a.frames);
    movie.first = int(a.first);
    movie.last = int(a.last);
    // Names are made when a frame asks for one, through a reference to the arguments, which must
    // therefore live until the movie is done.
    movie.framePath = [&](int frame) { return outputOf(a, frame); };
    if (a.expmap)
        deep::renderExpMapMovie(a.options, picture, movie, progress);
    else
        deep::renderDeepZoomMovie(a.options, picture, movie, progress);
}

} // namespace

void stopRendersOnSignals() {
    static std::once_flag watching;
    // Once only, however often the function is called: a semaphore in use must not be initialised
    // again, and one watching thread is enough. It comes before sigaction() because the handler
    // posts this semaphore.
    std::call_once(watching, [] {
        sem_init(&stopNoted, 0, 0);
        std::thread(endUnheardStops).detach();
    });
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    // The first signal of a kind puts its default action back, so a second Ctrl-C ends the process
    // at once. For the same reason this function must be called again before a later render can
    // hear that signal.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// The time left assumes a steady pace: 25% after 30 seconds gives 30 * 75 / 25 = 90, shown as
// "about 1:30 left".
std::string progressText(int percent, double elapsedSeconds) {
    std::string text = std::string(Program) + ": " + std::to_string(percent) + "%";
    if (percent >= 100)
        return text + " done in " + clockText(elapsedSeconds);
    // Returns before the division below, which has no meaning at 0 percent.
    if (percent <= 0)
        return text;
    return text + ", about " + clockText(elapsedSeconds * (100 - percent) / percent) + " left";
}

// Returns 0 when done, 1 for a failure, 2 for wrong use and 128 plus the signal's number for a
// stop. The errors a render throws are turned into a message and a status here.
int runBatchRender(int argc, const char* const* argv, const Console& console) {
    const auto wrongUse = [&](const std::string& message) {
        console.err << Program << ": " << message << "\n"
                    << "Try '" << Program << " --help' for more information.\n";
        return 2;
    };
    auto parsed = parseRenderArguments(argc, argv);
    if (const UsageError* wrong = std::get_if<UsageError>(&parsed))
        return wrongUse(wrong->message);
    RenderArguments& a = std::get<RenderArguments>(parsed);
    if (a.help || a.version) {
        if (a.help)
            console.out << helpText();
        else
            console.out << Program << " " << VORTEXA_VERSION << "\n";
        // Flushed and tested, so that output lost to a full disk or a closed pipe ends in status 1
        // instead of passing for success.
        if (console.out.flush())
            return 0;
        console.err << Program << ": write error\n";
        return 1;
    }

    // Made outside the try block because each handler must end the line before it writes;
    // otherwise the message would run on from the percentage.
    ProgressLine progress(console.err);
    const auto reportStop = [&](int signal) {
        progress.finish();
        console.err << Program << ": stopped; " << a.options.output << " left as it was\n";
        return 128 + signal;
    };
    try {
        // Found before the render rather than after it, at the rename.
        std::error_code ec;
        // For single outputs only; the frames of a movie are checked by outputOf() as their names
        // are made.
        if (!a.zoomTo && std::filesystem::is_directory(a.options.output, ec))
            throw std::runtime_error(a.options.output + ": is a directory");
        // --quiet wins over --progress, and without either the terminal decides.
        const bool shown = !a.quiet && (a.progress || console.errIsTerminal);
        const auto onProgress = [&](int percent) {
            if (shown)
                progress.draw(percent);
            // Tested whether or not progress is shown, so a quiet render stops here too.
            if (stopSignal != 0)
                throw Stopped{takeStopSignal()};
        };
        // The same flag the signal handler sets; without it a render would notice a stop only at
        // its next progress call.
        a.options.cancel = &stopRequested;
        // A movie's frames go into one video, put in place once all are in.
        std::optional<VideoFile> video;
        if (a.video) {
            // Lives inside the try block, so an exception destroys it before commit() is reached.
            // The options keep a plain pointer to it, which must not be used after this block.
            video.emplace(a.options.output, *a.video, a.framesPerSecond);
            a.options.frames = &*video;
        }
        // The order matters: a deep movie also has a zoom end, so the deep test must come before
        // the one for zoomTo, and renderDeepView() sorts out pictures and movies itself.
        if (a.findMinibrot) {
            findMinibrot(a, console.out);
        } else if (a.deep) {
            renderDeepView(a, onProgress);
        } else if (!a.zoomTo) {
            renderParameterFile(a.options, onProgress);
        } else {
            ZoomOptions zoom;
            zoom.base = a.options;
            zoom.end = *a.zoomTo;
            zoom.frames = int(a.frames);
            zoom.first = int(a.first);
            zoom.last = int(a.last);
            zoom.framePath = [&](int frame) { return outputOf(a, frame); };
            renderZoomMovie(zoom, onProgress);
        }
        // Reached only when the render returned normally, which means no error or stop cut the
        // frames short.
        if (video)
            video->commit();
        progress.finish();
        return 0;
    } catch (const Stopped& stopped) {
        // The callback has already taken this signal; taking it again would give 0 and the status
        // 128.
        return reportStop(stopped.signal);
    } catch (const RenderCancelled&) {
        // Only a signal sets the flag.
        return reportStop(takeStopSignal());
    } catch (const OptionError& e) {
        // Options that turn out wrong only during the render end like a parse error, with the hint
        // and status 2, so this handler stands before the general ones.
        progress.finish();
        return wrongUse(e.what());
    } catch (const std::bad_alloc&) {
        progress.finish();
        console.err << Program << ": out of memory\n";
        return 1;
    } catch (const std::runtime_error& e) {
        progress.finish();
        console.err << Program << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        // Not one of the program's own errors, whose texts are written for
        // the user: a library's what() is often a bare function name.
        progress.finish();
        console.err << Program << ": internal error (" << e.what() << ")\n";
        return 1;
    }
}

} // namespace vortexa
