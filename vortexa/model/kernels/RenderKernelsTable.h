#pragma once
// The kernels of one instruction set. Each table lives in a source file
// compiled for its instruction set and is only called after the processor has
// been checked.

#include "RenderKernels.h"

namespace vortexa::kernels {

struct NewtonConstants {
    double rootIm;              // sqrt(3) * 0.5
    double rootDistanceSquared; // see newtonRootDistanceSquared()
};

struct Table {
    void (*plane)(const PlaneBlock& block, bool exact, bool cycles);
    void (*newton)(const NewtonBlock& block, const NewtonConstants& constants);
};

extern const Table sse2Table;
extern const Table avx2Table;
extern const Table avx512Table;

} // namespace vortexa::kernels
