#include "NumberText.h"

#include "RuntimeError.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <utility>

namespace core {

namespace {
std::atomic<char> g_separator{'.'};
thread_local char t_separator = 0;

struct Scientific {
    bool negative = false;
    std::string digits; // 15 significant digits
    int exponent = 0;   // decimal exponent of the first digit
};

// The value rounded to 15 significant digits.
Scientific toScientific15(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    Scientific out;
    std::size_t i = 0;
    if (s[i] == '-') {
        out.negative = true;
        ++i;
    }
    out.digits.push_back(s[i++]);
    if (s[i] == '.')
        ++i;
    while (i < s.size() && s[i] != 'e')
        out.digits.push_back(s[i++]);
    out.exponent = std::atoi(s.c_str() + i + 1);
    return out;
}

// Checks the number grammar; `normalized` gets the text with '.' as the
// separator and without blanks or a leading '+'.
bool normalizeNumber(std::string_view text, char separator, std::string& normalized) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    std::string_view t = text.substr(b, e - b);
    normalized.clear();
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            normalized.push_back('-');
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            normalized.push_back(c);
            ++digits;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            normalized.push_back('.');
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        normalized.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            if (t[i] == '-')
                normalized.push_back('-');
            ++i;
        }
        int expDigits = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            normalized.push_back(t[i]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return i == t.size();
}

// Decimal text (already normalized) to the nearest long double, independent
// of the C locale that the GUI toolkit may have set.
bool toLongDouble(const std::string& s, long double& out) {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    char* end = nullptr;
    out = strtold_l(s.c_str(), &end, cLocale);
    return end == s.c_str() + s.size();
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
    if (value == 0)
        return "0";
    Scientific s = toScientific15(value);
    while (s.digits.size() > 1 && s.digits.back() == '0')
        s.digits.pop_back();
    const char sep = decimalSeparator();
    std::string out = s.negative ? "-" : "";
    if (s.exponent >= -4 && s.exponent < 15) {
        if (s.exponent >= 0) {
            const std::size_t intDigits = std::size_t(s.exponent) + 1;
            if (s.digits.size() <= intDigits) {
                out += s.digits + std::string(intDigits - s.digits.size(), '0');
            } else {
                out += s.digits.substr(0, intDigits);
                out += sep;
                out += s.digits.substr(intDigits);
            }
        } else {
            out += '0';
            out += sep;
            out += std::string(std::size_t(-s.exponent - 1), '0') + s.digits;
        }
        return out;
    }
    out += s.digits[0];
    if (s.digits.size() > 1) {
        out += sep;
        out += s.digits.substr(1);
    }
    out += 'E';
    out += std::to_string(s.exponent);
    return out;
}

double parseFloat(std::string_view text) {
    std::string normalized;
    long double v = 0;
    if (!normalizeNumber(text, decimalSeparator(), normalized) || !toLongDouble(normalized, v))
        throw ConvertError::invalidFloat(std::string(text));
    // Parse straight to double so that the nearest double is taken, not the
    // double nearest to an extended value.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const double d = strtod_l(normalized.c_str(), nullptr, cLocale);
    if (std::isinf(d))
        throw ConvertError::invalidFloat(std::string(text));
    return d;
}

bool parseDecimalExtended(std::string_view text, long double& out) {
    std::string normalized;
    if (!normalizeNumber(text, '.', normalized))
        return false;
    return toLongDouble(normalized, out);
}

std::string formatEForm(double value) {
    std::string out;
    if (value == 0)
        return " 0.00000000000000E+0000";
    const Scientific s = toScientific15(value);
    out += s.negative ? '-' : ' ';
    out += s.digits[0];
    out += '.';
    out += s.digits.substr(1);
    out += 'E';
    out += s.exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(s.exponent));
    out += std::string(4 - std::min<std::size_t>(4, e.size()), '0') + e;
    return out;
}

std::string formatInteger(long long value) {
    return std::to_string(value);
}

} // namespace core
