#include "MpfrNumber.h"

#include <algorithm>
#include <cmath>

namespace vortexa::deep {

std::string decimalText(mpfr_srcptr v, long digits) {
    if (mpfr_zero_p(v))
        return "0";
    mpfr_exp_t exponent = 0;
    char* raw =
        mpfr_get_str(nullptr, &exponent, 10, std::size_t(std::max(digits, 2L)), v, MPFR_RNDN);
    std::string s(raw);
    mpfr_free_str(raw);
    std::string sign;
    if (s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    std::string out = sign + s.substr(0, 1);
    if (s.size() > 1)
        out += "." + s.substr(1);
    if (exponent - 1 != 0)
        out += "e" + std::to_string(long(exponent) - 1);
    return out;
}

std::string MpfrNumber::text() const {
    return text(long(std::ceil(double(mpfr_get_prec(v_)) * Log10Of2)) + 2);
}

} // namespace vortexa::deep
