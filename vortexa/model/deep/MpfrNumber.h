#pragma once
// An MPFR number freed on every path, an exception's included (a cancelled
// orbit throws while numbers are in use).

#include <mpfr.h>

namespace vortexa::deep {

struct MpfrNumber {
    mpfr_t v;
    explicit MpfrNumber(mpfr_prec_t bits) { mpfr_init2(v, bits); }
    ~MpfrNumber() { mpfr_clear(v); }
    MpfrNumber(const MpfrNumber&) = delete;
    MpfrNumber& operator=(const MpfrNumber&) = delete;
};

} // namespace vortexa::deep
