#pragma once
// Uncompressed 24-bit Windows bitmap files (BITMAPINFOHEADER, bottom-up rows
// padded to 4 bytes), which keep every 0x00BBGGRR colour.

#include "Canvas.h"

#include <string>
#include <string_view>

namespace core {

// The 54-byte header of a width x height 24-bit file.
std::string bmpHeader(int width, int height);
// One row's bytes (blue, green, red per pixel, padded to a multiple of 4).
std::string bmpRow(const Colour* pixels, int width);
// Writes the whole bitmap through a temporary file (see saveFileAtomically).
void saveBmp(const std::string& path, const Bitmap& bitmap);
// Reads a file written by saveBmp (24-bit, uncompressed) back; throws
// InOutError on anything else. For tests and tools.
Bitmap loadBmp(const std::string& path);

} // namespace core
