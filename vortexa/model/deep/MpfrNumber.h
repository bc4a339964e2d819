#pragma once
// The one MPFR number type of the deep code: freed on every path, an
// exception's included (a cancelled orbit throws while numbers are in use).

#include <mpfr.h>

#include <string>

namespace vortexa::deep {

// Decimal digits per bit.
inline constexpr double Log10Of2 = 0.30102999566398120;

// "d.ddde-N" (or "0") with `digits` significant digits, trailing zeros
// dropped, built from MPFR's digits: the same under any locale (printf's %R
// writes the locale's decimal point).
std::string decimalText(mpfr_srcptr v, long digits);

class MpfrNumber {
public:
    explicit MpfrNumber(long bits) { mpfr_init2(v_, bits); }
    // From a decimal text with a point: MPFR reads the point under any
    // locale.
    MpfrNumber(long bits, const std::string& decimal) : MpfrNumber(bits) {
        mpfr_set_str(v_, decimal.c_str(), 10, MPFR_RNDN);
    }
    ~MpfrNumber() { mpfr_clear(v_); }
    MpfrNumber(const MpfrNumber&) = delete;
    MpfrNumber& operator=(const MpfrNumber&) = delete;

    mpfr_ptr get() { return v_; }
    mpfr_srcptr get() const { return v_; }

    std::string text(long digits) const { return decimalText(v_, digits); }
    // Enough digits to read back the same number at its precision.
    std::string text() const;

private:
    mpfr_t v_;
};

} // namespace vortexa::deep
