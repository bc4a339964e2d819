/*
 * Turns a Bitmap into the bytes of a 24-bit file and back. saveBmp sends the header and then the
 * rows, last one first, to an AtomicFile and commits once all are written; loadBmp checks the
 * header before it undoes that row order. Both size their rows with rowBytes, so header, padding
 * and pixel offsets agree.
 */
#include "Bmp.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include <cstdint>

namespace core {

namespace {
void put16(std::string& s, std::uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
// Going through unsigned char keeps bytes from 0x80 up from sign-extending into the higher bits.
// The caller makes sure that at + 3 is inside s.
std::uint32_t get32(const std::string& s, std::size_t at) {
    return std::uint32_t((unsigned char)s[at]) | std::uint32_t((unsigned char)s[at + 1]) << 8 |
           std::uint32_t((unsigned char)s[at + 2]) << 16 |
           std::uint32_t((unsigned char)s[at + 3]) << 24;
}
// Rounds up to a multiple of 4: width 5 gives 15 + 3 = 18, cut to 16, so one byte of padding.
std::size_t rowBytes(int width) {
    return (std::size_t(width) * 3 + 3) & ~std::size_t(3);
}
} // namespace

std::uint64_t bmpFileBytes(int width, int height) {
    return BmpHeaderBytes + std::uint64_t(rowBytes(width)) * std::uint64_t(height);
}

// The side limits are tested first, so the casts to int lose nothing. Both tests matter: 65535 x
// 65535 passes the sides but needs about 12.9 GB.
bool bmpFits(std::int64_t width, std::int64_t height) {
    return width <= BmpMaxSide && height <= BmpMaxSide &&
           bmpFileBytes(int(width), int(height)) <= BmpMaxFileBytes;
}

std::string bmpHeader(int width, int height) {
    const std::uint64_t image = std::uint64_t(rowBytes(width)) * std::uint64_t(height);
    std::string h;
    h += "BM";
    put32(h, std::uint32_t(bmpFileBytes(width, height))); // wraps above 4 GiB, as the format does
    put32(h, 0);
    put32(h, BmpHeaderBytes);
    put32(h, 40);
    put32(h, std::uint32_t(width));
    put32(h, std::uint32_t(height)); // positive: rows run bottom-up
    put16(h, 1);
    put16(h, 24);
    put32(h, 0); // no compression
    put32(h, std::uint32_t(image));
    put32(h, 2835); // 72 dpi
    put32(h, 2835);
    put32(h, 0);
    put32(h, 0);
    return h;
}

std::string bmpRow(const Colour* pixels, int width) {
    // The zero fill supplies the padding, which the loop never reaches.
    std::string r(rowBytes(width), '\0');
    for (int x = 0; x < width; ++x) {
        const Colour c = pixels[x];
        r[3 * x] = char((c >> 16) & 0xFF); // blue
        r[3 * x + 1] = char((c >> 8) & 0xFF);
        r[3 * x + 2] = char(c & 0xFF); // red
    }
    return r;
}

void saveBmp(const std::string& path, const Bitmap& bitmap) {
    AtomicFile file(path);
    const std::string header = bmpHeader(bitmap.width(), bitmap.height());
    file.write(header.data(), header.size());
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        const std::string r = bmpRow(bitmap.row(y), bitmap.width());
        file.write(r.data(), r.size());
    }
    file.commit();
}

Bitmap loadBmp(const std::string& path) {
    // The largest picture a 32-bit header can describe.
    constexpr std::size_t MaxBmpFileBytes = std::size_t(1) << 32;
    const std::string data = readFileBytes(path, MaxBmpFileBytes);
    // The size test must come first: it keeps the header reads inside data.
    if (data.size() < BmpHeaderBytes || data[0] != 'B' || data[1] != 'M' || get32(data, 30) != 0 ||
        (get32(data, 28) & 0xFFFF) != 24)
        throw InOutError(InOutError::DiskReadError);
    const int width = int(get32(data, 18));
    const int height = int(get32(data, 22));
    const std::size_t offset = get32(data, 10);
    // Fields of 2^31 or more turn negative as int and stop here, before rowBytes could widen them.
    // The last test keeps the pixel reads below within data.
    if (width <= 0 || height <= 0 || offset + rowBytes(width) * std::size_t(height) > data.size())
        throw InOutError(InOutError::DiskReadError);
    Bitmap bmp(width, height);
    for (int y = 0; y < height; ++y) {
        // With height 3, y = 0 reads the third stored row, two rows past offset.
        const std::size_t at = offset + rowBytes(width) * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const auto b = (unsigned char)data[at + 3 * x], g = (unsigned char)data[at + 3 * x + 1],
                       r = (unsigned char)data[at + 3 * x + 2];
            bmp.setPixel(x, y, Colour(r) | Colour(g) << 8 | Colour(b) << 16);
        }
    }
    return bmp;
}

} // namespace core
