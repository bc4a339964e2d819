#pragma once
// The bilinear tables of a reference orbit: runs of 2^l steps (l >= MinLevel,
// aligned, starting at m = 1 + 2^l j) merged into dz -> A dz + B dc, each
// valid while |dz| stays below a radius that keeps the dropped dz^2 under
// 2^-32 of the linear term and every skipped z inside |z| < 2, so a skip
// never passes an escape. The radius holds for every |dc| up to dcMax (the
// picture's half diagonal). A step never spans a kept-aside step or the
// orbit's end (its radius there is 0).

#include "ReferenceOrbit.h"

#include <cstdint>

namespace vortexa::deep {

// The shortest table step spans 2^MinLevel orbit steps.
inline constexpr int MinLevel = 2;
inline constexpr std::uint32_t MinMask = (1u << MinLevel) - 1;

// Fills the orbit's levels, radii and firstRadius.
void buildTables(DeepOrbit& orbit, const Wide& dcMax);

} // namespace vortexa::deep
