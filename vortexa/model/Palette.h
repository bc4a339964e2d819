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

} // namespace vortexa
