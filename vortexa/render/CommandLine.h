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

#include "RenderArguments.h"

#include <iosfwd>
#include <string>

namespace vortexa {

struct Console {
    std::ostream& out;          // --help and --version
    std::ostream& err;          // progress and every message
    bool errIsTerminal = false; // progress is drawn only on a terminal unless asked for
};

// argv[0] is the program's name; the rest are the arguments.
int runBatchRender(int argc, const char* const* argv, const Console& console);

// Makes Ctrl-C, SIGTERM and SIGHUP stop a render at once, at any stage
// (through the render's cancel flag), by the failure path, so that its
// temporary file goes too; a second signal ends the process at once. A stop
// that nothing hears within a little over half a second (a step that never
// looks at the flag, or no render running) ends the process there, its
// temporaries removed. For the executable's main.
void stopRendersOnSignals();

// The progress text for percent done after elapsedSeconds: the percentage
// and, once something is done, the time left at the pace so far.
std::string progressText(int percent, double elapsedSeconds);

} // namespace vortexa
