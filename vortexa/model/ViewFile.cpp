#include "ViewFile.h"

#include "TextFile.h"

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

std::optional<std::string> pngViewText(std::string_view bytes) {
    if (!isPng(bytes))
        return std::nullopt;
    // Each chunk: length, type, data, CRC (the CRC is not checked: a damaged
    // text shows as the parameter reader's error).
    std::size_t at = PngSignature.size();
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = bigEndian(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12)
            return std::nullopt;
        const std::string_view data = bytes.substr(at + 8, length);
        if (type == "tEXt") {
            const std::size_t nul = data.find('\0');
            if (nul != std::string_view::npos && data.substr(0, nul) == PngViewKeyword)
                return std::string(data.substr(nul + 1));
        } else if (type == "IEND") {
            break;
        }
        at += 12 + std::size_t(length);
    }
    return std::nullopt;
}

FractalParams readViewFile(const std::string& path) {
    std::string bytes = core::readFileBytes(path);
    if (isPng(bytes)) {
        std::optional<std::string> text = pngViewText(bytes);
        if (!text)
            throw NoViewInPicture();
        bytes = std::move(*text);
    }
    core::TextReader reader = core::TextReader::fromBytes(std::move(bytes));
    return readParamFile(reader);
}

} // namespace vortexa
