/*
 * Finds the view in a file and hands its text to the parameter reader. findViewText holds the one
 * walk over PNG chunks and reaches the bytes only through a callback, so pngViewText can run it
 * over memory and readViewFile over an open file. In readViewFile a picture's text and a whole
 * plain file end in the same TextReader and readParamFile call.
 */
#include "ViewFile.h"

#include "TextFile.h"

#include <algorithm>
#include <cstdint>

namespace vortexa {

namespace {

constexpr std::string_view PngSignature{"\x89PNG\r\n\x1a\n", 8};

std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | std::uint8_t(bytes[at + i]);
    return value;
}

} // namespace

bool isPng(std::string_view bytes) {
    return bytes.starts_with(PngSignature);
}

namespace {

// Walks the chunks of `size` bytes that readAt(offset, count) gives.
template <class ReadAt>
std::optional<std::string> findViewText(std::uint64_t size, const ReadAt& readAt) {
    if (!isPng(readAt(0, PngSignature.size())))
        return std::nullopt;
    const std::string key = std::string(PngViewKeyword) + '\0';
    // Each chunk: length, type, data, CRC (the CRC is not checked: a damaged
    // text shows as the parameter reader's error).
    std::uint64_t at = PngSignature.size();
    // A chunk takes at least 12 bytes: length, type and CRC of 4 each. The subtraction cannot
    // wrap, as the length check below keeps `at` from passing size.
    for (std::size_t chunk = 0; chunk < MaxPngChunks && size - at >= 12; ++chunk) {
        const std::string head = readAt(at, 8);
        if (head.size() < 8)
            return std::nullopt;
        const std::uint32_t length = bigEndian(head, 0);
        const std::string_view type = std::string_view(head).substr(4, 4);
        if (length > size - at - 12)
            return std::nullopt;
        // A chunk shorter than the key cannot match, so length - key.size() below never wraps. 119
        // bytes of data, less 19 for keyword and NUL, leave 100 of text.
        if (type == "tEXt" && readAt(at + 8, std::min<std::size_t>(length, key.size())) == key) {
            if (length - key.size() > MaxParamFileBytes)
                throw core::InputRefused::tooLarge(MaxParamFileBytes);
            return readAt(at + 8 + key.size(), length - key.size());
        }
        if (type == "IEND")
            break;
        at += 12 + std::uint64_t(length);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> pngViewText(std::string_view bytes) {
    return findViewText(bytes.size(), [&](std::uint64_t offset, std::size_t count) {
        // substr throws for a start past the end; the clamp turns that into an empty string.
        return std::string(bytes.substr(std::min<std::uint64_t>(offset, bytes.size()), count));
    });
}

FractalParams readViewFile(const std::string& path) {
    core::InputFile file(path);
    std::string bytes;
    if (isPng(file.readAt(0, PngSignature.size()))) {
        std::optional<std::string> text =
            findViewText(file.size(), [&](std::uint64_t offset, std::size_t count) {
                return file.readAt(offset, count);
            });
        if (!text)
            throw NoViewInPicture();
        bytes = std::move(*text);
    } else {
        bytes = file.readAll(MaxParamFileBytes);
    }
    core::TextReader reader = core::TextReader::fromBytes(std::move(bytes));
    return readParamFile(reader);
}

} // namespace vortexa
