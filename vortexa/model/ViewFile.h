#pragma once
// The files a view opens from: parameter files (*.vtx), and PNG pictures
// that carry their view (the batch renderer's and the export's: a tEXt
// chunk "Vortexa parameters" holding a parameter file's lines). Deep views
// join here as a third kind once they have a file.
//
// A PNG file is recognised by its signature, whatever its name; anything
// else is read as a parameter file, so that a wrong file gets the parameter
// reader's own error as the Open command always gave.

#include "ParamFile.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vortexa {

// The keyword of the PNG text chunk that carries a view.
inline constexpr std::string_view PngViewKeyword = "Vortexa parameters";

// The text of the first "Vortexa parameters" tEXt chunk of a PNG file's
// bytes; nullopt when the bytes are no PNG file or carry no such chunk. A
// chunk that runs past the end of the bytes ends the search, and so does
// the MaxPngChunks-th chunk. A view text above MaxParamFileBytes throws
// core::InputRefused.
std::optional<std::string> pngViewText(std::string_view bytes);

// The chunks a search for the view walks at most: a picture of the largest
// size cut into pieces of a megabyte has far fewer, and a file of empty
// chunks is searched in bounded time.
inline constexpr std::size_t MaxPngChunks = std::size_t(1) << 20;

// True when the bytes begin with the PNG signature.
bool isPng(std::string_view bytes);

// A PNG picture that carries no view.
class NoViewInPicture : public std::runtime_error {
public:
    NoViewInPicture() : std::runtime_error("the picture carries no view") {}
};

// Reads the file and returns its view: a PNG file's chunk read as a
// parameter file (the chunks are walked, the pixels never read, whatever
// the picture's size), any other file as a parameter file of at most
// MaxParamFileBytes. A FIFO or a device is refused (core::InputFile). Throws the reader's
// run-time errors, and NoViewInPicture for a PNG file without a view.
FractalParams readViewFile(const std::string& path);

} // namespace vortexa
