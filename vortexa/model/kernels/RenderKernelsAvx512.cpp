// The kernels for AVX-512 (foundation instructions only); compiled for it alone.

#include "KernelLanes.h"
#include "NewtonWorker.h"
#include "PlaneWorker.h"
#include "RenderKernelsTable.h"

namespace vortexa::kernels {

const Table avx512Table = {&paintPlane<Avx512>, &paintNewton<Avx512>};

} // namespace vortexa::kernels
