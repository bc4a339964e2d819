/*
 * Turns a position on the escape scale into a packed colour and, as a separate step, lights a
 * finished colour. paletteColour picks a stop table with its period and cycleColour blends between
 * neighbouring stops; styledColour then scales the channels down by distance, relief or both. The
 * lookups by name search through the name functions, so each spelling is kept in one place.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vortexa {

namespace {

// Signed channels from 0 to 255, since the difference between two stops can be negative while
// blending.
struct Rgb {
    int r, g, b;
};

// Each cycle runs back into its first colour, so the colouring has no seam;
// none of the colours is black, which stays the set's own.
constexpr Rgb FireStops[] = {{40, 0, 0},      {160, 20, 0},   {255, 100, 0}, {255, 200, 40},
                             {255, 250, 200}, {255, 200, 40}, {255, 100, 0}, {160, 20, 0}};
constexpr Rgb OceanStops[] = {{0, 10, 50},     {0, 50, 130},   {0, 130, 200}, {70, 200, 230},
                              {230, 250, 255}, {70, 200, 230}, {0, 130, 200}, {0, 50, 130}};
constexpr Rgb RainbowStops[] = {{255, 40, 40},  {255, 220, 40}, {40, 220, 40},
                                {40, 220, 255}, {40, 40, 255},  {220, 40, 255}};

// Escape steps per cycle of colours: a start view at the window's default
// limit of 30 spans about one cycle.
constexpr double FirePeriod = 32;
constexpr double OceanPeriod = 32;
constexpr double RainbowPeriod = 48;

// Only the fraction of mu / period counts, so negative values wrap as well. Fire at mu 6: 6 / 32
// of 8 stops is position 1.5, halfway from {160, 20, 0} to {255, 100, 0}, which gives {208, 60,
// 0}.
core::Colour cycleColour(std::span<const Rgb> stops, double period, double mu) {
    const double t = mu / period;
    const double position = (t - std::floor(t)) * double(stops.size());
    // For a tiny negative t the fraction rounds up to 1 and position equals the number of stops.
    // The limit keeps the index inside the table; f is then 1, which lands on the first stop.
    const std::size_t i = std::min(std::size_t(position), stops.size() - 1);
    const double f = position - double(i);
    const Rgb& a = stops[i];
    const Rgb& b = stops[(i + 1) % stops.size()];
    auto mix = [f](int from, int to) {
        return core::Colour(std::lround(from + (to - from) * f)) & 0xFF;
    };
    return mix(a.r, b.r) | mix(a.g, b.g) << 8 | mix(a.b, b.b) << 16;
}

} // namespace

std::string_view paletteName(Palette palette) {
    switch (palette) {
    case Palette::Classic:
        break;
    case Palette::Fire:
        return "fire";
    case Palette::Ocean:
        return "ocean";
    case Palette::Rainbow:
        return "rainbow";
    }
    return "classic";
}

// The match is exact, case included; an unknown name gives nullopt rather than a default.
std::optional<Palette> paletteNamed(std::string_view name) {
    for (Palette p : Palettes)
        if (paletteName(p) == name)
            return p;
    return std::nullopt;
}

core::Colour paletteColour(Palette palette, double mu) {
    switch (palette) {
    case Palette::Classic:
    case Palette::Fire:
        break;
    case Palette::Ocean:
        return cycleColour(OceanStops, OceanPeriod, mu);
    case Palette::Rainbow:
        return cycleColour(RainbowStops, RainbowPeriod, mu);
    }
    return cycleColour(FireStops, FirePeriod, mu);
}

// Has to pick the same period as paletteColour, Classic sharing Fire's in both, because mu and mu
// plus this value stand for the same colour.
double paletteCycle(Palette palette) {
    switch (palette) {
    case Palette::Classic:
    case Palette::Fire:
        break;
    case Palette::Ocean:
        return OceanPeriod;
    case Palette::Rainbow:
        return RainbowPeriod;
    }
    return FirePeriod;
}

std::string_view colouringName(EscapeColouring colouring) {
    switch (colouring) {
    case EscapeColouring::Count:
        break;
    case EscapeColouring::Smooth:
        return "smooth";
    case EscapeColouring::Distance:
        return "distance";
    }
    return "count";
}

std::optional<EscapeColouring> colouringNamed(std::string_view name) {
    for (EscapeColouring c : EscapeColourings)
        if (colouringName(c) == name)
            return c;
    return std::nullopt;
}

core::Colour styledColour(core::Colour colour, const EscapeDetail& detail,
                          const ColourStyle& style) {
    double light = 1;
    if (style.colouring == EscapeColouring::Distance) {
        // Full light on the boundary, a quarter a few pixels away from it.
        const double d = std::max(detail.distance, 0.0);
        // The light halves its way down every 4 units: distance 0 gives 1, 4 gives 0.625, 8 gives
        // 0.4375.
        light *= 0.25 + 0.75 * std::exp2(-d / 4);
    }
    if (style.shade) {
        // Lambert light on a relief of height HeightFactor over the plane.
        constexpr double HeightFactor = 1.5;
        constexpr double Degree = 3.14159265358979323846 / 180;
        const double lx = std::cos(*style.shade * Degree), ly = std::sin(*style.shade * Degree);
        // The divisor brings a unit normal pointing at the light to exactly 1; a zero normal gives
        // 1.5 / 2.5 = 0.6 and one pointing away 0.2.
        const double facing =
            (detail.normalRe * lx + detail.normalIm * ly + HeightFactor) / (1 + HeightFactor);
        // The factors multiply, so 0.625 from the distance and 0.6 from the relief leave 0.375.
        light *= std::clamp(facing, 0.0, 1.0);
    }
    // Scales one byte in place: 200 at light 0.375 becomes 75. Light never exceeds 1, so no
    // channel gets brighter and black stays black.
    auto channel = [&](int shift) {
        const double v = double((colour >> shift) & 0xFF) * light;
        return core::Colour(std::clamp(std::lround(v), 0L, 255L)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

} // namespace vortexa
