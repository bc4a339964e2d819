/*
 * Checks the 6-byte Real48 form, the conversion between numbers and text, rounding to whole
 * numbers and the wording of errors. The decimal separator is looked up in order: one given to the
 * call, then the thread's own, then the process's. Tests that need a comma therefore use a fixture
 * that sets the process's separator and puts the point back. Expected Real48 values are built with
 * ldexp from exact powers of two, so they can be compared for equality without a tolerance.
 */
#include "NumberText.h"
#include "Real48.h"
#include "Rounding.h"
#include "RuntimeError.h"

#include "ErrorCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

using namespace core;

namespace {
struct CommaSeparator : ::testing::Test {
    void SetUp() override { setDecimalSeparator(','); }
    // Runs after a failed test too, so the comma cannot leak into tests that expect a point.
    void TearDown() override { setDecimalSeparator('.'); }
};
} // namespace

TEST_F(CommaSeparator, Real48KeepsFortyBitsAsTheTextsShow) {
    // 0.365 x 384 = 140.16 stored in the 6-byte form.
    EXPECT_EQ(formatGeneral(Real48(0.365L * 384)), "140,159999999916");
    // The quotient is cut to 40 bits before the multiplication, which enlarges its error 192
    // times: the exact result would be 201.5.
    EXPECT_EQ(formatGeneral(Real48((long double)403 / 384) * 192), "201,499999999884");
    // Doubling the stored value doubles its distance from the exact one, from 0.000000000084 to
    // 0.000000000168.
    EXPECT_EQ(formatGeneral(Real48(0.365L * 384) * 2), "280,319999999832");
}

TEST(Real48, RoundsHalvesAwayFromZeroOnTheMagnitude) {
    // Real48 keeps 39 fraction bits, so the last place of 1.0 is worth 2^-39. Adding exactly half
    // of it is a tie and goes up; 0.99 of the half falls back to 1.0.
    const long double half = std::ldexp(1.0L, -40); // half a unit in the last place of 1.0
    EXPECT_EQ(storeReal48(1 + half), 1 + std::ldexp(1.0, -39));
    EXPECT_EQ(storeReal48(-(1 + half)), -(1 + std::ldexp(1.0, -39)));
    EXPECT_EQ(storeReal48(1 + half * 0.99L), 1.0);
    // Rounding up can carry into the next power of two.
    EXPECT_EQ(storeReal48(2 - half), 2.0);
    // 4/9 lies between 1/4 and 1/2, where the last place is worth 2^-41. Scaling by 2^41, rounding
    // ties away from zero and scaling back gives the expected value.
    EXPECT_EQ(storeReal48(-4.0L / 9), std::ldexp(std::round(std::ldexp(-4.0L / 9, 41)), -41));
}

TEST(Real48, RangeEnds) {
    EXPECT_EQ(storeReal48(std::ldexp(1.0L, -129)), 0.0);  // below the smallest: 0
    EXPECT_EQ(storeReal48(-std::ldexp(1.0L, -129)), 0.0); // no negative zero
    // 0.0 and -0.0 compare equal, so the check above cannot tell them apart and the sign has to be
    // asked for.
    EXPECT_FALSE(std::signbit(storeReal48(-std::ldexp(1.0L, -129))));
    EXPECT_EQ(storeReal48(std::ldexp(1.0L, -128)), std::ldexp(1.0, -128));
    EXPECT_EQ(errorText([] { storeReal48(1e39L); }), "Floating point overflow");
    // 2^127 is the first magnitude out of range. Just below it the last place is worth 2^87, so
    // 2^127 - 2^86 in the next check is a tie and rounds up to it.
    EXPECT_EQ(errorText([] { storeReal48(-std::ldexp(1.0L, 127)); }), "Floating point overflow");
    // The largest value just below 2^127 rounds up to it and overflows.
    EXPECT_EQ(errorText([] { storeReal48(std::ldexp(1.0L, 127) - std::ldexp(1.0L, 86)); }),
              "Floating point overflow");
    EXPECT_NO_THROW(storeReal48(1.7e38L));
}

TEST(Real48, BytesFollowTheStoredLayout) {
    // 1.0: exponent 129, fraction 0. -1.5: sign bit and the top fraction bit.
    EXPECT_EQ(real48Bytes(1.0L), (std::array<std::uint8_t, 6>{129, 0, 0, 0, 0, 0}));
    // 0xC0 is the sign bit 0x80 plus 0x40, the fraction bit worth 0.5. The leading 1 of 1.5 is not
    // stored.
    EXPECT_EQ(real48Bytes(-1.5L), (std::array<std::uint8_t, 6>{129, 0, 0, 0, 0, 0xC0}));
    EXPECT_EQ(real48Bytes(0.0L), (std::array<std::uint8_t, 6>{}));
    for (long double v : {140.16L, -4.0L / 9, 1e-30L, 3.0e37L, 0.1L})
        EXPECT_EQ(real48FromBytes(real48Bytes(v)), storeReal48(v)) << double(v);
}

// A thread of its own separator reads and writes with it; the others, and
// the thread itself once it gives it up, with the process's.
TEST_F(CommaSeparator, AThreadsOwnSeparatorIsItsAlone) {
    std::string own, others, after;
    std::thread([&] {
        // The call returns the separator the thread had before; 0 means it had none of its own.
        EXPECT_EQ(setThreadDecimalSeparator('.'), 0);
        own = formatGeneral(parseFloat("1.5"));
        // A thread started from here does not inherit the separator and falls back to the
        // process's comma.
        std::thread([&] { others = formatGeneral(1.5); }).join();
        EXPECT_EQ(setThreadDecimalSeparator(0), '.');
        after = formatGeneral(1.5);
    }).join();
    EXPECT_EQ(own, "1.5");
    EXPECT_EQ(others, "1,5");
    EXPECT_EQ(after, "1,5");
    EXPECT_EQ(formatGeneral(1.5), "1,5");
}

// A separator given to the call wins over the process's and the thread's,
// and changes neither.
TEST_F(CommaSeparator, AGivenSeparatorIsUsedAlone) {
    // The semicolon is set in a separate thread, so the last check, back in the test's thread,
    // sees the process's comma.
    std::thread([] {
        setThreadDecimalSeparator(';');
        EXPECT_EQ(formatGeneral(-1.5e-3, '.'), "-0.0015");
        EXPECT_EQ(formatGeneral(2.5e20, '.'), "2.5E20");
        EXPECT_EQ(parseFloat(" 1.25E2 ", '.'), 125.0);
        EXPECT_EQ(parseFloat("1,25", ','), 1.25);
        EXPECT_THROW(parseFloat("1,25", '.'), core::ConvertError);
        EXPECT_THROW(parseFloat("1;25", '.'), core::ConvertError);
        // After all the calls with a given separator the thread's own one is still in force.
        EXPECT_EQ(formatGeneral(1.5), "1;5");
        setThreadDecimalSeparator(0);
    }).join();
    EXPECT_EQ(formatGeneral(1.5), "1,5");
}

TEST_F(CommaSeparator, GeneralFormat) {
    // Numbers show at most 15 significant digits, so 0.1 + 0.2 reads 0,3. 999999999999999 still
    // fits in plain form while 1e15 needs the E form; at the small end 0.0001 stays plain and 1e-5
    // does not.
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {0, "0"},
        {-2.5, "-2,5"},
        {2.3, "2,3"},
        {-0.76, "-0,76"},
        {192, "192"},
        {1e-5, "1E-5"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00012345, "0,00012345"},
        {1e15, "1E15"},
        {999999999999999, "999999999999999"},
        {123456789012345678.0, "1,23456789012346E17"},
        {-2.3999999999996362, "-2,39999999999964"},
        {0.1 + 0.2, "0,3"},
        {-1.25e-7, "-1,25E-7"},
        {5e-324, "4,94065645841247E-324"},
        {-1.7976931348623157e308, "-1,79769313486232E308"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(formatGeneral(row.value), row.text) << row.text;
}

TEST_F(CommaSeparator, ParsesWhatTheBoxesShow) {
    // Blanks around the number, a plus sign, either case of the E and a missing digit on one side
    // of the comma are all accepted.
    const struct {
        const char* text;
        double value;
    } rows[] = {
        {"-2,5", -2.5},     {"  140,159999999916 ", 140.159999999916},
        {"+3", 3},          {"1E-5", 1e-5},
        {"1,5e20", 1.5e20}, {"-0,76", -0.76},
        {"5,", 5},          {",5", 0.5},
        {"7e+2", 700},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parseFloat(row.text), row.value) << row.text;
    // Longer than any number a box shows, with the digits far on.
    EXPECT_EQ(parseFloat("0," + std::string(150, '0') + "15"), 1.5e-151);
    EXPECT_EQ(parseFloat(std::string(200, '0') + "7e-1"), 0.7);
}

TEST_F(CommaSeparator, RejectsAnythingElseWithTheConversionError) {
    // "1.5" fails because the separator is a comma here, "," because it has no digit, and "1e400"
    // because it exceeds the double range. The message quotes the text unchanged.
    for (const char* text :
         {"", " ", "abc", "1,2,3", "1e", "1 2", "1.5", "--1", "1x", "e5", ",", "1e400", "0x10"})
        EXPECT_EQ(errorText([&] { parseFloat(text); }),
                  "'" + std::string(text) + "' is not a valid floating point value")
            << text;
}

TEST(NumberText, ExtendedParsingForFileReaders) {
    long double v = 0;
    EXPECT_TRUE(parseDecimalExtended("-2.00000000000000E+0001", v));
    EXPECT_EQ(v, -20);
    EXPECT_TRUE(parseDecimalExtended("0.5", v));
    EXPECT_EQ(v, 0.5L);
    // Unlike parseFloat, this parser reports bad text by returning false and throws nothing.
    EXPECT_FALSE(parseDecimalExtended("0,5", v));
    EXPECT_FALSE(parseDecimalExtended("abc", v));
}

TEST(NumberText, EFormOfProjectFiles) {
    // The literal 9.9999999999999999 is already 10 once stored as a double, so its exponent is 1.
    const struct {
        double value;
        const char* text;
    } rows[] = {
        {2, " 2.00000000000000E+0000"},       {-20, "-2.00000000000000E+0001"},
        {0.5, " 5.00000000000000E-0001"},     {400, " 4.00000000000000E+0002"},
        {0, " 0.00000000000000E+0000"},       {9.9999999999999999, " 1.00000000000000E+0001"},
        {-1.7e38, "-1.70000000000000E+0038"}, {5e-324, " 4.94065645841247E-0324"},
        {1e300, " 1.00000000000000E+0300"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(formatEForm(row.value), row.text);
        // The width is fixed: a sign or blank, one digit, the point, 14 digits, E, its sign and
        // four exponent digits make 23.
        EXPECT_EQ(formatEForm(row.value).size(), 23u);
    }
}

TEST(Rounding, HalvesToEven) {
    const struct {
        long double x;
        int expected;
    } rows[] = {{2.5L, 2}, {3.5L, 4},  {-2.5L, -2}, {-3.5L, -4}, {2.4999L, 2},
                {0.5L, 0}, {-0.5L, 0}, {1.5L, 2},   {7.0L, 7},   {-7.6L, -8}};
    for (const auto& row : rows)
        EXPECT_EQ(roundHalfEven(row.x), row.expected) << double(row.x);
    // Results beyond the 32-bit range stop at its nearer end instead of wrapping.
    EXPECT_EQ(roundHalfEven(1e12L), INT32_MAX);
    EXPECT_EQ(roundHalfEven(-1e12L), INT32_MIN);
    // The same 2.5 that rounds to the even 2 above goes to 3 here, because ties move away from
    // zero.
    EXPECT_EQ(roundHalfAway(2.5L), 3);
    EXPECT_EQ(roundHalfAway(-2.5L), -3);
    // The quotient -3.5 is cut towards zero, giving -3 and not -4.
    EXPECT_EQ(core::div(-7, 2), -3);
}

TEST(RuntimeErrors, DisplayTextAddsAFullStopAfterLetters) {
    EXPECT_EQ(displayText("File not found"), "File not found.");
    EXPECT_EQ(displayText("'x' is not a valid floating point value"),
              "'x' is not a valid floating point value.");
    EXPECT_EQ(displayText("ends with a stop."), "ends with a stop.");
    // Only a letter at the end brings a full stop; a closing bracket or an existing stop leaves
    // the text as it is.
    EXPECT_EQ(displayText("(bracket)"), "(bracket)");
    EXPECT_EQ(std::string(InOutError(InOutError::InvalidNumericInput).what()),
              "Invalid numeric input");
    EXPECT_EQ(std::string(InOutError::fromErrno(EACCES, true).what()), "File access denied");
}
