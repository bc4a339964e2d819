/*
 * Turns escape counts into colours, either through the shallow renderer's fixed scheme or by
 * cycling a smooth palette. cycledColour passes a whole count on to smoothCycledColour, so whole
 * and continuous counts share one scaling.
 */
#include "DeepColour.h"

#include "DeepRender.h"
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vortexa::deep {

core::Colour classicColour(std::uint32_t count, std::uint32_t limit, SetKind set) {
    const core::Colour base = set == SetKind::Julia ? JuliaBase : MandelbrotBase;
    if (count == DeepBlack)
        return escapeColour(EscapeBlack, int(limit), base);
    return escapeColour(int(count), int(limit), base);
}

double autoCycleLength(Palette palette, std::span<const std::uint32_t> counts) {
    const double own = paletteCycle(palette);
    std::vector<std::uint32_t> escaped;
    escaped.reserve(counts.size());
    for (std::uint32_t c : counts)
        if (c != DeepBlack)
            escaped.push_back(c);
    if (escaped.empty())
        return own;
    auto quantile = [&](double q) {
        const std::size_t i = std::size_t(q * double(escaped.size() - 1));
        // nth_element reorders escaped in place, which the second quantile call tolerates because
        // the set of values stays the same.
        std::nth_element(escaped.begin(), escaped.begin() + std::ptrdiff_t(i), escaped.end());
        return double(escaped[i]);
    };
    // With percentiles at 1000 and 9000 the spread is 8000, giving 1000 steps per cycle.
    const double spread = quantile(0.95) - quantile(0.05);
    return std::max(own, spread / AutoCycles);
}

core::Colour cycledColour(Palette palette, std::uint32_t count, double cycle,
                          std::uint32_t origin) {
    if (count == DeepBlack)
        return core::clBlack;
    return smoothCycledColour(palette, double(count), cycle, origin);
}

core::Colour smoothCycledColour(Palette palette, double mu, double cycle, std::uint32_t origin) {
    // Subtracting as doubles lets a count below origin go negative instead of wrapping round as an
    // unsigned value would.
    const double steps = mu - double(origin);
    // paletteColour runs one cycle per paletteCycle steps.
    return paletteColour(palette, steps / cycle * paletteCycle(palette));
}

} // namespace vortexa::deep
