#pragma once
// vortexa-render run in the test program, its output kept apart.

#include "CommandLine.h"

#include <sstream>
#include <string>
#include <vector>

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command with these arguments (the program name comes first by
// itself); `terminal` says whether standard error is a terminal.
inline Outcome render(std::vector<std::string> args, bool terminal = false) {
    args.insert(args.begin(), "vortexa-render");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = vortexa::runBatchRender(int(argv.size()), argv.data(), {out, err, terminal});
    return {status, out.str(), err.str()};
}
