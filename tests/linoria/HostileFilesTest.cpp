// Hostile files for Linoria's readers (project files, language files, the
// Info and Help texts): huge counts, binary garbage, very long lines, Ctrl-Z
// and a byte-order mark in odd places, CR-only and LF-only line ends. A
// refused project file leaves the drawing untouched; a language file keeps
// exactly what it read before the error.

#include "LanguageFile.h"
#include "ProjectFile.h"
#include "RecoveryFile.h"
#include "TextListWindow.h"

#include "RuntimeError.h"
#include "TextFile.h"

#include "ErrorCode.h"
#include "RefusedInputs.h"
#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using linoria::Document;
using namespace std::string_literals;

namespace {

// The 1,048,576 zeros are harmless or fatal depending on where a row puts them. After "2." or
// before "1" they leave the value alone, while after a leading "1" they make a number too large
// for any field.
const std::string kMegabyteOfZeros(1 << 20, '0');

// A drawing that a refused file must leave as it was.
Document startingDrawing() {
    // One line and one circle make this differ from an empty drawing, so a reader that cleared or
    // partly filled the document would show up when it is written out again.
    Document doc;
    doc.LineCount = 1;
    // Entries are stored from index 1, so a count of 1 goes with slot 1.
    doc.Lines[1] = {3, 4, 50, 60, 1, 1.5, -1.5};
    doc.CircleCount = 1;
    doc.Circles[1] = {10, 10, 30, 30, 10, 100};
    return doc;
}

// The canonical file of the slope-two line (0, 0)-(10, 20) with
// NormalSlope -0.5, nothing else.
const std::vector<std::string> kSlopeLine = {
    "1", "0", "0", "10", "20", "1", " 2.00000000000000E+0000", "-5.00000000000000E-0001", "0", "0"};
// The same ten fields in short form: line count, four coordinates, an integer, the two slopes,
// ellipse count and circle count. Rows feed this form to the reader and expect kSlopeLine back,
// where each real has a fixed width and a blank stands in place of a minus sign.
const std::vector<std::string> kSlopeLineValues = {"1", "0", "0",    "10", "20",
                                                   "1", "2", "-0.5", "0",  "0"};

// Each row is read and written out again, and the written text is compared. This checks all the
// values at once and shows that differently spelled files end up as the same drawing.
TEST(HostileProjectFile, IsReadToTheValuesItHolds) {
    struct Row {
        const char* tag;
        std::string bytes;
        // The lines writeProject must produce, held without their line ends.
        std::vector<std::string> canonical;
    };
    // Literals with NUL bytes need the s suffix, since a plain literal would end at its first NUL.
    // Some literals are split because an escape would otherwise take in the digit after it, as
    // \x1a followed by 0 would. In the Ctrl-Z row the fields read are 1, 0, 0 and then 1, cut
    // short from 10; all later fields come out as 0, so the line runs from (0, 0) to (1, 0). In
    // the last row, -0.0 is also written without its sign.
    const Row rows[] = {
        {"CR-only line ends", joinLines(kSlopeLineValues, "\r"), kSlopeLine},
        {"LF-only line ends", joinLines(kSlopeLineValues, "\n"), kSlopeLine},
        {"LF CR read as two line ends with an empty line between",
         joinLines(kSlopeLineValues, "\n\r"), kSlopeLine},
        {"NUL bytes separate like blanks",
         "\0\0"
         "1\0junk\r\n0\r\n0\r\n10\r\n20\r\n1\r\n2\r\n-0.5\r\n0\r\n0\r\n"s,
         kSlopeLine},
        {"a value after a megabyte of blanks", std::string(1 << 20, ' ') + crlf(kSlopeLineValues),
         kSlopeLine},
        {"a real with a megabyte of trailing zeros",
         crlf({"1", "0", "0", "10", "20", "1", "2." + kMegabyteOfZeros, "-0.5", "0", "0"}),
         kSlopeLine},
        {"a count with a megabyte of leading zeros",
         crlf({kMegabyteOfZeros + "1", "0", "0", "10", "20", "1", "2", "-0.5", "0", "0"}),
         kSlopeLine},
        {"a megabyte of garbage after the last circle",
         crlf(kSlopeLineValues) + std::string(1 << 20, '\xff'), kSlopeLine},
        {"Ctrl-Z inside a value ends the file there",
         "1\r\n0\r\n0\r\n1\x1a"
         "0\r\n20\r\n",
         {"1", "0", "0", "1", "0", "0", " 0.00000000000000E+0000", " 0.00000000000000E+0000", "0",
          "0"}},
        {"Ctrl-Z first is an empty drawing", "\x1a" + crlf(kSlopeLineValues), {"0", "0", "0"}},
        {"an underflowing exponent reads as 0",
         crlf({"0", "0", "1", "0", "0", "0", "0", "1e-99999", "-0.0"}),
         {"0", "0", "1", "0", "0", "0", "0", " 0.00000000000000E+0000", " 0.00000000000000E+0000"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        // Starting from a filled drawing matters for the row that expects an empty one: old lines
        // or circles left behind would appear in the written text.
        Document doc = startingDrawing();
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        // A throw ends the whole test here, so the rows after it are not run.
        ASSERT_NO_THROW(doc = linoria::readProject(reader));
        EXPECT_EQ(linoria::writeProject(doc), crlf(row.canonical));
    }
}

// Malformed numbers, and counts or integers out of range, give "Invalid numeric input". A
// well-formed real that is too large gives "Floating point overflow". The two megabyte-long
// numbers show the difference: the same digits are invalid in an integer field but overflow in a
// real one.
TEST(HostileProjectFile, IsRefusedWhole) {
    struct Row {
        const char* tag;
        std::string bytes;
        // The bare text of the exception, without the full stop that the window's message box
        // shows after it.
        const char* message;
    };
    const std::string good = crlf(kSlopeLineValues);
    // A line takes seven fields, so the full-table row supplies 7 * 10000 = 70000 zeros to get
    // past 10000 lines. Only then does the reader meet 10001 as the ellipse count, which shows
    // that a late error also refuses the file. The lowest 32-bit count fits its type and is
    // refused for being negative.
    const Row rows[] = {
        {"a count of 2^31 - 1", "2147483647\r\n", "Invalid numeric input"},
        {"a count with forty digits", std::string(40, '9') + "\r\n", "Invalid numeric input"},
        {"the lowest 32-bit count", "-2147483648\r\n0\r\n0\r\n", "Invalid numeric input"},
        {"a full line table, then too many ellipses",
         "10000\r\n" + repeat("0\n", 7 * linoria::TableCapacity) + "10001\r\n",
         "Invalid numeric input"},
        {"binary garbage", "\x7f\xfe\x80\x01garbage\0\xff"s, "Invalid numeric input"},
        {"a byte-order mark", "\xEF\xBB\xBF" + good, "Invalid numeric input"},
        {"a byte-order mark in the middle",
         crlf({"1", "0", "0", "10", "20", "1", "2", "-0.5", "0"}) + "\xEF\xBB\xBF"
                                                                    "0\r\n",
         "Invalid numeric input"},
        {"a million-digit integer field", crlf({"1", "1" + kMegabyteOfZeros}),
         "Invalid numeric input"},
        {"a hexadecimal value", crlf({"0x1"}), "Invalid numeric input"},
        {"an infinite real", crlf({"1", "0", "0", "10", "20", "1", "inf"}),
         "Invalid numeric input"},
        {"a real that is not a number", crlf({"1", "0", "0", "10", "20", "1", "nan"}),
         "Invalid numeric input"},
        {"a real with a comma", crlf({"1", "0", "0", "10", "20", "1", "2,5"}),
         "Invalid numeric input"},
        {"a real beyond extended precision", crlf({"1", "0", "0", "10", "20", "1", "1e99999"}),
         "Floating point overflow"},
        {"a real of a megabyte of digits",
         crlf({"1", "0", "0", "10", "20", "1", "1" + kMegabyteOfZeros}), "Floating point overflow"},
    };
    // The reference text comes from its own fresh drawing, so nothing a row does to its document
    // can change it.
    const std::string before = linoria::writeProject(startingDrawing());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        Document doc = startingDrawing();
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        try {
            // readProject returns a new document, and the assignment happens only after it has
            // returned. A throw therefore leaves doc untouched, however much had been read by
            // then.
            doc = linoria::readProject(reader);
            // This records a failure without throwing, so the handler below does not run and the
            // comparison after it still takes place.
            ADD_FAILURE() << "accepted";
        } catch (const core::RuntimeError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        EXPECT_EQ(linoria::writeProject(doc), before);
    }
}

// Unlike readProject, readLanguageTexts puts its error into the result instead of throwing it, so
// the texts read before the error can be checked along with it.
TEST(HostileLanguageFile, KeepsWhatItReadBeforeAnyError) {
    struct Row {
        const char* tag;
        std::string bytes;
        int errorCode;       // 0: read to the end
        std::string caption; // ID 1; "<unset>" when the file did not set it
        std::string quit;    // ID 5
        std::size_t messages;
    };
    const int invalid = core::InOutError::InvalidNumericInput;
    const std::string megabyteText(1 << 20, 'x');
    // Only the first 200 of these are kept, but the rest must still be read through, or the ID 5
    // pair that a row puts after them would not be found.
    const std::string manyMessages = repeat("1000\r\nm\r\n", 100000);
    // The 32-bit limits are tried from both sides. 2147483647 is a valid number outside the table,
    // so its pair is skipped and reading goes on to "Quit". 2147483648 is an error, so "Title"
    // stays but ID 5 is never reached. Ctrl-Z is an ordinary end of file: "Ti" is kept and no
    // error is reported.
    const Row rows[] = {
        {"CR-only line ends", joinLines({"1", "Title", "1000", "m1", "5", "Quit"}, "\r"), 0,
         "Title", "Quit", 1},
        {"LF-only line ends", joinLines({"1", "Title", "1000", "m1", "5", "Quit"}, "\n"), 0,
         "Title", "Quit", 1},
        {"a hundred thousand messages keep the first 200", manyMessages + "5\r\nQuit\r\n", 0,
         "<unset>", "Quit", 200},
        {"a text line of a megabyte", "1\r\n" + megabyteText + "\r\n5\r\nQuit", 0, megabyteText,
         "Quit", 0},
        {"NUL bytes before an ID separate like blanks",
         "\0\0"
         "5\0x\r\nQuit\r\n"s,
         0, "<unset>", "Quit", 0},
        {"Ctrl-Z inside a text ends the file", "1\r\nTi\x1atle\r\n5\r\nQuit\r\n", 0, "Ti",
         "<unset>", 0},
        {"Ctrl-Z right after an ID gives an empty text", "1\r\nTitle\r\n5\x1a", 0, "Title", "", 0},
        {"the largest and smallest 32-bit IDs are ignored",
         crlf({"2147483647", "a", "-2147483648", "b", "5", "Quit"}), 0, "<unset>", "Quit", 0},
        {"an ID beyond 32 bits stops the reading",
         crlf({"1", "Title", "2147483648", "a", "5", "Quit"}), invalid, "Title", "<unset>", 0},
        {"binary garbage as the first ID", std::string("\x80\xff\x01\x02\r\nx\r\n"), invalid,
         "<unset>", "<unset>", 0},
        {"a byte-order mark before a later ID",
         crlf({"1", "Title", "1000", "m1"}) + "\xEF\xBB\xBF" + crlf({"5", "Quit"}), invalid,
         "Title", "<unset>", 1},
        {"Windows-1250 garbage as an ID", crlf({"1", "Title", "\x9a\xe8", "a"}), invalid, "Title",
         "<unset>", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        core::TextReader reader = core::TextReader::fromBytes(row.bytes);
        const linoria::LanguageTexts texts = linoria::readLanguageTexts(reader);
        EXPECT_EQ(errorCode(texts.error), row.errorCode);
        // The placeholder keeps a text that was never set apart from one set to nothing. The row
        // with Ctrl-Z right after ID 5 expects the empty text, not "<unset>".
        EXPECT_EQ(texts.texts[1].value_or("<unset>"), row.caption);
        EXPECT_EQ(texts.texts[5].value_or("<unset>"), row.quit);
        EXPECT_EQ(texts.messages.size(), row.messages);
    }
}

// Empty lines count as items, so "Linoria", an empty line and "help" make three, while a line end
// after the last line adds no fourth. A byte-order mark is dropped here, though the project and
// language readers refuse it.
TEST(HostileTextList, EveryLineUpToCtrlZIsAnItem) {
    struct Row {
        const char* tag;
        std::string bytes;
        int items;
        QString first;
        QString last;
    };
    const QString megabyteLine(1 << 20, QLatin1Char('x'));
    // In Windows-1250 the bytes 8A, FF and 9A are Š, ˙ and š, given here as UTF-8 bytes. The
    // literal starting with Ctrl-Z is split because the f of "first" is a hexadecimal digit and
    // would join the escape.
    const Row rows[] = {
        {"CR-only line ends", "Linoria\r\rhelp\r", 3, "Linoria", "help"},
        {"LF-only line ends", "Linoria\n\nhelp", 3, "Linoria", "help"},
        {"a hundred thousand lines", repeat("line\r\n", 100000), 100000, "line", "line"},
        {"a line of a megabyte", "a\r\n" + std::string(1 << 20, 'x'), 2, "a", megabyteLine},
        {"Ctrl-Z in the middle of a line ends the list", "first\r\nsec\x1aond\r\nthird\r\n", 2,
         "first", "sec"},
        {"Ctrl-Z first gives an empty list",
         "\x1a"
         "first\r\n",
         0, "", ""},
        {"a byte-order mark is dropped", "\xEF\xBB\xBFInfo\r\n", 1, "Info", "Info"},
        {"binary garbage reads as Windows-1250", "\x8a\xff\r\n\x9a", 2,
         QString::fromUtf8("\xC5\xA0\xCB\x99"), QString::fromUtf8("\xC5\xA1")},
        {"a NUL stays inside its line", "a\0b\r\n"s, 1, QString("a") + QChar(0) + "b",
         QString("a") + QChar(0) + "b"},
    };
    const TempFolder folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        folder.write("info.txt", row.bytes);
        const QStringList lines = ui::readDisplayLines(folder.file("info.txt"));
        // The size must be right before front and back are used, and an empty list has neither,
        // hence the condition below.
        ASSERT_EQ(lines.size(), row.items);
        if (row.items > 0) {
            EXPECT_EQ(lines.front(), row.first);
            EXPECT_EQ(lines.back(), row.last);
        }
    }
}

// Every reader refuses a FIFO, an endless device and a file over its limit
// before it reads, with its usual way of reporting an error. Open and the
// recovery at start read as the rows do.
TEST(HostileInput, EveryReaderRefusesWhatItCannotBound) {
    using Read = std::function<void(const std::string& path)>;
    // Each entry wraps one reader so that a failure leaves it as an exception, which lets a single
    // loop check them all.
    const std::pair<const char*, Read> readers[] = {
        {"a project file",
         [](const std::string& path) {
             core::TextReader reader = core::TextReader::open(path);
             linoria::readProject(reader);
         }},
        {"a recovery file",
         [](const std::string& path) {
             core::TextReader reader = core::TextReader::open(path);
             linoria::readRecovery(reader);
         }},
        {"a language file",
         [](const std::string& path) {
             // loadLanguageFile hands its error back in the result, so it is rethrown here to
             // match the other readers.
             const linoria::LanguageTexts texts = linoria::loadLanguageFile(path);
             if (texts.error)
                 std::rethrow_exception(texts.error);
         }},
        {"the Info or Help text", [](const std::string& path) { ui::readDisplayLines(path); }},
    };
    const TempFolder folder;
    for (const auto& [tag, read] : readers) {
        for (const RefusedInputRow& row : RefusedInputs) {
            SCOPED_TRACE(std::string(tag) + ", " + row.tag);
            // The same limit goes into making the input and into the expected text, so the test
            // follows core::MaxTextFileBytes if that changes.
            const std::string path =
                makeRefusedInput(row.input, folder.path().toStdString(), core::MaxTextFileBytes);
            EXPECT_EQ(errorText([&] { read(path); }),
                      refusedText(row.input, core::MaxTextFileBytes));
        }
    }
}

} // namespace
