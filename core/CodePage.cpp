/*
 * Translates text between UTF-8 and Windows-1250. Decoding tests the whole input as UTF-8 first
 * and copies it when it passes; otherwise bytes from 0x80 up go through a 128-entry table and out
 * as UTF-8. Encoding runs the other way, decoding a sequence at a time and searching the same
 * table for the code point. The table is built by iconv on first use and only read afterwards, so
 * calls share no changing state.
 */
#include "CodePage.h"

#include <array>
#include <cstdint>
#include <iconv.h>

namespace core {

namespace {
// Code points of the Windows-1250 bytes 0x80..0xFF (0 where the code page
// leaves a byte undefined), taken once from the C library's converter.
const std::array<char32_t, 128>& upperHalf() {
    // Built once, on the first call; C++ makes other threads wait for a static that is still being
    // initialised.
    static const std::array<char32_t, 128> table = [] {
        std::array<char32_t, 128> t{};
        iconv_t cd = iconv_open("UTF-32LE", "CP1250");
        // Without a converter the table stays all zero: high bytes then decode to U+FFFD and
        // non-ASCII characters encode to '?'.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return t;
        for (int i = 0; i < 128; ++i) {
            char in = static_cast<char>(0x80 + i);
            unsigned char out[8] = {};
            char* ip = &in;
            char* op = reinterpret_cast<char*>(out);
            std::size_t il = 1, ol = sizeof out;
            // Resets the converter, so that a byte it refused leaves no state behind for the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // One character fills 4 of the 8 output bytes, so ol ends at 4. The bytes come lowest
            // first: AC 20 00 00 makes U+20AC.
            if (iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && ol == 4)
                t[i] = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
                       char32_t(out[3]) << 24;
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

// Writes cp as UTF-8 at out; returns the end.
char* putUtf8(char* out, char32_t cp) {
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xF0 | (cp >> 18));
        *out++ = char(0x80 | ((cp >> 12) & 0x3F));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

// Decodes one UTF-8 sequence at s[i]; returns its length or 0 when invalid.
std::size_t decodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length; C1 81 would give 0x41, which is
        // below 0x80 and so refused below.
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Besides overlong forms, surrogates and values past the end of Unicode are refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}
} // namespace

bool isValidUtf8(std::string_view bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = decodeUtf8(bytes, i, cp);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string decodeAnsi(std::string_view bytes) {
    if (isValidUtf8(bytes))
        return std::string(bytes);
    // Every code page byte takes at most three UTF-8 bytes.
    std::string out(bytes.size() * 3, '\0');
    char* o = out.data();
    const auto& table = upperHalf();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            *o++ = c;
        else
            o = putUtf8(o, table[b - 0x80] ? table[b - 0x80] : U'\uFFFD');
    }
    out.resize(std::size_t(o - out.data()));
    return out;
}

std::string encodeAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto& table = upperHalf();
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t n = decodeUtf8(utf8, i, cp);
        if (n == 0) { // not UTF-8: pass the byte through unchanged
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        i += n;
        if (cp < 0x80) {
            out.push_back(char(cp));
            continue;
        }
        char mapped = '?';
        // Bytes the code page leaves undefined hold 0 here and cannot match, since cp is at least
        // 0x80.
        for (int k = 0; k < 128; ++k) {
            if (table[k] == cp) {
                mapped = char(0x80 + k);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

} // namespace core
