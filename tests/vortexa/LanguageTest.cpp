#include "Language.h"
#include "ErrorCode.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using vortexa::LanguageRegistry;

std::vector<std::string> unusedPairs(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("#NoLanguage");
        lines.push_back("#NoFile");
    }
    return lines;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

LanguageRegistry readRegistry(const std::string& bytes) {
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    return vortexa::readLanguageRegistry(reader);
}

// Visibility of languages 1..10 as a string of '1' and '0'.
std::string visibility(const LanguageRegistry& r) {
    std::string out;
    for (const auto& slot : r.languages)
        out += slot.visible ? '1' : '0';
    return out;
}

struct RegistryCase {
    const char* tag;
    std::string bytes;
    std::string visible;
    int firstSlot;
    std::string caption1, file1; // slot 1
    std::string caption2;        // slot 2
};

TEST(LanguageRegistry, SlotsVisibilityAndFirstLanguage) {
    const std::vector<std::string> two = {"&Čeština", "\\cestina.lng", "&English", "\\english.lng"};
    const RegistryCase cases[] = {
        {"two languages then eight unused pairs",
         crlf(std::vector<std::string>{"[BeginLanguages]"} + two + unusedPairs(8) +
              std::vector<std::string>{"[EndLanguages]"}),
         "1100000000", 1, "&Čeština", "\\cestina.lng", "&English"},
        {"two pairs only: the rest keep their design state",
         crlf(std::vector<std::string>{"[BeginLanguages]"} + two), "1111111111", 1, "&Čeština",
         "\\cestina.lng", "&English"},
        {"caption marker with a real file ends visible and ticked",
         crlf({"[BeginLanguages]", "#NoLanguage", "\\x.lng", "B", "#NoFile", "[EndLanguages]"}),
         "1011111111", 1, "#NoLanguage", "\\x.lng", "B"},
        {"file marker hides the slot but it keeps the tick",
         crlf({"[BeginLanguages]", "A", "#NoFile", "B", "\\b.lng"}), "0111111111", 1, "A",
         "#NoFile", "B"},
        {"first visible slot after unused ones",
         crlf(std::vector<std::string>{"[BeginLanguages]"} + unusedPairs(1) +
              std::vector<std::string>{"B", "\\b.lng"} + unusedPairs(8)),
         "0100000000", 2, "#NoLanguage", "#NoFile", "B"},
        {"no section at all", crlf({"A", "\\a.lng"}), "1111111111", 0, "", "", ""},
        {"every slot unused", crlf(std::vector<std::string>{"[BeginLanguages]"} + unusedPairs(10)),
         "0000000000", 0, "#NoLanguage", "#NoFile", "#NoLanguage"},
        {"lines outside the markers ignored",
         crlf({"A", "\\a.lng", "[BeginLanguages]", "B", "\\b.lng", "[EndLanguages]", "C",
               "\\c.lng"}),
         "1111111111", 1, "B", "\\b.lng", ""},
        {"markers compare case-sensitively and untrimmed",
         crlf({"[beginlanguages]", "A", "\\a.lng", "[BeginLanguages] ", "B"}), "1111111111", 0, "",
         "", ""},
        {"a second section starts again at slot 1",
         crlf({"[BeginLanguages]", "A", "\\a.lng", "B", "\\b.lng", "[EndLanguages]",
               "[BeginLanguages]", "C", "#NoFile", "[EndLanguages]"}),
         "0111111111", 1, "C", "#NoFile", "B"},
        {"empty lines count as lines of the section",
         crlf({"[BeginLanguages]", "", "", "B", "\\b.lng"}), "1111111111", 1, "", "", "B"},
        {"lone CR ends a line, Ctrl-Z ends the file",
         "[BeginLanguages]\rA\r\\a.lng\r\x1a#NoLanguage\r#NoFile\r", "1111111111", 1, "A",
         "\\a.lng", ""},
        {"Windows-1250 caption decoded",
         crlf({"[BeginLanguages]",
               "\xC8"
               "e\x9Atina",
               "\\cz.lng"}),
         "1111111111", 1, "Čeština", "\\cz.lng", ""},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.tag);
        const LanguageRegistry r = readRegistry(c.bytes);
        EXPECT_EQ(visibility(r), c.visible);
        EXPECT_EQ(r.firstSlot, c.firstSlot);
        EXPECT_EQ(r.languages[0].caption, c.caption1);
        EXPECT_EQ(r.languages[0].file, c.file1);
        EXPECT_EQ(r.languages[1].caption, c.caption2);
    }
}

TEST(LanguageRegistry, PairsBeyondTheTenthAreIgnored) {
    std::vector<std::string> lines = {"[BeginLanguages]"};
    for (int slot = 1; slot <= 12; ++slot) {
        lines.push_back("L" + std::to_string(slot));
        lines.push_back("\\l" + std::to_string(slot) + ".lng");
    }
    const LanguageRegistry r = readRegistry(crlf(lines));
    EXPECT_EQ(r.languages[9].caption, "L10");
    EXPECT_EQ(r.languages[9].file, "\\l10.lng");
    EXPECT_EQ(visibility(r), "1111111111");
}

std::string describe(const vortexa::LanguageFileContent& content) {
    std::string out;
    for (const auto& t : content.texts)
        out += std::to_string(t.id) + "=[" + t.text + "]";
    if (content.error)
        out += " error " + std::to_string(errorCode(content.error));
    return out;
}

TEST(LanguageFile, PairsInFileOrder) {
    const struct {
        const char* tag;
        std::string bytes;
        std::string pairs;
    } cases[] = {
        {"ordinary pairs", crlf({"0", "Vortexa", "26", "Computing:"}),
         "0=[Vortexa]26=[Computing:]"},
        {"an ID twice keeps both, in order", crlf({"7", "A", "7", "B"}), "7=[A]7=[B]"},
        {"empty file", "", ""},
        {"ends right after an ID line", "0\r\nX\r\n32", "0=[X]32=[]"},
        {"ends after an ID line with its CR LF", "32\r\n", "32=[]"},
        {"ends right after ID 0", "0", "0=[]"},
        {"Ctrl-Z right after an ID line", "0\r\nX\r\n7\x1a", "0=[X]7=[]"},
        {"blanks and empty lines before the ID skipped, rest of the ID line ignored",
         "\r\n  \r\n\t 5 comment here\r\n&Help \r\n", "5=[&Help ]"},
        {"text lines are taken whole", crlf({"1", "  two  blanks  "}), "1=[  two  blanks  ]"},
        {"IDs outside the table are still read", crlf({"35", "x", "-4", "y", "999", "z"}),
         "35=[x]-4=[y]999=[z]"},
        {"blank lines at the end make no pair", "0\r\nV\r\n\r\n  \r\n", "0=[V]"},
        {"lone CR line ends", "0\rA\r1\rB\r", "0=[A]1=[B]"},
        {"Ctrl-Z ends the file",
         "0\r\nA\r\n\x1a"
         "1\r\nB\r\n",
         "0=[A]"},
        {"Windows-1250 text decoded", "26\r\nPo\xE8\xEDt\xE1m:\r\n", "26=[Počítám:]"},
        {"UTF-8 text kept", crlf({"26", "Počítám:"}), "26=[Počítám:]"},
        {"an ID that is not a number stops the reading", crlf({"0", "A", "x1", "B", "2", "C"}),
         "0=[A] error 106"},
        {"a number with trailing letters is not a number", crlf({"3x", "B"}), " error 106"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        core::TextReader reader = core::TextReader::fromBytes(c.bytes);
        EXPECT_EQ(describe(vortexa::readLanguageFile(reader)), c.pairs);
    }
}

TEST(LanguageFile, AMissingFileIsFileNotFound) {
    const vortexa::LanguageFileContent content =
        vortexa::loadLanguageFile("/nonexistent-folder/english.lng");
    EXPECT_EQ(errorCode(content.error), core::InOutError::FileNotFound);
    EXPECT_TRUE(content.texts.empty());
}

// Every language the program ships gives every text of the window its own
// wording: no ID missing or left empty, none given twice.
TEST(LanguageFile, ShippedLanguagesAreComplete) {
    std::map<std::string, std::string> loadedStatus;
    for (const char* name : {"cestina.lng", "english.lng"}) {
        SCOPED_TRACE(name);
        core::TextReader reader = core::TextReader::open(std::string(VORTEXA_DATA_DIR "/") + name);
        const vortexa::LanguageFileContent content = vortexa::readLanguageFile(reader);
        EXPECT_FALSE(content.error);
        std::map<int, int> seen;
        for (const vortexa::LanguageText& t : content.texts) {
            ++seen[t.id];
            EXPECT_FALSE(t.text.empty()) << "ID " << t.id;
            if (t.id == 32)
                loadedStatus[name] = t.text;
        }
        // IDs that came after the table's 0..60: the Colours submenu's, the
        // locale, the recent files', clipboard's, print's and drop's, the
        // deep views', the export's samples and the colourings.
        const int later[] = {61, 62, 63, 64, 65, 70, 71, 72, 73, 74,  75,  76,  77, 78,
                             79, 90, 91, 92, 93, 94, 95, 96, 97, 208, 209, 210, 211};
        EXPECT_EQ(seen.size(), 60u + std::size(later)) << "only IDs of the table";
        for (int id = 0; id <= 60; ++id)
            EXPECT_EQ(seen[id], id == 35 ? 0 : 1) << "ID " << id;
        for (int id : later)
            EXPECT_EQ(seen[id], 1) << "ID " << id;
    }
    EXPECT_NE(loadedStatus["cestina.lng"], loadedStatus["english.lng"]);
}

} // namespace
