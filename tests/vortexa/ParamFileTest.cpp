/*
 * Checks the fifteen-line text form of a fractal's parameters in both directions. Writing is
 * compared byte for byte with the start-up file; reading starts from that same file with single
 * lines replaced, so a row fails only for the line it changes. Two tables split the input: values
 * that are accepted, some of them clamped to 1..500, and files that must raise an InOutError with
 * a given code. Replacement keys are line numbers counted from 1.
 */
#include "ParamFile.h"
#include "StartupFile.h"

#include "RuntimeError.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vortexa::FractalParams;

// Parses bytes held in memory, so no test here needs a file on disk. Whatever the parser throws
// passes straight through, which RefusesBadFiles relies on.
FractalParams read(const std::string& bytes) {
    core::TextReader reader = core::TextReader::fromBytes(bytes);
    return vortexa::readParamFile(reader);
}

// Numbers such as the size constant are held as text with a decimal comma, so they reach the file
// digit for digit. The julia and newton flags stay at their defaults, which must be written as
// unset for the bytes to match.
TEST(ParamFile, WritesFifteenCrLfLines) {
    FractalParams p;
    p.iterations = 30;
    p.juliaRe = "0";
    p.juliaIm = "-0,76";
    p.mandelbrot = true;
    p.xFrom = "-2,5";
    p.xTo = "2,3";
    p.yFrom = "-2,4";
    p.yTo = "2,4";
    p.centreX = "192";
    p.centreY = "192";
    p.sizeConstant = "140,159999999916";
    p.referenceWidth = 384;
    p.referenceHeight = 384;
    EXPECT_EQ(vortexa::writeParamFile(p), crlf(StartupFileLines));
}

TEST(ParamFile, WriteThenReadKeepsEveryField) {
    FractalParams p;
    p.iterations = 500;
    p.juliaRe = " 1,5E20 ";
    p.juliaIm = "ž"; // typed, not yet checked: saved as shown
    p.newton = true;
    p.xFrom = "a";
    p.xTo = "b";
    p.yFrom = "";
    p.yTo = "d";
    p.centreX = "-1E-5";
    p.centreY = "f";
    p.sizeConstant = "g";
    p.referenceWidth = 1;
    p.referenceHeight = 2000;
    const std::string bytes = vortexa::writeParamFile(p);
    EXPECT_NE(bytes.find("\x9E\r\n"), std::string::npos) << "text is Windows-1250 in the file";
    const FractalParams q = read(bytes);
    EXPECT_EQ(vortexa::writeParamFile(q), bytes);
    // Equal bytes from two writes would also result if the writer dropped a field both times, so
    // some fields are looked at directly. The one byte 9E has to come back as the same letter in
    // the program's own encoding.
    EXPECT_EQ(q.juliaIm, "ž");
    EXPECT_TRUE(q.newton);
    EXPECT_FALSE(q.mandelbrot || q.julia);
}

TEST(ParamFile, ReadsValues) {
    const struct {
        const char* tag;
        std::string bytes;
        int iterations;
        std::string sets; // mandelbrot, julia, newton as 0/1
        int referenceWidth;
    } cases[] = {
        {"start-up file", crlf(StartupFileLines), 30, "100", 384},
        {"iteration limit above range", crlf(startupFileWith({{1, "9999"}})), 500, "100", 384},
        {"iteration limit zero", crlf(startupFileWith({{1, "0"}})), 1, "100", 384},
        {"negative iteration limit", crlf(startupFileWith({{1, "-7"}})), 1, "100", 384},
        {"blanks before a number, rest of the line ignored",
         crlf(startupFileWith({{14, "  512 px"}})), 30, "100", 512},
        {"lower-case true is false", crlf(startupFileWith({{5, "true"}})), 30, "100", 384},
        {"TRUE with a trailing blank is false", crlf(startupFileWith({{4, "TRUE "}})), 30, "000",
         384},
        {"several TRUE lines all read as such", crlf(startupFileWith({{6, "TRUE"}})), 30, "101",
         384},
        {"lone CR line ends",
         [] {
             // Built by hand because the other rows' helper ends lines with the CR LF pair.
             std::string s;
             for (const auto& l : StartupFileLines)
                 s += l + "\r";
             return s;
         }(),
         30, "100", 384},
        {"last line without a line end",
         crlf(StartupFileLines).substr(0, crlf(StartupFileLines).size() - 2), 30, "100", 384},
        {"lines after the fifteenth ignored", crlf(StartupFileLines) + "junk\r\n", 30, "100", 384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const FractalParams p = read(c.bytes);
        EXPECT_EQ(p.iterations, c.iterations);
        // Adding a bool to '0' gives '0' or '1', so Mandelbrot and Newton set together read as
        // "101".
        const std::string sets = {char('0' + p.mandelbrot), char('0' + p.julia),
                                  char('0' + p.newton)};
        EXPECT_EQ(sets, c.sets);
        EXPECT_EQ(p.referenceWidth, c.referenceWidth);
        EXPECT_EQ(p.sizeConstant, "140,159999999916");
    }
}

TEST(ParamFile, RefusesBadFiles) {
    std::vector<std::string> fourteen = StartupFileLines;
    fourteen.pop_back();
    const struct {
        const char* tag;
        std::string bytes;
        int code;
    } cases[] = {
        {"empty file", "", core::InOutError::ReadBeyondEnd},
        {"fourteen lines", crlf(fourteen), core::InOutError::ReadBeyondEnd},
        {"Ctrl-Z before the end", crlf(startupFileWith({{10, "2,4\x1a"}})),
         core::InOutError::ReadBeyondEnd},
        {"iteration limit not a number", crlf(startupFileWith({{1, "thirty"}})),
         core::InOutError::InvalidNumericInput},
        {"iteration limit empty", crlf(startupFileWith({{1, ""}})),
         core::InOutError::InvalidNumericInput},
        {"iteration limit with a decimal comma", crlf(startupFileWith({{1, "30,5"}})),
         core::InOutError::InvalidNumericInput},
        {"reference width not a number", crlf(startupFileWith({{14, "x"}})),
         core::InOutError::InvalidNumericInput},
        {"reference width zero", crlf(startupFileWith({{14, "0"}})),
         core::InOutError::InvalidNumericInput},
        {"reference height negative", crlf(startupFileWith({{15, "-384"}})),
         core::InOutError::InvalidNumericInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        try {
            read(c.bytes);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const core::InOutError& e) {
            EXPECT_EQ(e.code(), c.code);
        }
    }
}

} // namespace
