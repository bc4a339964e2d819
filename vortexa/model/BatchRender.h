#pragma once
// The batch renderer behind `vortexa-render`: renders the picture of a
// parameter file (*.vtx) into a BMP or PNG file, at the file's reference
// size or at a size of the user's choice, band by band, so that memory
// stays small whatever the size.
//
// The picture is the one the explorer shows and exports for that file: its
// number texts are read as the Compute command reads them (all nine, in the
// same order, the size constant in the 6-byte form), with the decimal
// separator the text carries (a comma or a point). At another size than the
// reference size the Newton view is rescaled as the explorer's window
// rescales it when its image takes that size; the plane sets keep their
// rectangle.
//
// A PNG file is 8-bit RGB with the bitmap's colours, and carries two tEXt
// chunks: "Vortexa parameters", the lines of the parameter file that were
// read, each ended by CR LF (so the text saved as is is a parameter file of
// the same view), and "Software", "vortexa-render VERSION". A render with
// another iteration limit than the file's adds "Vortexa iterations", the
// limit used.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vortexa {

enum class PictureFormat { Bmp, Png };

// The format an output file's name asks for by its extension, in any case
// (".bmp", ".png"); none for any other name.
std::optional<PictureFormat> pictureFormatOf(std::string_view path);

struct BatchOptions {
    std::string input;  // the parameter file
    std::string output; // the picture file, written through a temporary
    int width = 0;      // 0: the file's reference size
    int height = 0;
    int threads = 0;    // 0: one per processor
    int bandRows = 0;   // rows painted at a time; 0: about 16 MB of pixels
    int iterations = 0; // 0: the file's limit (1 to 500); else any limit above 0
};

// Renders options.input into options.output; progress(percent) after every
// band. Throws std::runtime_error with a message that names the file at
// fault (the run-time's error text for unreadable files, bad numbers and
// unwritable output, an output name of no known format, a size too large
// for the format; floating-point faults of the render); an existing output
// file is then left as it was.
void renderParameterFile(const BatchOptions& options, const std::function<void(int)>& progress);

} // namespace vortexa
