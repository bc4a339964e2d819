#pragma once
// Uncompressed 24-bit Windows bitmap files (BITMAPINFOHEADER, bottom-up rows
// padded to 4 bytes), which keep every 0x00BBGGRR colour.

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::uint64_t BmpHeaderBytes = 54;
// A side as the header's 16-bit world kept it (the renderers hold every
// format to it).
inline constexpr int BmpMaxSide = 65535;
// The header's 32-bit file size field: a larger file cannot be described.
inline constexpr std::uint64_t BmpMaxFileBytes = 0xFFFFFFFF;

// The bytes of a width x height 24-bit file, header included.
std::uint64_t bmpFileBytes(int width, int height);
// Whether a width x height picture (sides at least 1) fits a BMP file: each
// side at most BmpMaxSide, the file at most BmpMaxFileBytes.
bool bmpFits(std::int64_t width, std::int64_t height);

// The BmpHeaderBytes header of a width x height 24-bit file.
std::string bmpHeader(int width, int height);
// One row's bytes (blue, green, red per pixel, padded to a multiple of 4).
std::string bmpRow(const Colour* pixels, int width);
// Writes the whole bitmap through a temporary file (see saveFileAtomically).
void saveBmp(const std::string& path, const Bitmap& bitmap);
// Reads a file written by saveBmp (24-bit, uncompressed) back; throws
// InOutError on anything else. For tests and tools.
Bitmap loadBmp(const std::string& path);

} // namespace core
