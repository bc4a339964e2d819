#include "DeepView.h"

#include "MpfrNumber.h"
#include "NumberText.h"

#include <mpfr.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vortexa::deep {

namespace {

[[noreturn]] void fail(std::string_view field, const std::string& reason) {
    throw DeepViewError(std::string(field) + ": " + reason);
}

// log2 |x| of a checked number text, from its digits alone: 0 for zero.
double log2Magnitude(const std::string& text) {
    MpfrNumber n(64);
    mpfr_set_str(n.get(), text.c_str(), 10, MPFR_RNDN);
    if (mpfr_zero_p(n.get()))
        return 0;
    long exp = 0;
    const double m = mpfr_get_d_2exp(&exp, n.get(), MPFR_RNDN);
    return double(exp) + std::log2(std::fabs(m));
}

void checkCoordinate(const std::string& text, std::string_view field) {
    const std::string n = normalizedNumber(text, field);
    if (log2Magnitude(n) > std::log2(MaxCoordinate))
        fail(field, "must lie within -1e6..1e6");
}

} // namespace

std::string normalizedNumber(std::string_view text, std::string_view field) {
    std::string out(text);
    std::size_t i = 0;
    if (i < out.size() && (out[i] == '+' || out[i] == '-'))
        ++i;
    int digits = 0, significant = 0;
    bool point = false;
    for (; i < out.size(); ++i) {
        const char ch = out[i];
        if (ch >= '0' && ch <= '9') {
            ++digits;
            if (significant > 0 || ch != '0')
                ++significant;
        } else if ((ch == '.' || ch == ',') && !point) {
            point = true;
            out[i] = '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        fail(field, "'" + std::string(text.substr(0, 40)) + "' is not a decimal number");
    if (significant > MaxSignificantDigits)
        fail(field, "more than " + std::to_string(MaxSignificantDigits) + " significant digits");
    if (i < out.size() && (out[i] == 'e' || out[i] == 'E')) {
        ++i;
        if (i < out.size() && (out[i] == '+' || out[i] == '-'))
            ++i;
        int expDigits = 0;
        for (; i < out.size() && out[i] >= '0' && out[i] <= '9'; ++i)
            ++expDigits;
        if (expDigits == 0)
            fail(field, "the exponent has no digits");
        if (expDigits > MaxExponentDigits)
            fail(field,
                 "the exponent has more than " + std::to_string(MaxExponentDigits) + " digits");
    }
    if (i != out.size())
        fail(field, "'" + std::string(text.substr(0, 40)) + "' is not a decimal number");
    return out;
}

void checkDeepView(const DeepView& view) {
    if (view.set != SetKind::Mandelbrot && view.set != SetKind::Julia)
        fail("set", "must be mandelbrot or julia");
    checkCoordinate(view.re, "re");
    checkCoordinate(view.im, "im");

    const std::string w = normalizedNumber(view.width, "width");
    MpfrNumber width(64);
    mpfr_set_str(width.get(), w.c_str(), 10, MPFR_RNDN);
    if (mpfr_sgn(width.get()) <= 0)
        fail("width", "must be greater than 0");
    MpfrNumber deepest(64);
    mpfr_set_str(deepest.get(), ("1e-" + std::to_string(DeepestWidthExponent)).c_str(), 10,
                 MPFR_RNDD);
    if (mpfr_less_p(width.get(), deepest.get()))
        fail("width", "must be at least 1e-" + std::to_string(DeepestWidthExponent));
    if (mpfr_cmp_d(width.get(), MaxCoordinate) > 0)
        fail("width", "must be at most 1e6");

    if (view.limit < 1)
        fail("limit", "must be at least 1");
    if (view.limit > MaxDeepIterations)
        fail("limit", "must be at most " + std::to_string(MaxDeepIterations));
    if (view.set == SetKind::Julia) {
        checkCoordinate(view.juliaRe, "julia-re");
        checkCoordinate(view.juliaIm, "julia-im");
    }
}

bool belowTakeOver(const DeepView& view) {
    const double widthLog = log2Magnitude(normalizedNumber(view.width, "width"));
    const double centreLog = std::max({0.0, log2Magnitude(normalizedNumber(view.re, "re")),
                                       log2Magnitude(normalizedNumber(view.im, "im"))});
    return widthLog < centreLog + std::log2(TakeOverRelativeWidth);
}

long precisionBits(const DeepView& view) {
    const double widthLog = log2Magnitude(normalizedNumber(view.width, "width"));
    double centreLog = std::max(log2Magnitude(normalizedNumber(view.re, "re")),
                                log2Magnitude(normalizedNumber(view.im, "im")));
    centreLog = std::max(centreLog, 1.0);
    constexpr double PixelBits = 16, Margin = 48;
    return std::max(64L, long(std::ceil(centreLog - widthLog + PixelBits + Margin)));
}

std::uint32_t lastCountedIndex(std::uint32_t limit) {
    const std::uint32_t blocks = limit == 0 ? 0 : (limit - 1) / 8;
    return std::max<std::uint32_t>(8, 8 * blocks);
}

std::string exactText(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

std::uint32_t automaticLimit(const DeepView& view) {
    // Decimal digits of 1 / width, from the text: the width may lie far below
    // double's range.
    const std::size_t e = view.width.find_first_of("eE");
    const double mantissa = core::parseFloat(std::string_view(view.width).substr(0, e), '.');
    long exponent = 0;
    if (e != std::string::npos) {
        std::string_view digits = std::string_view(view.width).substr(e + 1);
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    }
    const double decades = std::max(0.0, -(std::log10(mantissa) + double(exponent)));
    return std::uint32_t(std::min(1000.0 + 200.0 * decades, double(MaxDeepIterations)));
}

} // namespace vortexa::deep
