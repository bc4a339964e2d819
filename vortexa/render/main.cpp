// vortexa-render: renders a parameter file into a BMP file from the command
// line (see BatchRender.h).

#include "BatchRender.h"

#include <iostream>

int main(int argc, char* argv[]) {
    return vortexa::runBatchRender(argc, argv, std::cerr);
}
