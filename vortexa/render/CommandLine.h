#pragma once
// The command line of `vortexa-render` (see BatchRender.h for the picture it
// writes and vortexa-render.1 for the user's side). Wrong use is found, and
// sizes and counts are bounded, before the parameter file is read or any
// memory is taken, so a mistyped size fails at once and never kills the
// machine.
//
// Exit status: 0 done (or --help, --version), 1 the render failed (a bad or
// unreadable parameter file, an output that cannot be written; the old
// output stays as it was and no temporary file is left), 2 wrong use,
// 128 + N stopped by signal N (see stopRendersOnSignals).

#include <iosfwd>
#include <string>

namespace vortexa {

// A picture side, as in the BMP header's 16-bit world, whatever the format;
// a BMP picture must also keep its file under 4 GiB, the header's size
// field. The iteration limit goes far beyond the window's 500 (deep views
// of the plane sets); the renderers count in 32 bits with room to spare.
constexpr int MaxRenderSide = 65535;
constexpr int MaxRenderThreads = 1024;
constexpr int MaxRenderIterations = 10'000'000;

struct Console {
    std::ostream& out;          // --help and --version
    std::ostream& err;          // progress and every message
    bool errIsTerminal = false; // progress is drawn only on a terminal unless asked for
};

// argv[0] is the program's name; the rest are the arguments.
int runBatchRender(int argc, const char* const* argv, const Console& console);

// Makes Ctrl-C, SIGTERM and SIGHUP stop a render once the band being painted
// is done, through the failure path, so that its temporary file goes too; a
// second signal ends the process at once. For the executable's main.
void stopRendersOnSignals();

// The progress text for percent done after elapsedSeconds: the percentage
// and, once something is done, the time left at the pace so far.
std::string progressText(int percent, double elapsedSeconds);

} // namespace vortexa
