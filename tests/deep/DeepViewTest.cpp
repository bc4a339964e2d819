// Deep views: the number texts, the checks with their messages, and the
// view file's round trip and hostile files.
#include "DeepView.h"
#include "DeepViewFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace vortexa::deep;

namespace {

// A valid Julia view that the tests below alter one field at a time. Its centre, width and real
// Julia constant carry more digits than a double holds, so a pass through double would show as
// changed text. The expected file text and the search strings in the file tests repeat these
// values, so they must change together.
DeepView sample() {
    DeepView v;
    v.set = vortexa::SetKind::Julia;
    v.re = "-0.7436438870371587047521915061147743324201";
    v.im = "1.31825904205311970493132056385139E-1";
    v.width = "4.000000000000000000000000000001e-45";
    v.limit = 123456789;
    v.juliaRe = "-0.12300000000000000000000000000000000007";
    v.juliaIm = "0.745";
    return v;
}

// Gives the message of the DeepViewError, or "no error" when the view is accepted, so a missing
// refusal shows up as a readable text mismatch. Exceptions of other types pass through and fail
// the test.
std::string expectError(const DeepView& v) {
    try {
        checkDeepView(v);
    } catch (const DeepViewError& e) {
        return e.what();
    }
    return "no error";
}

// Works like expectError, but on the bytes of a file; the view that was read is dropped, as only
// the refusal matters here.
std::string expectFileError(const std::string& bytes) {
    try {
        readDeepViewFile(bytes);
    } catch (const DeepViewError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(DeepView, AcceptsNumbersOfAnyLengthWithPointOrComma) {
    // Only the comma changes, to a point. A leading plus and a missing digit on either side of the
    // point stay as typed, so the text is not brought to one canonical form.
    EXPECT_EQ(normalizedNumber("-1,5e-3", "re"), "-1.5e-3");
    EXPECT_EQ(normalizedNumber("+.5", "re"), "+.5");
    EXPECT_EQ(normalizedNumber("7.", "re"), "7.");
    const std::string longText = "0." + std::string(5000, '3') + "E+0";
    EXPECT_EQ(normalizedNumber(longText, "re"), longText);
    EXPECT_NO_THROW(checkDeepView(sample()));
    DeepView deepest = sample();
    // Exactly the smallest width allowed; 9.99e-10001 in the next test lies just below it and is
    // refused.
    deepest.width = "1e-10000";
    EXPECT_NO_THROW(checkDeepView(deepest));
}

TEST(DeepView, HostileViewsGetClearErrors) {
    struct Case {
        const char* tag;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(DeepView&);
        const char* error;
    };
    // The whole message is compared, including the field name in front. Some rows sit right at a
    // bound: 10101 ones are one digit past the 10100 allowed, and 1000000001 is one past the
    // largest limit. The exponent -1000000000 is refused for its ten digits, not for the tiny
    // width it would mean.
    const Case cases[] = {
        {"width 0", [](DeepView& v) { v.width = "0"; }, "width: must be greater than 0"},
        {"width -0.0", [](DeepView& v) { v.width = "-0.0"; }, "width: must be greater than 0"},
        {"negative width", [](DeepView& v) { v.width = "-1e-20"; },
         "width: must be greater than 0"},
        {"width NaN", [](DeepView& v) { v.width = "nan"; }, "width: 'nan' is not a decimal number"},
        {"width inf", [](DeepView& v) { v.width = "inf"; }, "width: 'inf' is not a decimal number"},
        {"hex width", [](DeepView& v) { v.width = "0x1p-3"; },
         "width: '0x1p-3' is not a decimal number"},
        {"empty re", [](DeepView& v) { v.re = ""; }, "re: '' is not a decimal number"},
        {"two points", [](DeepView& v) { v.im = "1.2.3"; }, "im: '1.2.3' is not a decimal number"},
        {"space", [](DeepView& v) { v.im = " 1"; }, "im: ' 1' is not a decimal number"},
        {"bare exponent", [](DeepView& v) { v.re = "1e"; }, "re: the exponent has no digits"},
        {"exponent too long", [](DeepView& v) { v.width = "1e-1000000000"; },
         "width: the exponent has more than 6 digits"},
        {"width below the deepest", [](DeepView& v) { v.width = "9.99e-10001"; },
         "width: must be at least 1e-10000"},
        {"width too large", [](DeepView& v) { v.width = "2e6"; }, "width: must be at most 1e6"},
        {"digits beyond the limit", [](DeepView& v) { v.re = "0." + std::string(10101, '1'); },
         "re: more than 10100 significant digits"},
        {"centre far away", [](DeepView& v) { v.im = "-3e6"; }, "im: must lie within -1e6..1e6"},
        {"limit 0", [](DeepView& v) { v.limit = 0; }, "limit: must be at least 1"},
        {"limit above 1e9", [](DeepView& v) { v.limit = 1000000001; },
         "limit: must be at most 1000000000"},
        {"Julia constant not a number", [](DeepView& v) { v.juliaRe = "-0.1i"; },
         "julia-re: '-0.1i' is not a decimal number"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh sample, so it holds one fault and the message can't come
        // from an earlier row.
        DeepView v = sample();
        c.change(v);
        EXPECT_EQ(expectError(v), c.error) << c.tag;
    }
    // Leading zeros are no significant digits.
    DeepView zeros = sample();
    // The text is over 20000 characters long but has one significant digit, so the limit must
    // count digits from the first nonzero one.
    zeros.re = "0." + std::string(20000, '0') + "1";
    EXPECT_NO_THROW(checkDeepView(zeros));
}

TEST(DeepView, LastCountedIndexFollowsTheEightStepRule) {
    // The values fit the largest multiple of 8 below the limit, with 8 as the least: 500 gives
    // 496, 17 gives 16, but 16 gives 8 because the index stays below the limit. A limit of 1 still
    // gives 8.
    EXPECT_EQ(lastCountedIndex(1), 8u);
    EXPECT_EQ(lastCountedIndex(16), 8u);
    EXPECT_EQ(lastCountedIndex(17), 16u);
    EXPECT_EQ(lastCountedIndex(500), 496u);
    EXPECT_EQ(lastCountedIndex(MaxDeepIterations), 999999992u);
}

TEST(DeepViewFile, RoundTripKeepsEveryDigitWithCrLf) {
    const DeepView v = sample();
    const std::string bytes = writeDeepViewFile(v);
    // Pins the format byte for byte: the order of the keys, CR LF after the last line too, and
    // numbers as their original text, such as the capital E in im.
    EXPECT_EQ(bytes, "VortexaDeepView 1\r\nset=julia\r\n"
                     "re=-0.7436438870371587047521915061147743324201\r\n"
                     "im=1.31825904205311970493132056385139E-1\r\n"
                     "width=4.000000000000000000000000000001e-45\r\nlimit=123456789\r\n"
                     "julia-re=-0.12300000000000000000000000000000000007\r\njulia-im=0.745\r\n");
    const DeepView back = readDeepViewFile(bytes);
    EXPECT_EQ(back.set, v.set);
    EXPECT_EQ(back.re, v.re);
    EXPECT_EQ(back.im, v.im);
    EXPECT_EQ(back.width, v.width);
    EXPECT_EQ(back.limit, v.limit);
    EXPECT_EQ(back.juliaRe, v.juliaRe);
    EXPECT_EQ(back.juliaIm, v.juliaIm);
    EXPECT_EQ(writeDeepViewFile(back), bytes);
    // A comma is read as the point and written back as one.
    std::string comma = bytes;
    // Both strings are six characters long, so only the point changes.
    comma.replace(comma.find("im=1.3"), 6, "im=1,3");
    EXPECT_EQ(writeDeepViewFile(readDeepViewFile(comma)), bytes);
}

TEST(DeepViewFile, HostileFilesGetTheirLineAndReason) {
    const std::string good = writeDeepViewFile(sample());
    // Changes the first match only. The searched text must occur in the good file, as replace
    // throws when find returns npos. "re=-0.74" hits the centre's line, since julia-re starts with
    // -0.12.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* tag;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "",
         "line 1: not a deep view file (the first line must be \"VortexaDeepView 1\")"},
        {"another format", "TRUE\r\n",
         "line 1: not a deep view file (the first line must be \"VortexaDeepView 1\")"},
        {"cut short", good.substr(0, good.find("limit=")), "line 6: missing \"limit=\""},
        {"no last line end", good.substr(0, good.size() - 2), "line 8: the line has no line end"},
        {"extra line", good + "x=1\r\n", "line 9: unexpected line after \"julia-im=\""},
        {"keys swapped", replaced("re=-0.74", "im=-0.74"), "line 3: expected \"re=\""},
        {"unknown set", replaced("set=julia", "set=newton"),
         "line 2: set: must be mandelbrot or julia"},
        {"width 0", replaced("width=4.000000000000000000000000000001e-45", "width=0"),
         "line 5: width: must be greater than 0"},
        {"width NaN", replaced("width=4.000000000000000000000000000001e-45", "width=NaN"),
         "line 5: width: 'NaN' is not a decimal number"},
        {"width below the deepest",
         replaced("width=4.000000000000000000000000000001e-45", "width=1e-10001"),
         "line 5: width: must be at least 1e-10000"},
        {"limit 0", replaced("limit=123456789", "limit=0"),
         "line 6: limit: must be a whole number 1..1000000000"},
        {"limit too large", replaced("limit=123456789", "limit=4294967296"),
         "line 6: limit: must be a whole number 1..1000000000"},
        {"negative limit", replaced("limit=123456789", "limit=-5"),
         "line 6: limit: must be a whole number 1..1000000000"},
        {"too many digits", replaced("julia-im=0.745", "julia-im=0." + std::string(10101, '7')),
         "line 8: julia-im: more than 10100 significant digits"},
        {"huge file", good + std::string(200000, ' '), "the file is larger than 128 kB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expectFileError(c.bytes), c.error) << c.tag;
    // LF alone is read too.
    std::string lf = good;
    // Erasing one character at the match removes the CR and leaves the LF, so the loop ends once
    // no pair is left. Writing the view again restores CR LF.
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
        lf.erase(at, 1);
    EXPECT_EQ(writeDeepViewFile(readDeepViewFile(lf)), good);
}
