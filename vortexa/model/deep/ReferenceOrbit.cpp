#include "ReferenceOrbit.h"

#include <algorithm>
#include <cmath>

namespace vortexa::deep {

namespace {

// Orbit steps nearer 0 than 2^TinyExponent are kept aside exactly.
constexpr int TinyExponent = -450;

// The period of the view's first periodic point: the first n at which the
// disc of the view's z_n (about |dZ_n/dc| times the view's radius) holds 0.
// 0 when the orbit escapes first.
std::uint32_t viewPeriod(const DeepOrbit& orbit, const Wide& radius) {
    WideComplex d{0, 0, 0};
    for (std::uint32_t n = 0; n < orbit.last; ++n) {
        const WideComplex z = orbit.at(n);
        // dZ_{n+1}/dc = 2 Z_n dZ_n/dc + 1
        d = add(mul(wideComplex(2 * z.re, 2 * z.im, z.e), d), wideComplex(1, 0, 0));
        if (n + 1 < orbit.last && less(magnitude(orbit.at(n + 1)), mul(magnitude(d), radius)))
            return n + 1;
    }
    return 0;
}

// Newton's method on Z_p(c) = 0 from the centre, in MPFR at `bits`; writes c
// and returns whether it converged.
bool findNucleus(mpfr_ptr cr, mpfr_ptr ci, std::uint32_t period, long bits,
                 const std::atomic<bool>* cancel) {
    MpfrNumber zrN(bits), ziN(bits), drN(bits), diN(bits), t1N(bits), t2N(bits), t3N(bits),
        denN(bits);
    const mpfr_ptr zr = zrN.get(), zi = ziN.get(), dr = drN.get(), di = diN.get(), t1 = t1N.get(),
                   t2 = t2N.get(), t3 = t3N.get(), den = denN.get();
    bool converged = false;
    for (int step = 0; step < 64 && !converged; ++step) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        mpfr_set_zero(zr, 1);
        mpfr_set_zero(zi, 1);
        mpfr_set_zero(dr, 1);
        mpfr_set_zero(di, 1);
        // A long period makes one Newton step last seconds: the flag is
        // heard within it.
        bool stopped = false;
        for (std::uint32_t k = 0; k < period && !stopped; ++k) {
            if (cancel && k % 16 == 15 && cancel->load(std::memory_order_relaxed))
                stopped = true;
            // d := 2 z d + 1, z := z^2 + c
            mpfr_mul(t1, zr, dr, MPFR_RNDN);
            mpfr_mul(t2, zi, di, MPFR_RNDN);
            mpfr_sub(t1, t1, t2, MPFR_RNDN);
            mpfr_mul(t2, zr, di, MPFR_RNDN);
            mpfr_mul(t3, zi, dr, MPFR_RNDN);
            mpfr_add(t2, t2, t3, MPFR_RNDN);
            mpfr_mul_2ui(dr, t1, 1, MPFR_RNDN);
            mpfr_add_ui(dr, dr, 1, MPFR_RNDN);
            mpfr_mul_2ui(di, t2, 1, MPFR_RNDN);
            mpfr_sqr(t1, zr, MPFR_RNDN);
            mpfr_sqr(t2, zi, MPFR_RNDN);
            mpfr_mul(t3, zr, zi, MPFR_RNDN);
            mpfr_sub(zr, t1, t2, MPFR_RNDN);
            mpfr_add(zr, zr, cr, MPFR_RNDN);
            mpfr_mul_2ui(zi, t3, 1, MPFR_RNDN);
            mpfr_add(zi, zi, ci, MPFR_RNDN);
        }
        if (stopped)
            break;
        // c -= z / d
        mpfr_sqr(den, dr, MPFR_RNDN);
        mpfr_sqr(t1, di, MPFR_RNDN);
        mpfr_add(den, den, t1, MPFR_RNDN);
        if (mpfr_zero_p(den) || !mpfr_number_p(den))
            break;
        mpfr_mul(t1, zr, dr, MPFR_RNDN);
        mpfr_mul(t2, zi, di, MPFR_RNDN);
        mpfr_add(t1, t1, t2, MPFR_RNDN);
        mpfr_div(t1, t1, den, MPFR_RNDN);
        mpfr_mul(t2, zi, dr, MPFR_RNDN);
        mpfr_mul(t3, zr, di, MPFR_RNDN);
        mpfr_sub(t2, t2, t3, MPFR_RNDN);
        mpfr_div(t2, t2, den, MPFR_RNDN);
        mpfr_sub(cr, cr, t1, MPFR_RNDN);
        mpfr_sub(ci, ci, t2, MPFR_RNDN);
        auto small = [&](mpfr_srcptr v) { return mpfr_zero_p(v) || mpfr_get_exp(v) < -bits + 12; };
        converged = small(t1) && small(t2);
    }
    return converged && mpfr_number_p(cr) && mpfr_number_p(ci);
}

} // namespace

std::shared_ptr<DeepOrbit> iterateOrbit(const std::string& startRe, const std::string& startIm,
                                        const std::string& cRe, const std::string& cIm, long bits,
                                        std::uint32_t length, const std::atomic<bool>* cancel) {
    auto orbit = std::make_shared<DeepOrbit>();
    MpfrNumber zrN(bits, startRe), ziN(bits, startIm), crN(bits, cRe), ciN(bits, cIm), rrN(bits),
        iiN(bits), riN(bits), excessN(bits);
    const mpfr_ptr zr = zrN.get(), zi = ziN.get(), cr = crN.get(), ci = ciN.get(), rr = rrN.get(),
                   ii = iiN.get(), ri = riN.get(), excess = excessN.get();
    orbit->z.reserve(2 * std::size_t(std::min<std::uint32_t>(length, 1u << 16) + 1));
    for (std::uint32_t n = 0;; ++n) {
        const double re = mpfr_get_d(zr, MPFR_RNDN);
        const double im = mpfr_get_d(zi, MPFR_RNDN);
        const bool zero = mpfr_zero_p(zr) && mpfr_zero_p(zi);
        const bool tiny = !zero && (mpfr_zero_p(zr) || mpfr_get_exp(zr) < TinyExponent) &&
                          (mpfr_zero_p(zi) || mpfr_get_exp(zi) < TinyExponent);
        if (tiny || (zero && n > 0)) {
            orbit->tinyAt.push_back(n);
            orbit->tinyZ.push_back(fromMpfr(zr, zi));
            orbit->z.push_back(0);
            orbit->z.push_back(0);
        } else {
            orbit->z.push_back(re);
            orbit->z.push_back(im);
        }
        orbit->last = n;
        if (std::fabs(re * re + im * im - 4) < 2 * NearRadius) {
            mpfr_sqr(rr, zr, MPFR_RNDN);
            mpfr_sqr(ii, zi, MPFR_RNDN);
            mpfr_add(excess, rr, ii, MPFR_RNDN);
            mpfr_sub_ui(excess, excess, 4, MPFR_RNDN);
            orbit->nearAt.push_back(n);
            orbit->nearExcess.push_back(mpfr_get_d(excess, MPFR_RNDN));
        }
        if (re * re + im * im > 4) {
            orbit->ended = true;
            break;
        }
        if (n == length) {
            orbit->ended = length == MaxReferenceLength;
            break;
        }
        if (cancel && n % 4096 == 0 && cancel->load(std::memory_order_relaxed))
            throw DeepCancelled("cancelled");
        mpfr_sqr(rr, zr, MPFR_RNDN);
        mpfr_sqr(ii, zi, MPFR_RNDN);
        mpfr_mul(ri, zr, zi, MPFR_RNDN);
        mpfr_sub(zr, rr, ii, MPFR_RNDN);
        mpfr_add(zr, zr, cr, MPFR_RNDN);
        mpfr_mul_2ui(zi, ri, 1, MPFR_RNDN);
        mpfr_add(zi, zi, ci, MPFR_RNDN);
    }
    orbit->precision = bits;
    return orbit;
}

std::shared_ptr<DeepOrbit> mandelbrotOrbit(const std::string& re, const std::string& im, long bits,
                                           std::uint32_t length, const Wide& radius,
                                           const std::atomic<bool>* cancel) {
    auto centre = iterateOrbit("0", "0", re, im, bits, length, cancel);
    if (centre->last >= length || !centre->ended || centre->last == MaxReferenceLength)
        return centre;
    const std::uint32_t period = viewPeriod(*centre, radius);
    if (period == 0)
        return centre;
    MpfrNumber cr(bits, re), ci(bits, im), dr(bits, re), di(bits, im);
    const bool found = findNucleus(cr.get(), ci.get(), period, bits, cancel);
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw DeepCancelled("cancelled");
    if (!found)
        return centre;
    mpfr_sub(dr.get(), cr.get(), dr.get(), MPFR_RNDN);
    mpfr_sub(di.get(), ci.get(), di.get(), MPFR_RNDN);
    const WideComplex shift = fromMpfr(dr.get(), di.get());
    if (!less(magnitude(shift), mul(radius, wide(4, 0))))
        return centre;
    auto periodic = iterateOrbit("0", "0", cr.text(), ci.text(), bits, length, cancel);
    if (periodic->last <= centre->last)
        return centre;
    periodic->shift = shift;
    return periodic;
}

} // namespace vortexa::deep
