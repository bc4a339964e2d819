#pragma once
// A picture file written band by band: opened through a temporary beside the
// target, given its rows band after band in the order the format stores
// them (bottomUp()), then committed, which renames the temporary over the
// target. A file dropped before its commit leaves the target as it was.
// Errors are the run-time's (core::RuntimeError), from the call that met
// them.

#include "Bmp.h"
#include "PngWriter.h"
#include "TextFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortexa {

enum class PictureFormat { Bmp, Png };

// The format an output file's name asks for by its extension, in any case
// (".bmp", ".png"); none for any other name.
std::optional<PictureFormat> pictureFormatOf(std::string_view path);

// A picture side in any format, as in the BMP header's 16-bit world; a BMP
// picture must also keep its file within the header's size field
// (core::bmpFits).
inline constexpr int MaxRenderSide = core::BmpMaxSide;

class PictureFile {
public:
    // Writes the format's header; a PNG file carries `texts` (a BMP file
    // has no place for them).
    PictureFile(const std::string& path, PictureFormat format, int width, int height,
                const std::vector<PngText>& texts);
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    // BMP files hold the rows bottom up, PNG files top down: bands come in
    // that order.
    bool bottomUp() const { return !png_; }
    // Rows [rowBegin, rowEnd) of the picture, `width` pixels each from
    // `pixels` (row rowBegin first), the next band in the file's order.
    void writeBand(const core::Colour* pixels, int rowBegin, int rowEnd);
    // Once every row is written: ends the encoding and puts the file in place.
    void commit();

private:
    // Bytes go out in chunks of tens of kilobytes (larger pieces at once): a
    // write call a row cost more than rendering the fastest pictures.
    void append(const char* data, std::size_t size);
    void flush();

    int width_;
    core::AtomicFile file_;
    std::string pending_;
    // The writer goes before the file it writes to.
    std::unique_ptr<PngWriter> png_;
};

} // namespace vortexa
