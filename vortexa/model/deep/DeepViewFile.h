#pragma once
// Deep view files (*.vtxd): a first line "VortexaDeepView 1", then one
// "key=value" line per field in this order: set (mandelbrot or julia), re,
// im, width, limit, julia-re, julia-im. Lines end with CR LF (a bare LF is
// read too). Numbers are written with a point and read with a point or a
// comma; every digit is kept, so a view survives any number of round trips.

#include "DeepView.h"

#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace vortexa::deep {

inline constexpr std::string_view DeepViewExtension = ".vtxd";
inline constexpr std::string_view DeepViewMagic = "VortexaDeepView 1";
// Larger files are refused before reading a line: the longest valid one
// (five numbers of MaxSignificantDigits with exponents) is about 51 kB.
inline constexpr std::size_t MaxDeepViewFileBytes = 128 * 1024;
// The PNG text that keeps a deep view.
inline constexpr const char* DeepViewTextKey = "Vortexa deep view";

// The file's bytes. The view is checked first (DeepViewError).
std::string writeDeepViewFile(const DeepView& view);

// Reads and checks the whole file (checkDeepView included) before returning;
// throws DeepViewError "line N: ..." for the first fault, so nothing is ever
// half applied.
DeepView readDeepViewFile(std::string_view bytes);

// The deep view a PNG keeps in its "Vortexa deep view" text,
// read chunk by chunk without reading the pixels; none when the PNG has no
// such text. Throws DeepViewError for a stream that is no PNG or ends inside
// a chunk, and readDeepViewFile's errors for a bad view.
std::optional<DeepView> readPngDeepView(std::istream& png);

} // namespace vortexa::deep
