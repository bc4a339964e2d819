/*
 * Checks the text form of a saved drawing in both directions: a document must give exact bytes,
 * and a file may be loosely written but not out of range. Input goes through read(), which parses
 * a whole document before assigning it, so an exception leaves the caller's document as it was.
 * Most accepted files are judged by writing the result again and comparing it with a canonical
 * text, so those tests lean on the writer being right. Where the objects themselves matter,
 * expectSameDocument compares them one by one.
 */
#include "ProjectFile.h"

#include "Real48.h"
#include "RuntimeError.h"
#include "TextFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using linoria::Document;

namespace {

// What opening the bytes over doc leaves: the file's document, or doc as it
// was when the file is refused.
void read(const std::string& bytes, Document& doc) {
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    doc = linoria::readProject(reader);
}

// The line (0, 0)-(10, 20) as the line tool stores it.
void addSlopeTwoLine(Document& doc) {
    // Objects are numbered from 1, so the first line is Lines[1]. Its Slope is 20 / 10 = 2, and
    // NormalSlope is the same value negated.
    doc.LineCount = 1;
    doc.Lines[1] = {
        .X1 = 0, .Y1 = 0, .X2 = 10, .Y2 = 20, .Orientation = 1, .Slope = 2, .NormalSlope = -2};
}

// Objects of every kind, off-canvas coordinates, coefficients that the
// 6-byte form rounds, and the extremes of its range.
Document variedDocument() {
    Document doc;
    doc.LineCount = 3;
    doc.Lines[1] = {10, 20, 60, 70, 1, 1, -1};
    // A vertical line: X2 - X1 is 0, so there is no slope to divide out. It has Orientation 2 and
    // both coefficients 0.
    doc.Lines[2] = {30, 10, 30, 80, 2, 0, 0};
    // The cast applies to -10 before the division; in whole numbers -10 / 100500 would be 0.
    doc.Lines[3] = {-500, 7, 100000, -3, 1, (long double)-10 / 100500, (long double)10 / 100500};
    doc.EllipseCount = 2;
    // Drawn from right to left, so the half width keeps its sign: (40 - 100) / 2 = -30, squared
    // 900. The half height is (90 - 50) / 2 = 20, squared 400.
    doc.Ellipses[1] = {100, 50, 40, 90, -30, 20, 900, 400, -(400.0L / 900.0L)};
    doc.Ellipses[2] = {0, 0, 3, 7, 1.5, 3.5, 2.25, 12.25, -(12.25L / 2.25L)};
    doc.CircleCount = 2;
    doc.Circles[1] = {60, 60, 20, 20, -20, 400};
    // These two reals do not follow from the corners; they lie near the largest and smallest
    // magnitudes the 6-byte form can hold.
    doc.Circles[2] = {-2000000, 5, -1999999, 6, 1.7e38L, 1e-38L};
    return doc;
}

// The counts are asserted first because the loops index both documents by a's counts. Entries
// beyond a count are not compared.
void expectSameDocument(const Document& a, const Document& b) {
    ASSERT_EQ(a.LineCount, b.LineCount);
    ASSERT_EQ(a.EllipseCount, b.EllipseCount);
    ASSERT_EQ(a.CircleCount, b.CircleCount);
    for (int i = 1; i <= a.LineCount; ++i) {
        const auto &x = a.Lines[i], &y = b.Lines[i];
        EXPECT_EQ((std::vector<int>{x.X1, x.Y1, x.X2, x.Y2, x.Orientation}),
                  (std::vector<int>{y.X1, y.Y1, y.X2, y.Y2, y.Orientation}))
            << "line " << i;
        // A double has 53 bits of precision, more than the 40 of the stored form, so this
        // comparison loses nothing.
        EXPECT_EQ((std::vector<double>{x.Slope.value(), x.NormalSlope.value()}),
                  (std::vector<double>{y.Slope.value(), y.NormalSlope.value()}))
            << "line " << i;
    }
    for (int i = 1; i <= a.EllipseCount; ++i) {
        const auto &x = a.Ellipses[i], &y = b.Ellipses[i];
        EXPECT_EQ((std::vector<int>{x.X1, x.Y1, x.X2, x.Y2}),
                  (std::vector<int>{y.X1, y.Y1, y.X2, y.Y2}))
            << "ellipse " << i;
        EXPECT_EQ((std::vector<double>{x.HalfWidth.value(), x.HalfHeight.value(),
                                       x.HalfWidthSquared.value(), x.HalfHeightSquared.value(),
                                       x.ArcFactor.value()}),
                  (std::vector<double>{y.HalfWidth.value(), y.HalfHeight.value(),
                                       y.HalfWidthSquared.value(), y.HalfHeightSquared.value(),
                                       y.ArcFactor.value()}))
            << "ellipse " << i;
    }
    for (int i = 1; i <= a.CircleCount; ++i) {
        const auto &x = a.Circles[i], &y = b.Circles[i];
        EXPECT_EQ((std::vector<int>{x.X1, x.Y1, x.X2, x.Y2}),
                  (std::vector<int>{y.X1, y.Y1, y.X2, y.Y2}))
            << "circle " << i;
        EXPECT_EQ((std::vector<double>{x.Radius.value(), x.RadiusSquared.value()}),
                  (std::vector<double>{y.Radius.value(), y.RadiusSquared.value()}))
            << "circle " << i;
    }
}

TEST(ProjectFileWrite, EmptyDocumentIsThreeZeroCounts) {
    // The counts come in the order lines, ellipses, circles, each standing before its own objects.
    EXPECT_EQ(linoria::writeProject(Document()), "0\r\n0\r\n0\r\n");
}

TEST(ProjectFileWrite, OneLineDocumentByteForByte) {
    Document doc;
    addSlopeTwoLine(doc);
    // After the count come X1, Y1, X2, Y2, Orientation, Slope and NormalSlope, one value to a
    // line. A positive real has a blank where the minus would stand.
    EXPECT_EQ(linoria::writeProject(doc),
              crlf({"1", "0", "0", "10", "20", "1", " 2.00000000000000E+0000",
                    "-2.00000000000000E+0000", "0", "0"}));
}

TEST(ProjectFileWrite, RealsAreTheEFormOfTheStoredValue) {
    struct Row {
        const char* tag;
        long double value;
        const char* line;
    };
    const Row rows[] = {
        {"two", 2, " 2.00000000000000E+0000"},
        {"negative twenty", -20, "-2.00000000000000E+0001"},
        {"a half", 0.5, " 5.00000000000000E-0001"},
        {"four hundred", 400, " 4.00000000000000E+0002"},
        {"zero", 0, " 0.00000000000000E+0000"},
        // -4/9 keeps 40 bits: the digits from the 13th on show it.
        {"rounded by the 6-byte form", -4.0L / 9.0L, "-4.44444444444343E-0001"},
    };
    for (const Row& row : rows) {
        Document doc;
        doc.CircleCount = 1;
        // The value goes in as the Radius and everything else is 0, so row.line is the only part
        // of the text that changes between rows.
        doc.Circles[1] = {0, 0, 0, 0, row.value, 0};
        const std::string expected =
            crlf({"0", "0", "1", "0", "0", "0", "0", row.line, " 0.00000000000000E+0000"});
        EXPECT_EQ(linoria::writeProject(doc), expected) << row.tag;
    }
}

TEST(ProjectFileRead, SavedDocumentReadsBackIdentical) {
    const Document original = variedDocument();
    const std::string bytes = linoria::writeProject(original);
    Document restored;
    addSlopeTwoLine(restored); // replaced, not merged
    read(bytes, restored);
    // Exact equality can be asked for because original already holds rounded values, and the 15
    // digits written are enough to give 40 bits back unchanged.
    expectSameDocument(original, restored);
    EXPECT_EQ(linoria::writeProject(restored), bytes);
}

// Every row is read into a document holding one line and compared, after
// writing it again, with the canonical file it must be equal to.
TEST(ProjectFileRead, AcceptedForms) {
    struct Row {
        const char* tag;
        std::string bytes;
        std::vector<std::string> canonical;
    };
    // The last coefficient is -0.5, while the document read into starts with -2, so a row passes
    // only if the value really came from the file.
    const std::vector<std::string> slopeLine = {
        "1", "0", "0", "10", "20", "1", " 2.00000000000000E+0000", "-5.00000000000000E-0001",
        "0", "0"};
    // The Ctrl-Z text is split in two because \x1a followed directly by 1 would be read as one
    // longer escape. In the row on halves the number is 1 + 2^-40. Near 1 the stored form has
    // steps of 2^-39, so it lies exactly between two values and goes to 1 + 2^-39, printed as
    // 1.00000000000182. The tiny values 1e-39 and 2e-39 are under the smallest magnitude, about
    // 2.9e-39.
    const Row rows[] = {
        {"hand-written plain decimals", "1\r\n0\r\n0\r\n10\r\n20\r\n1\r\n2\r\n-0.5\r\n0\r\n0\r\n",
         slopeLine},
        {"other decimal forms", "1\r\n0\r\n+0\r\n10\r\n20\r\n1\r\n2.\r\n-5e-1\r\n0\r\n0\r\n",
         slopeLine},
        {"blanks, tabs and empty lines before values",
         "  1\r\n\r\n\t0\r\n0\r\n   \r\n10\r\n20\r\n1\r\n  2.0\r\n-0.50\r\n\r\n0\r\n0\r\n",
         slopeLine},
        {"lone CR and lone LF end lines", "1\r0\n0\r10\r\n20\n1\r2\n-0.5\r0\n0", slopeLine},
        {"values after the first on a line are lost",
         "1 5 6\r\n0\r\n0 99\r\n10\r\n20\t30\r\n1\r\n2 3\r\n-0.5 x\r\n0\r\n0\r\n", slopeLine},
        {"anything after the last circle is ignored",
         "1\r\n0\r\n0\r\n10\r\n20\r\n1\r\n2\r\n-0.5\r\n0\r\n0\r\ngarbage\r\n1e99\r\n", slopeLine},
        {"missing values read as 0",
         "1\r\n7\r\n",
         {"1", "7", "0", "0", "0", "0", " 0.00000000000000E+0000", " 0.00000000000000E+0000", "0",
          "0"}},
        {"an empty file is an empty drawing", "", {"0", "0", "0"}},
        {"Ctrl-Z ends the file",
         "0\r\n0\r\n\x1a"
         "1\r\n",
         {"0", "0", "0"}},
        {"halves round away from zero",
         "0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1.0000000000009094947017729282379150390625\r\n"
         "-1.0000000000009094947017729282379150390625\r\n",
         {"0", "0", "1", "0", "0", "0", "0", " 1.00000000000182E+0000", "-1.00000000000182E+0000"}},
        {"magnitudes below the range become 0",
         "0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1e-39\r\n-2e-39\r\n",
         {"0", "0", "1", "0", "0", "0", "0", " 0.00000000000000E+0000", " 0.00000000000000E+0000"}},
    };
    for (const Row& row : rows) {
        Document doc;
        addSlopeTwoLine(doc);
        doc.EllipseCount = 1; // replaced by the file's count
        read(row.bytes, doc);
        EXPECT_EQ(linoria::writeProject(doc), crlf(row.canonical)) << row.tag;
    }
}

TEST(ProjectFileRead, FullTablesAreAccepted) {
    Document doc;
    read("10000\r\n10000\r\n10000\r\n", doc);
    EXPECT_EQ(doc.LineCount, linoria::TableCapacity);
    EXPECT_EQ(doc.EllipseCount, 0); // the values ran out inside the lines
    EXPECT_EQ(doc.CircleCount, 0);
    // The two values after the count are the first line's X1 and Y1; every
    // entry past the end of the file holds the zeros a read gives there.
    const std::string zero = " 0.00000000000000E+0000";
    // The first object has 10000 as X1 and Y1 and zeros after them; the other 9999 are all zeros,
    // and the two last zeros are the ellipse and circle counts.
    const std::string expected =
        crlf({"10000", "10000", "10000", "0", "0", "0", zero, zero}) +
        repeat(crlf({"0", "0", "0", "0", "0", zero, zero}), linoria::TableCapacity - 1) +
        crlf({"0", "0"});
    // Not EXPECT_EQ: a diff of two 700 kB texts would take gigabytes.
    EXPECT_TRUE(linoria::writeProject(doc) == expected);
}

TEST(ProjectFileRead, RefusedFilesChangeNothing) {
    struct Row {
        const char* tag;
        std::string bytes;
        const char* message;
    };
    // One complete line, (1, 2)-(3, 4). Put before a bad value, it makes the reader fail after it
    // has already taken in an object, when a partial result could leak out.
    const std::string goodLine = "1\r\n1\r\n2\r\n3\r\n4\r\n1\r\n1\r\n-1\r\n";
    // The limits are tried one step beyond: 10001 against a capacity of 10000, and 2147483648,
    // which is 2^31, against the largest 32-bit integer 2147483647. A real such as 1e39 is well
    // formed but above about 1.7e38, so it gives the overflow message and not the one for bad
    // input.
    const Row rows[] = {
        {"line count above the capacity", "10001\r\n", "Invalid numeric input"},
        {"negative line count", "-1\r\n0\r\n0\r\n", "Invalid numeric input"},
        {"circle count above the capacity", goodLine + "0\r\n10001\r\n", "Invalid numeric input"},
        {"integer that is not a number", goodLine + "abc\r\n", "Invalid numeric input"},
        {"integer beyond 32 bits", "1\r\n2147483648\r\n", "Invalid numeric input"},
        {"real with trailing garbage", "1\r\n0\r\n0\r\n1\r\n1\r\n1\r\n2x\r\n",
         "Invalid numeric input"},
        {"real beyond the 6-byte range", goodLine + "0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n1e39\r\n",
         "Floating point overflow"},
        {"negative real beyond the range", "1\r\n0\r\n0\r\n1\r\n1\r\n1\r\n-1e39\r\n",
         "Floating point overflow"},
    };
    const Document before = variedDocument();
    for (const Row& row : rows) {
        // Built anew for each row, so damage done by one file cannot show up under the tag of
        // another.
        Document doc = variedDocument();
        try {
            read(row.bytes, doc);
            // Records the failure without leaving the test, so the document is still compared
            // below and the remaining rows still run.
            ADD_FAILURE() << row.tag << ": accepted";
        } catch (const core::RuntimeError& error) {
            EXPECT_STREQ(error.what(), row.message) << row.tag;
        }
        SCOPED_TRACE(row.tag);
        expectSameDocument(before, doc);
    }
}

} // namespace
