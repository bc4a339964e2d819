#include "PictureFile.h"

#include <algorithm>
#include <cctype>

namespace vortexa {

namespace {

// Bands are deflated in this many pieces, whatever the thread count, so that
// a PNG file's bytes are the same on every machine (a movie's frames rendered
// anywhere fit together); deflating takes far less time than rendering.
constexpr int PngPieces = 8;

// Bytes gathered for one write call: few calls a band, and one small buffer
// however large the band (a whole band's file bytes, grown by doubling, were
// megabytes of fresh pages touched for nothing).
constexpr std::size_t WriteChunk = std::size_t(1) << 16;

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char s, char t) { return std::tolower((unsigned char)t) == s; });
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(std::string_view path) {
    if (endsWithNoCase(path, ".bmp"))
        return PictureFormat::Bmp;
    if (endsWithNoCase(path, ".png"))
        return PictureFormat::Png;
    return std::nullopt;
}

PictureFile::PictureFile(const std::string& path, PictureFormat format, int width, int height,
                         const std::vector<PngText>& texts)
    : width_(width), file_(path) {
    pending_.reserve(WriteChunk);
    if (format == PictureFormat::Png) {
        // The writer hands its bytes over within its own calls, on this
        // thread.
        png_ = std::make_unique<PngWriter>(
            [this](const char* data, std::size_t size) { append(data, size); }, width, height,
            texts, PngPieces);
    } else {
        pending_ += core::bmpHeader(width, height);
    }
    flush();
}

void PictureFile::flush() {
    file_.write(pending_.data(), pending_.size());
    pending_.clear();
}

void PictureFile::append(const char* data, std::size_t size) {
    if (pending_.size() + size > WriteChunk)
        flush();
    if (size >= WriteChunk)
        file_.write(data, size);
    else
        pending_.append(data, size);
}

void PictureFile::writeBand(const core::Colour* pixels, int rowBegin, int rowEnd) {
    if (png_) {
        png_->writeRows(pixels, rowEnd - rowBegin);
    } else {
        for (int y = rowEnd - 1; y >= rowBegin; --y) {
            const std::string row =
                core::bmpRow(pixels + std::size_t(y - rowBegin) * width_, width_);
            append(row.data(), row.size());
        }
    }
    flush();
}

void PictureFile::commit() {
    if (png_)
        png_->finish();
    flush();
    file_.commit();
}

} // namespace vortexa
