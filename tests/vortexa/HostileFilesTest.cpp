// Hostile files for Vortexa's three readers: huge counts, binary garbage,
// very long lines, Ctrl-Z and a byte-order mark in odd places, CR-only and
// LF-only line ends. A refused parameter file gives nothing to apply; a
// language file keeps exactly the pairs before its error.

#include "DeepBatch.h"
#include "DeepViewFile.h"
#include "Language.h"
#include "ParamFile.h"
#include "RenderCommand.h"
#include "StartupFile.h"
#include "ViewFile.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include "ErrorCode.h"
#include "RefusedInputs.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kMegabyte(1 << 20, 'x');

TEST(HostileRegistry, SlotsAndFirstLanguage) {
    struct Row {
        const char* tag;
        std::string bytes;
        std::string visible; // slots 1..10
        int firstSlot;
        std::string caption1;
        std::string file10;
    };
    const std::vector<std::string> section = {"[BeginLanguages]", "Cesky", "\\cestina.lng",
                                              "[EndLanguages]"};
    const Row rows[] = {
        {"CR-only line ends", joinLines(section, "\r"), "1111111111", 1, "Cesky", ""},
        {"LF-only line ends", joinLines(section, "\n"), "1111111111", 1, "Cesky", ""},
        {"a byte-order mark hides the begin marker", "\xEF\xBB\xBF" + crlf(section), "1111111111",
         0, "", ""},
        {"a marker with a trailing blank is an ordinary line",
         crlf({"[BeginLanguages] ", "Cesky", "\\cestina.lng"}), "1111111111", 0, "", ""},
        {"a NUL after a marker makes it an ordinary line",
         "[BeginLanguages]\0\r\nCesky\r\n\\cestina.lng\r\n"s, "1111111111", 0, "", ""},
        {"Ctrl-Z inside the file name ends the file",
         crlf({"[BeginLanguages]", "Cesky"}) + "\\ces\x1atina.lng\r\n[BeginLanguages]\r\n",
         "1111111111", 1, "Cesky", ""},
        {"a hundred thousand pairs fill ten slots",
         "[BeginLanguages]\r\n" + repeat("L\r\n\\l.lng\r\n", 100000), "1111111111", 1, "L",
         "\\l.lng"},
        {"a caption of a megabyte", crlf({"[BeginLanguages]", kMegabyte, "\\a.lng"}), "1111111111",
         1, kMegabyte, ""},
        {"binary garbage between the markers", crlf({"[BeginLanguages]", "\x8a\xff", "\x98"}),
         "1111111111", 1, "\xC5\xA0\xCB\x99", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        const vortexa::LanguageRegistry registry = vortexa::readLanguageRegistry(reader);
        std::string visible;
        for (const vortexa::LanguageSlot& slot : registry.languages)
            visible += slot.visible ? '1' : '0';
        EXPECT_EQ(visible, row.visible);
        EXPECT_EQ(registry.firstSlot, row.firstSlot);
        EXPECT_EQ(registry.languages[0].caption, row.caption1);
        EXPECT_EQ(registry.languages[9].file, row.file10);
    }
}

TEST(HostileLanguageFile, KeepsThePairsBeforeAnyError) {
    struct Row {
        const char* tag;
        std::string bytes;
        bool invalid; // stopped by "Invalid numeric input"
        std::size_t pairs;
        int lastId;
        std::string lastText;
    };
    const Row rows[] = {
        {"CR-only line ends", joinLines({"0", "Vortexa", "2", "&Konec"}, "\r"), false, 2, 2,
         "&Konec"},
        {"LF-only line ends", joinLines({"0", "Vortexa", "2", "&Konec"}, "\n"), false, 2, 2,
         "&Konec"},
        {"a hundred thousand pairs", repeat("26\r\nText\r\n", 100000), false, 100000, 26, "Text"},
        {"a text line of a megabyte", crlf({"0", kMegabyte}), false, 1, 0, kMegabyte},
        {"an ID after a megabyte of blanks", std::string(1 << 20, ' ') + "7\r\nA", false, 1, 7,
         "A"},
        {"NUL bytes before an ID separate like blanks",
         "\0\0"
         "5\0x\r\nText\r\n"s,
         false, 1, 5, "Text"},
        {"Ctrl-Z inside a text ends the file",
         "2\r\n&Kon\x1a"
         "ec\r\n3\r\nX\r\n",
         false, 1, 2, "&Kon"},
        {"Ctrl-Z right after an ID gives an empty text", "2\r\n&Konec\r\n0\x1a", false, 2, 0, ""},
        {"the largest 32-bit ID is kept and changes nothing",
         crlf({"2147483647", "a", "-2147483648", "b"}), false, 2, -2147483648, "b"},
        {"an ID beyond 32 bits", crlf({"2", "&Konec", "2147483648", "a"}), true, 1, 2, "&Konec"},
        {"a byte-order mark at the start", "\xEF\xBB\xBF" + crlf({"0", "Vortexa"}), true, 0, 0, ""},
        {"a byte-order mark before a later ID",
         crlf({"0", "Vortexa"}) + "\xEF\xBB\xBF" + crlf({"2", "&Konec"}), true, 1, 0, "Vortexa"},
        {"binary garbage", "\x80\xff\x01\x02\r\n\xfe\r\n", true, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        const vortexa::LanguageFileContent content = vortexa::readLanguageFile(reader);
        EXPECT_EQ(bool(content.error), row.invalid);
        if (content.error) {
            EXPECT_EQ(errorCode(content.error), core::InOutError::InvalidNumericInput);
        }
        ASSERT_EQ(content.texts.size(), row.pairs);
        if (row.pairs > 0) {
            EXPECT_EQ(content.texts.back().id, row.lastId);
            EXPECT_EQ(content.texts.back().text, row.lastText);
        }
    }
}

TEST(HostileParamFile, IsReadToTheValuesItHolds) {
    struct Row {
        const char* tag;
        std::string bytes;
        int iterations;
        std::string sets; // Mandelbrot, Julia, Newton as '1'/'0'
        std::string xFrom;
        int referenceWidth;
    };
    const Row rows[] = {
        {"CR-only line ends", joinLines(StartupFileLines, "\r"), 30, "100", "-2,5", 384},
        {"LF-only line ends", joinLines(StartupFileLines, "\n"), 30, "100", "-2,5", 384},
        {"the largest 32-bit limit becomes 500", crlf(startupFileWith({{1, "2147483647"}})), 500,
         "100", "-2,5", 384},
        {"the smallest 32-bit limit becomes 1", crlf(startupFileWith({{1, "-2147483648"}})), 1,
         "100", "-2,5", 384},
        {"a NUL ends a whole number", crlf(startupFileWith({{1, "30\0junk"s}})), 30, "100", "-2,5",
         384},
        {"a NUL after TRUE makes it false", crlf(startupFileWith({{4, "TRUE\0"s}})), 30, "000",
         "-2,5", 384},
        {"an edit text of a megabyte", crlf(startupFileWith({{7, kMegabyte}})), 30, "100",
         kMegabyte, 384},
        {"the largest 32-bit reference width", crlf(startupFileWith({{14, "2147483647"}})), 30,
         "100", "-2,5", 2147483647},
        {"binary garbage in an edit text", crlf(startupFileWith({{7, "\x8a\xff"}})), 30, "100",
         "\xC5\xA0\xCB\x99", 384},
        {"Ctrl-Z right after the fifteenth line", crlf(StartupFileLines) + "\x1a" + kMegabyte, 30,
         "100", "-2,5", 384},
        {"a megabyte of garbage after the fifteenth line",
         crlf(StartupFileLines) + std::string(1 << 20, '\xfe'), 30, "100", "-2,5", 384},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        vortexa::FractalParams p;
        ASSERT_NO_THROW(p = vortexa::readParamFile(reader));
        EXPECT_EQ(p.iterations, row.iterations);
        EXPECT_EQ(
            std::string({char('0' + p.mandelbrot), char('0' + p.julia), char('0' + p.newton)}),
            row.sets);
        EXPECT_EQ(p.xFrom, row.xFrom);
        EXPECT_EQ(p.referenceWidth, row.referenceWidth);
    }
}

TEST(HostileParamFile, IsRefusedWhole) {
    struct Row {
        const char* tag;
        std::string bytes;
        const char* message;
    };
    const Row rows[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + crlf(StartupFileLines), "Invalid numeric input"},
        {"LF CR line ends read as two each", joinLines(StartupFileLines, "\n\r"),
         "Invalid numeric input"},
        {"a limit beyond 32 bits", crlf(startupFileWith({{1, "99999999999"}})),
         "Invalid numeric input"},
        {"a limit of a megabyte of digits", crlf(startupFileWith({{1, std::string(1 << 20, '9')}})),
         "Invalid numeric input"},
        {"a reference height beyond 32 bits", crlf(startupFileWith({{15, "4294967680"}})),
         "Invalid numeric input"},
        {"binary garbage", std::string(4096, '\x80'), "Read beyond end of file"},
        {"binary garbage in fifteen lines", crlf(std::vector<std::string>(15, "\x80\xff")),
         "Invalid numeric input"},
        {"Ctrl-Z inside the thirteenth line", crlf(startupFileWith({{13, "140,15\x1a"}})),
         "Read beyond end of file"},
        {"Ctrl-Z first", "\x1a" + crlf(StartupFileLines), "Read beyond end of file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        try {
            vortexa::readParamFile(reader);
            ADD_FAILURE() << "accepted";
        } catch (const core::InOutError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// Every reader refuses a FIFO, an endless device and a file over its limit
// before it reads, with its usual way of reporting an error.
TEST(HostileInput, EveryReaderRefusesWhatItCannotBound) {
    struct Reader {
        const char* tag;
        std::size_t limit;
        // The error the reader reports for the path.
        std::function<std::string(const std::string& path)> error;
    };
    const TempFolder out;
    const Reader readers[] = {
        {"Open: a parameter file or a picture with a view", vortexa::MaxParamFileBytes,
         [](const std::string& path) { return errorText([&] { vortexa::readViewFile(path); }); }},
        {"vortexa-render: a parameter file", vortexa::MaxParamFileBytes,
         [&](const std::string& path) {
             const Outcome run = render({path, out.file("x.png")});
             EXPECT_EQ(run.status, 1);
             EXPECT_TRUE(out.names().isEmpty());
             const std::string prefix = "vortexa-render: " + path + ": ";
             EXPECT_TRUE(run.err.starts_with(prefix)) << run.err;
             return run.err.substr(std::min(prefix.size(), run.err.size()),
                                   run.err.size() - prefix.size() - 1);
         }},
        {"vortexa-render --deep: a deep view or parameter file",
         std::max(vortexa::deep::MaxDeepViewFileBytes, vortexa::MaxParamFileBytes),
         [](const std::string& path) {
             std::string text = "(no error)";
             try {
                 vortexa::deep::loadView(path);
             } catch (const std::runtime_error& e) {
                 text = e.what();
             }
             EXPECT_TRUE(text.starts_with(path + ": ")) << text;
             return text.substr(std::min(path.size() + 2, text.size()));
         }},
        {"a language file", core::MaxTextFileBytes,
         [](const std::string& path) {
             const vortexa::LanguageFileContent content = vortexa::loadLanguageFile(path);
             return errorText([&] {
                 if (content.error)
                     std::rethrow_exception(content.error);
             });
         }},
    };
    const TempFolder folder;
    for (const Reader& reader : readers) {
        for (const RefusedInputRow& row : RefusedInputs) {
            SCOPED_TRACE(std::string(reader.tag) + ", " + row.tag);
            const std::string path =
                makeRefusedInput(row.input, folder.path().toStdString(), reader.limit);
            EXPECT_EQ(reader.error(path), refusedText(row.input, reader.limit));
        }
    }
}

// A picture is read chunk by chunk, whatever its size; only the view's own
// text has the parameter file's limit.
TEST(HostileInput, APictureIsBoundedByItsView) {
    const auto chunk = [](const std::string& type, const std::string& data) {
        const std::uint32_t n = std::uint32_t(data.size());
        std::string bytes{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return bytes + type + data + "CRC!";
    };
    const std::string signature = "\x89PNG\r\n\x1a\n";
    const std::string key = std::string(vortexa::PngViewKeyword) + '\0';
    const std::string huge =
        signature + chunk("tEXt", key + std::string(vortexa::MaxParamFileBytes + 1, '1'));
    EXPECT_EQ(errorText([&] { vortexa::pngViewText(huge); }),
              core::InputRefused::tooLarge(vortexa::MaxParamFileBytes).what());
    // Empty chunks without end: the search gives up after MaxPngChunks.
    std::string endless = signature;
    for (std::size_t i = 0; i <= vortexa::MaxPngChunks; ++i)
        endless += chunk("abCD", "");
    endless += chunk("tEXt", key + "0\r\n");
    EXPECT_EQ(vortexa::pngViewText(endless), std::nullopt);
    EXPECT_EQ(vortexa::pngViewText(endless.substr(0, signature.size()) +
                                   endless.substr(endless.size() - key.size() - 15)),
              "0\r\n");
}

} // namespace
