/*
 * Turns doubles into text and text into doubles, whatever locale the process has set. Output goes
 * through toScientific15, which rounds once to 15 digits; formatGeneral and appendEForm lay those
 * digits out. Input goes through normalizeNumber, which checks the grammar and rewrites the text
 * with a point for strtod_l or strtold_l under a C locale. The separator is a shared atomic
 * setting unless the thread has its own; overloads that take a separator consult neither.
 */
#include "NumberText.h"

#include "RuntimeError.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <utility>

namespace core {

namespace {
std::atomic<char> g_separator{'.'};
// 0 means that the thread has no separator of its own and decimalSeparator falls back to
// g_separator.
thread_local char t_separator = 0;

struct Scientific {
    bool negative = false;
    char digits[15];  // 15 significant digits
    int exponent = 0; // decimal exponent of the first digit
};

// The value rounded to 15 significant digits.
Scientific toScientific15(double value) {
    char buf[64];
    // 14 digits after the point make 15 in all: 1234.5 becomes 1.23450000000000e+03. The value
    // must be finite, since the parsing below counts on this fixed layout.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const char* i = buf;
    Scientific out;
    if (*i == '-') {
        out.negative = true;
        ++i;
    }
    out.digits[0] = *i++;
    ++i; // the point
    std::copy(i, i + 14, out.digits + 1);
    i += 15; // the digits and 'e'
    // from_chars takes a minus sign but no plus, so a plus is stepped over.
    std::from_chars(*i == '+' ? i + 1 : i, res.ptr, out.exponent);
    return out;
}

// A number text rewritten with '.' as the separator and NUL-terminated for
// the C library; on the stack unless the text is long.
class Normalized {
public:
    // The capacity must include the closing NUL; push does not check it. The grammar check pushes
    // at most one character for each input character, so text.size() + 1 is enough.
    explicit Normalized(std::size_t capacity)
        : text_(capacity < sizeof small_ ? small_ : (large_.resize(capacity), large_.data())) {}
    // text_ may point into the object's own small_, so a copy would point into the source.
    Normalized(const Normalized&) = delete;
    Normalized& operator=(const Normalized&) = delete;

    void push(char c) { text_[size_++] = c; }
    const char* begin() { return text_[size_] = 0, text_; }
    const char* end() const { return text_ + size_; }

private:
    char small_[96];
    // Must stay declared before text_, whose initialiser resizes it.
    std::string large_;
    char* text_;
    std::size_t size_ = 0;
};

// Checks the number grammar; `normalized` gets the text with '.' as the
// separator and without blanks or a leading '+'.
bool normalizeNumber(std::string_view text, char separator, Normalized& normalized) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            normalized.push('-');
        ++i;
    }
    // Counts digits on both sides of the separator, so "5." and ".5" pass but a lone "." does not.
    int digits = 0;
    bool separatorSeen = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            normalized.push(c);
            ++digits;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            normalized.push('.');
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        normalized.push('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            if (t[i] == '-')
                normalized.push('-');
            ++i;
        }
        int expDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            normalized.push(t[i]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Whatever stopped the scan early, such as a second separator or an inner blank, is left over
    // here and fails the text.
    return i == t.size();
}

// The C locale, whatever the GUI toolkit has set.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}
} // namespace

char decimalSeparator() {
    return t_separator != 0 ? t_separator : g_separator.load();
}
void setDecimalSeparator(char separator) {
    g_separator.store(separator);
}
char setThreadDecimalSeparator(char separator) {
    return std::exchange(t_separator, separator);
}

std::string formatGeneral(double value) {
    return formatGeneral(value, decimalSeparator());
}

std::string formatGeneral(double value, char separator) {
    // Negative zero also compares equal to 0, so it loses its sign.
    if (value == 0)
        return "0";
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    const Scientific s = toScientific15(value);
    int count = 15;
    while (count > 1 && s.digits[count - 1] == '0')
        --count;
    char out[40];
    char* o = out;
    if (s.negative)
        *o++ = '-';
    const char* digits = s.digits;
    if (s.exponent >= -4 && s.exponent < 15) {
        if (s.exponent >= 0) {
            // Digits 12345 with exponent 2 have three integer digits and give 123.45; digit 1 with
            // exponent 14 is padded with 14 zeros.
            const int intDigits = s.exponent + 1;
            o = std::copy_n(digits, std::min(count, intDigits), o);
            if (count <= intDigits) {
                o = std::fill_n(o, intDigits - count, '0');
            } else {
                *o++ = separator;
                o = std::copy(digits + intDigits, digits + count, o);
            }
        } else {
            *o++ = '0';
            *o++ = separator;
            // 0.00012 has exponent -4, so three zeros stand between the separator and 12.
            o = std::fill_n(o, -s.exponent - 1, '0');
            o = std::copy_n(digits, count, o);
        }
        return std::string(out, o);
    }
    *o++ = digits[0];
    if (count > 1) {
        *o++ = separator;
        o = std::copy(digits + 1, digits + count, o);
    }
    *o++ = 'E';
    o = std::to_chars(o, out + sizeof out, s.exponent).ptr;
    return std::string(out, o);
}

namespace {
bool tryParseFloat(std::string_view text, char separator, double& out) {
    Normalized normalized(text.size() + 1);
    if (!normalizeNumber(text, separator, normalized))
        return false;
    // Straight to double, so that the nearest double is taken, not the double
    // nearest to an extended value.
    char* end = nullptr;
    const double d = strtod_l(normalized.begin(), &end, cLocale());
    // An overflow comes back from strtod_l as infinity and is refused; a value too small becomes
    // zero or a subnormal and is accepted.
    if (end != normalized.end() || std::isinf(d))
        return false;
    out = d;
    return true;
}
} // namespace

bool tryParseFloat(std::string_view text, double& out) {
    return tryParseFloat(text, decimalSeparator(), out);
}

double parseFloat(std::string_view text, char separator) {
    double value = 0;
    if (!tryParseFloat(text, separator, value))
        throw ConvertError::invalidFloat(std::string(text));
    return value;
}

double parseFloat(std::string_view text) {
    return parseFloat(text, decimalSeparator());
}

bool parseDecimalExtended(std::string_view text, long double& out) {
    Normalized normalized(text.size() + 1);
    if (!normalizeNumber(text, '.', normalized))
        return false;
    char* end = nullptr;
    // No range check: a value too large for long double arrives as infinity with a true result,
    // and storeReal48 raises an overflow for it.
    out = strtold_l(normalized.begin(), &end, cLocale());
    return end == normalized.end();
}

void appendEForm(std::string& out, double value) {
    if (value == 0) {
        out += " 0.00000000000000E+0000";
        return;
    }
    const Scientific s = toScientific15(value);
    // A double's decimal exponent has at most three digits.
    char text[23];
    text[0] = s.negative ? '-' : ' ';
    text[1] = s.digits[0];
    text[2] = '.';
    std::copy_n(s.digits + 1, 14, text + 3);
    text[17] = 'E';
    text[18] = s.exponent < 0 ? '-' : '+';
    int e = std::abs(s.exponent);
    // Fills the four places from the right, zeros included: 5 gives 0005.
    for (int k = 22; k > 18; --k, e /= 10)
        text[k] = char('0' + e % 10);
    out.append(text, sizeof text);
}

std::string formatEForm(double value) {
    std::string out;
    appendEForm(out, value);
    return out;
}

std::string formatInteger(long long value) {
    return std::to_string(value);
}

} // namespace core
