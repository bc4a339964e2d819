#pragma once
// Colours of deep escape counts. Classic is the shallow renderer's own
// (vortexa::escapeColour with the set's base colour), so both engines paint
// the same picture where both can draw. The smooth palettes cycle through
// their colours every `cycle` steps: at 10^4..10^7 iterations the palettes'
// own cycle of a few dozen steps would be noise, so the default cycle is
// taken from the picture's counts.

#include "DeepView.h"
#include "Palette.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vortexa::deep {

core::Colour classicColour(std::uint32_t count, std::uint32_t limit, SetKind set);

// Steps per colour cycle that spread the bulk of the escaped counts (the 5th
// to the 95th percentile) over about AutoCycles cycles, and never fewer
// steps than the palette's own cycle. Sees only escaped counts; a picture
// without any gives the palette's own cycle.
inline constexpr double AutoCycles = 8;
double autoCycleLength(Palette palette, std::span<const std::uint32_t> counts);

// The colour of `count` in a smooth palette cycling every `cycle` steps,
// starting at `origin` (use the picture's smallest count, or 0); black for
// DeepBlack.
core::Colour cycledColour(Palette palette, std::uint32_t count, double cycle,
                          std::uint32_t origin = 0);
// The same for a continuous count mu (EscapeDetail's smooth) of an escaped
// pixel: the one rule, which cycledColour follows.
core::Colour smoothCycledColour(Palette palette, double mu, double cycle, std::uint32_t origin = 0);

} // namespace vortexa::deep
