#pragma once
// 8-bit RGB PNG files written band by band, so that a picture of any size
// needs no buffer of its own. Every 0x00BBGGRR colour is kept exactly.
//
// Encoding must keep pace with rendering, so compression is fast rather than
// tight: no row filter, zlib's level 1 (the pictures are areas of flat
// colour, which deflate packs well anyway), and each band is deflated in
// pieces on worker threads while the caller renders the next band. The
// pieces end on byte boundaries without ending the stream, so together they
// are one zlib stream, whose checksum is combined from theirs. libpng writes
// the chunks.

#include "Canvas.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vortexa {

// A tEXt chunk: a Latin-1 keyword (1 to 79 characters) and its text, which
// ends at its first NUL byte, if any.
struct PngText {
    std::string keyword;
    std::string text;
};

struct PngWriterState;

class PngWriter {
public:
    // Receives the file's bytes in order; what it throws fails the writer
    // and comes out of the call that was writing.
    using Sink = std::function<void(const char* data, std::size_t size)>;

    // Writes the signature, the header and the text chunks. Bands are
    // deflated on up to `threads` threads.
    PngWriter(Sink sink, int width, int height, const std::vector<PngText>& texts, int threads);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The next `rows` rows from the top, `width` pixels each. The pixels are
    // copied before the call returns; the band goes to the sink during the
    // next call.
    void writeRows(const core::Colour* pixels, int rows);
    // Ends the file once every row is written: throws std::logic_error for
    // a wrong count of rows. After any failure the writer takes no more
    // calls.
    void finish();

private:
    std::unique_ptr<PngWriterState> state_;
};

} // namespace vortexa
