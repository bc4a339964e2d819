// The kernels for SSE2, which every x86-64 processor has; compiled for it alone.

#include "KernelLanes.h"
#include "NewtonWorker.h"
#include "PlaneWorker.h"
#include "RenderKernelsTable.h"

namespace vortexa::kernels {

const Table sse2Table = {&paintPlane<Sse2>, &paintNewton<Sse2>};

} // namespace vortexa::kernels
