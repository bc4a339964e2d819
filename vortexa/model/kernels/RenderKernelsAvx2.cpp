// The kernels for AVX2; compiled for it alone.

#include "KernelLanes.h"
#include "NewtonWorker.h"
#include "PlaneWorker.h"
#include "RenderKernelsTable.h"

namespace vortexa::kernels {

const Table avx2Table = {&paintPlane<Avx2>, &paintNewton<Avx2>};

} // namespace vortexa::kernels
