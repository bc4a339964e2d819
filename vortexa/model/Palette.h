#pragma once
// The colourings of the Mandelbrot and Julia pictures. Classic is the
// program's own: base - (255 div M) * n, which gives every escaped pixel the
// same shade once M reaches 256. The others colour a continuous escape count
// (see smoothEscapeCount in Render.h) through a cycle of colours that repeats
// every few steps, so deep limits keep their detail. Newton pictures keep
// their colours under every palette: they already shade each root's basin by
// its step count at any limit.
//
// The palette is the user's setting, never part of a parameter file.

#include "Canvas.h"

#include <array>
#include <optional>
#include <string_view>

namespace vortexa {

enum class Palette { Classic, Fire, Ocean, Rainbow };

inline constexpr std::array<Palette, 4> Palettes = {Palette::Classic, Palette::Fire, Palette::Ocean,
                                                    Palette::Rainbow};

// The lower-case name a command line and the settings use ("classic", "fire").
std::string_view paletteName(Palette palette);
std::optional<Palette> paletteNamed(std::string_view name);

// The colour of a continuous escape count mu >= 0 in a palette other than
// Classic.
core::Colour paletteColour(Palette palette, double mu);

// Escape steps per cycle of colours in paletteColour (Classic: Fire's).
double paletteCycle(Palette palette);

// What an escaped pixel's palette position is taken from. Count keeps each
// engine's own pictures (the double renderer's smooth palettes already run
// on the continuous count; the deep engine's on the integer count); Smooth
// takes the continuous count in both; Distance takes the continuous count's
// colour and lights it by the distance to the set's boundary, so the
// filaments near the set stand out.
enum class EscapeColouring { Count, Smooth, Distance };
inline constexpr std::array<EscapeColouring, 3> EscapeColourings = {
    EscapeColouring::Count, EscapeColouring::Smooth, EscapeColouring::Distance};
std::string_view colouringName(EscapeColouring colouring); // "count", "smooth", "distance"
std::optional<EscapeColouring> colouringNamed(std::string_view name);

// The colouring of a picture beyond its palette. `shade`: relief shading,
// the light coming from this angle in degrees (0: from the right, 90: from
// the top) onto the continuous count's slope.
struct ColourStyle {
    EscapeColouring colouring = EscapeColouring::Count;
    std::optional<double> shade;
    // Whether a pixel's colour needs its EscapeDetail.
    bool needsDetail() const { return colouring != EscapeColouring::Count || shade.has_value(); }
    bool operator==(const ColourStyle&) const = default;
};

// What an escaped pixel's orbit tells beyond its count, taken where it passed
// SmoothRadius (Render.h) after the escape; z' is dz/dc (Julia: dz/dz0).
struct EscapeDetail {
    double smooth = 0;   // the continuous count, as smoothEscapeCount gives it
    double distance = 0; // |z| ln|z| / |z'| over the pixel spacing
    // z / z' as a unit vector: the direction in which the continuous count
    // falls fastest, for shading; (0, 0) when unknown.
    double normalRe = 0, normalIm = 0;
};

// An escaped pixel's finished colour: `colour` (its palette colour, chosen by
// the engine from the count or the continuous count) lit by the distance and
// the shade as `style` asks.
core::Colour styledColour(core::Colour colour, const EscapeDetail& detail,
                          const ColourStyle& style);

} // namespace vortexa
