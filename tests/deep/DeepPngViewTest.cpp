/*
 * Builds small PNG byte strings in memory and reads a deep view back from the text chunk that
 * carries it. Both tests put the signature and chunks together by hand and pass them through an
 * in-memory stream, so lengths and contents can be wrong on purpose. A picture without a view
 * gives an empty result, while a damaged one throws DeepViewError.
 */
#include "DeepBatch.h"
#include "DeepViewFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace vortexa::deep;

namespace {

const std::string Signature("\x89PNG\r\n\x1a\n", 8);

// A chunk with a length that may lie; the CRC is not read.
std::string chunk(const std::string& type, const std::string& data, std::uint32_t length) {
    std::string out;
    // PNG stores lengths with the high byte first: 5000 (0x1388) becomes 00 00 13 88.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((length >> shift) & 0xFF);
    return out + type + data + "CRC!";
}
std::string chunk(const std::string& type, const std::string& data) {
    return chunk(type, data, std::uint32_t(data.size()));
}

std::optional<DeepView> read(const std::string& bytes) {
    std::istringstream in(bytes);
    return readPngDeepView(in);
}

} // namespace

TEST(DeepPngView, TheViewTextIsFoundAmongOtherChunks) {
    DeepView view;
    view.re = "-1.25e-3";
    view.width = "1e-700";
    view.limit = 77;
    // The zero byte ends the keyword of a tEXt chunk; it is added as a char because a "\0" literal
    // would append nothing.
    const std::string text = std::string(DeepViewTextKey) + '\0' + writeDeepViewFile(view);
    const std::string png = Signature + chunk("IHDR", std::string(13, '\1')) +
                            chunk("tEXt", std::string("Software") + '\0' + "x") +
                            chunk("tEXt", text) + chunk("IDAT", "zz") + chunk("IEND", "");
    const std::optional<DeepView> got = read(png);
    ASSERT_TRUE(got);
    // Comparing the written texts covers every field the view file holds, defaults included.
    EXPECT_EQ(writeDeepViewFile(*got), writeDeepViewFile(view));
}

TEST(DeepPngView, HostilePictures) {
    const std::string key = std::string(DeepViewTextKey) + '\0';
    struct Case {
        const char* name;
        std::string bytes;
        bool throws;
    };
    // The cut chunk keeps 9 of its 15 bytes: length, type and one of three data bytes.
    const Case cases[] = {
        {"no PNG", "VortexaDeepView 1\r\n", true},
        {"a short signature", Signature.substr(0, 5), true},
        {"no view text", Signature + chunk("IHDR", std::string(13, '\1')) + chunk("IEND", ""),
         false},
        {"ends without IEND", Signature + chunk("IHDR", std::string(13, '\1')), false},
        {"a chunk cut short", Signature + chunk("IHDR", "abc").substr(0, 9), true},
        {"a view text longer than the file", Signature + chunk("tEXt", key + "x", 5000), true},
        {"a bad view", Signature + chunk("tEXt", key + "VortexaDeepView 1\r\nset=square\r\n"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throws)
            EXPECT_THROW(read(c.bytes), DeepViewError);
        else
            EXPECT_FALSE(read(c.bytes));
    }
}
