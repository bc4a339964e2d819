/*
 * Checks how language files, made of pairs of an ID line and a text line, become a table of texts
 * and a list of messages. Most tests pass bytes through readBytes, which needs no file, and look
 * up single IDs with text; the last two load from a path instead. Errors arrive inside the
 * returned LanguageTexts, so each test checks the error field as well as what was kept.
 */
#include "LanguageFile.h"

#include "RuntimeError.h"

#include "ErrorCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using linoria::LanguageTexts;

LanguageTexts readBytes(std::string bytes) {
    core::TextReader reader = core::TextReader::fromBytes(std::move(bytes));
    return linoria::readLanguageTexts(reader);
}

// The ID is used directly as an index, so it must lie within the table. The placeholder tells an
// ID the file never set from one set to an empty text.
std::string text(const LanguageTexts& texts, int id) {
    return texts.texts[id] ? *texts.texts[id] : std::string("<unset>");
}

TEST(LanguageFile, ReadsPairsAsTheFormatSays) {
    struct Row {
        const char* tag;
        std::string bytes;
        int id;
        std::string expectedText;
        // An empty list means the messages are not checked, not that there must be none.
        std::vector<std::string> expectedMessages;
    };
    // In the second row IDs 7 and 36 stand between the messages, yet m1, m2 and m3 come out as
    // consecutive entries. Blanks are skipped before an ID but kept in a text, so "  spaced text
    // " comes back whole.
    const Row rows[] = {
        {"the later of two pairs with one ID wins", "5\r\nA\r\n5\r\nB\r\n", 5, "B", {}},
        {"message numbers follow the ID-1000 pairs only",
         "1000\r\nm1\r\n7\r\nx\r\n1000\r\nm2\r\n36\r\ny\r\n1000\r\nm3\r\n",
         7,
         "x",
         {"m1", "m2", "m3"}},
        {"IDs outside the table are read and ignored",
         "0\r\nzero\r\n42\r\nn\r\n999\r\nn\r\n1001\r\nn\r\n-3\r\nn\r\n37\r\nodchylka\r\n",
         37,
         "odchylka",
         {}},
        {"blanks and empty lines before an ID, rest of its line ignored",
         "\r\n  \t12 comment\r\n  spaced text  \r\n",
         12,
         "  spaced text  ",
         {}},
        {"blank lines after the last pair change nothing",
         "3\r\n&Info\r\n\r\n\r\n",
         3,
         "&Info",
         {}},
        {"a file ending right after an ID line gives an empty text", "1000\r\nm1\r\n6", 6, "", {}},
        {"a file ending after an ID line and its line end", "3\r\n&Info\r\n6\r\n", 6, "", {}},
        {"Ctrl-Z right after an ID line", "6\x1a", 6, "", {}},
        {"a lone CR ends a line", "4\rhint\r1000\rm\r", 4, "hint", {"m"}},
        {"Windows-1250 text is decoded", "17\r\nE&lipsa \x9A\xE8\r\n", 17, "E&lipsa šč", {}},
        {"an ID the file leaves out stays unset", "2\r\nflag\r\n", 1, "<unset>", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        const LanguageTexts texts = readBytes(row.bytes);
        EXPECT_FALSE(texts.error);
        EXPECT_EQ(text(texts, row.id), row.expectedText);
        if (!row.expectedMessages.empty()) {
            EXPECT_EQ(texts.messages, row.expectedMessages);
        }
    }
}

TEST(LanguageFile, KeepsOnlyTheFirst200Messages) {
    std::string bytes;
    // Five more than the limit, so messages 201 to 205 are dropped.
    for (int i = 1; i <= 205; ++i)
        bytes += "1000\r\nmessage " + std::to_string(i) + "\r\n";
    bytes += "5\r\n&Konec\r\n";
    const LanguageTexts texts = readBytes(bytes);
    ASSERT_EQ(texts.messages.size(), 200u);
    EXPECT_EQ(texts.messages.back(), "message 200");
    // The pair after the dropped messages is still read, so the limit does not stop the reading.
    EXPECT_EQ(text(texts, 5), "&Konec");
}

TEST(LanguageFile, AnErrorStopsReadingAndKeepsWhatCameBefore) {
    struct Row {
        const char* tag;
        std::string bytes;
        std::string expectedCaption; // ID 1
        std::size_t expectedMessages;
    };
    // In the first row a reader that carried on past "xx" would reach the second ID 1 pair and
    // turn "A" into "C". 4294967297 is 2^32 + 1, which cut to 32 bits would be 1 and replace "A"
    // with "B".
    const Row rows[] = {
        {"an ID line that is not a number", "1\r\nA\r\n1000\r\nm\r\nxx\r\nB\r\n1\r\nC\r\n", "A", 1},
        {"a byte-order mark fails at the first ID",
         "\xEF\xBB\xBF"
         "1\r\nA\r\n",
         "<unset>", 0},
        {"an ID beyond 32 bits", "1\r\nA\r\n4294967297\r\nB\r\n", "A", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        const LanguageTexts texts = readBytes(row.bytes);
        EXPECT_EQ(errorCode(texts.error), core::InOutError::InvalidNumericInput);
        EXPECT_EQ(text(texts, 1), row.expectedCaption);
        EXPECT_EQ(texts.messages.size(), row.expectedMessages);
    }
}

// A file that cannot be opened is also reported through the result, with no exception for the
// caller to catch.
TEST(LanguageFile, AMissingFileIsFileNotFound) {
    const LanguageTexts texts = linoria::loadLanguageFile("/nonexistent-folder/cz.lng");
    EXPECT_EQ(errorCode(texts.error), core::InOutError::FileNotFound);
    EXPECT_TRUE(texts.messages.empty());
}

TEST(LanguageFile, ShippedFilesSetEveryTextAndFourteenMessages) {
    for (const char* name : {"cz.lng", "uk.lng"}) {
        SCOPED_TRACE(name);
        const LanguageTexts texts =
            linoria::loadLanguageFile(std::string(LINORIA_DATA_DIR) + "/" + name);
        EXPECT_FALSE(texts.error);
        for (int id = 1; id <= linoria::LastTextId; ++id) {
            // No text has an ID between the recovery texts and the measurements.
            if (id > linoria::RecoveryKeptId && id < linoria::FirstMeasureId)
                continue;
            // Stops the test on an unset text, because the next line dereferences it.
            ASSERT_TRUE(texts.texts[id]) << "ID " << id;
            EXPECT_FALSE(texts.texts[id]->empty()) << "ID " << id;
        }
        ASSERT_EQ(texts.messages.size(), 14u);
        for (const std::string& message : texts.messages)
            EXPECT_FALSE(message.empty());
    }
}

} // namespace
