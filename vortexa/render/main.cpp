// vortexa-render: renders a parameter file into a BMP file from the command
// line (see CommandLine.h).

#include "CommandLine.h"

#include <iostream>

#include <unistd.h>

int main(int argc, char* argv[]) {
    vortexa::stopRendersOnSignals();
    return vortexa::runBatchRender(argc, argv,
                                   {std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1});
}
