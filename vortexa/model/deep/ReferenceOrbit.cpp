/*
 * Iterates Z -> Z^2 + c in MPFR and records each step as two doubles, with side lists for steps
 * too near 0 or too near the escape circle for doubles to serve. One loop does the recording,
 * whether a run starts fresh or resumes from a stored end point. The Mandelbrot entry point runs
 * the centre first and, if that escapes early, tries a periodic point nearby, falling back to the
 * centre's orbit whenever a stage fails. A cancelled run throws, so no partial orbit is returned.
 */
#include "ReferenceOrbit.h"

#include "Nucleus.h"

#include <algorithm>
#include <cmath>

namespace vortexa::deep {

namespace {

// Orbit steps nearer 0 than 2^TinyExponent are kept aside exactly.
constexpr int TinyExponent = -450;

// Records Z_n onwards from Z_first in (zr, zi), iterating until it escapes or
// reaches step `length`; where it stops short of an escape, its Z exactly.
void iterateFrom(DeepOrbit& orbit, MpfrNumber& zrN, MpfrNumber& ziN, std::uint32_t first,
                 std::uint32_t length, const std::atomic<bool>* cancel) {
    const long bits = orbit.precision;
    MpfrNumber crN(bits, orbit.cRe), ciN(bits, orbit.cIm), rrN(bits), iiN(bits), riN(bits),
        excessN(bits);
    const mpfr_ptr zr = zrN.get(), zi = ziN.get(), cr = crN.get(), ci = ciN.get(), rr = rrN.get(),
                   ii = iiN.get(), ri = riN.get(), excess = excessN.get();
    // The reserve is capped, since an orbit may escape long before a large `length`: 1000000 steps
    // reserve 2 * 65537 doubles, and the vector grows from there.
    orbit.z.reserve(2 * std::size_t(std::min<std::uint32_t>(length, 1u << 16) + 1));
    for (std::uint32_t n = first;; ++n) {
        const double re = mpfr_get_d(zr, MPFR_RNDN);
        const double im = mpfr_get_d(zi, MPFR_RNDN);
        const bool zero = mpfr_zero_p(zr) && mpfr_zero_p(zi);
        // Both parts must be small: with one part of ordinary size the plain doubles are kept.
        const bool tiny = !zero && (mpfr_zero_p(zr) || mpfr_get_exp(zr) < TinyExponent) &&
                          (mpfr_zero_p(zi) || mpfr_get_exp(zi) < TinyExponent);
        // A start at exactly 0 stays in the plain list, but a later return to 0 is listed: c = -1
        // gives 0, -1, 0, so step 2 goes into tinyAt. The zeros pushed into z keep step n at index
        // 2n.
        if (tiny || (zero && n > 0)) {
            orbit.tinyAt.push_back(n);
            orbit.tinyZ.push_back(fromMpfr(zr, zi));
            orbit.z.push_back(0);
            orbit.z.push_back(0);
        } else {
            orbit.z.push_back(re);
            orbit.z.push_back(im);
        }
        orbit.last = n;
        // The window is twice NearRadius so that rounding in this double sum cannot drop a step
        // that lies within NearRadius itself.
        if (std::fabs(re * re + im * im - 4) < 2 * NearRadius) {
            mpfr_sqr(rr, zr, MPFR_RNDN);
            mpfr_sqr(ii, zi, MPFR_RNDN);
            mpfr_add(excess, rr, ii, MPFR_RNDN);
            mpfr_sub_ui(excess, excess, 4, MPFR_RNDN);
            orbit.nearAt.push_back(n);
            orbit.nearExcess.push_back(mpfr_get_d(excess, MPFR_RNDN));
        }
        // Exactly 4 goes on: c = -2 gives 0, -2, 2, 2, ... and runs to `length`.
        if (re * re + im * im > 4) {
            orbit.ended = true;
            break;
        }
        if (n == length) {
            // An orbit at the cap counts as ended without having escaped, so extendedOrbit won't
            // iterate it further.
            orbit.ended = length == MaxReferenceLength;
            orbit.endRe = zrN.text();
            orbit.endIm = ziN.text();
            break;
        }
        if (cancel && n % 4096 == 0 && cancel->load(std::memory_order_relaxed))
            throw DeepCancelled("cancelled");
        // All three products are taken before zr is overwritten, because the new zi needs the old
        // zr.
        mpfr_sqr(rr, zr, MPFR_RNDN);
        mpfr_sqr(ii, zi, MPFR_RNDN);
        mpfr_mul(ri, zr, zi, MPFR_RNDN);
        mpfr_sub(zr, rr, ii, MPFR_RNDN);
        mpfr_add(zr, zr, cr, MPFR_RNDN);
        mpfr_mul_2ui(zi, ri, 1, MPFR_RNDN);
        mpfr_add(zi, zi, ci, MPFR_RNDN);
    }
}

} // namespace

std::shared_ptr<DeepOrbit> iterateOrbit(const std::string& startRe, const std::string& startIm,
                                        const std::string& cRe, const std::string& cIm, long bits,
                                        std::uint32_t length, const std::atomic<bool>* cancel) {
    auto orbit = std::make_shared<DeepOrbit>();
    // These must be set before iterateFrom, which reads its precision and c from the orbit.
    orbit->precision = bits;
    orbit->cRe = cRe;
    orbit->cIm = cIm;
    MpfrNumber zr(bits, startRe), zi(bits, startIm);
    iterateFrom(*orbit, zr, zi, 0, length, cancel);
    return orbit;
}

// Works on a copy and leaves the given orbit unchanged.
std::shared_ptr<DeepOrbit> extendedOrbit(const DeepOrbit& orbit, std::uint32_t length,
                                         const std::atomic<bool>* cancel) {
    auto longer = std::make_shared<DeepOrbit>();
    longer->z = orbit.z;
    longer->last = orbit.last;
    longer->tinyAt = orbit.tinyAt;
    longer->tinyZ = orbit.tinyZ;
    longer->nearAt = orbit.nearAt;
    longer->nearExcess = orbit.nearExcess;
    longer->shift = orbit.shift;
    longer->pointRe = orbit.pointRe;
    longer->pointIm = orbit.pointIm;
    longer->cRe = orbit.cRe;
    longer->cIm = orbit.cIm;
    longer->precision = orbit.precision;
    longer->madeFor = orbit.madeFor;
    longer->ended = orbit.ended;
    if (orbit.ended || orbit.madeFor >= length)
        return longer;
    longer->madeFor = length;
    // The last step is recorded again from its exact Z.
    const std::uint32_t m = orbit.last;
    // iterateFrom starts by pushing step m, so the stored one is dropped here: with m = 1000, 2002
    // doubles become 2000. The side lists lose their entry for m too, or it would appear twice.
    longer->z.resize(2 * std::size_t(m));
    if (!longer->tinyAt.empty() && longer->tinyAt.back() == m) {
        longer->tinyAt.pop_back();
        longer->tinyZ.pop_back();
    }
    if (!longer->nearAt.empty() && longer->nearAt.back() == m) {
        longer->nearAt.pop_back();
        longer->nearExcess.pop_back();
    }
    MpfrNumber zr(orbit.precision, orbit.endRe), zi(orbit.precision, orbit.endIm);
    iterateFrom(*longer, zr, zi, m, length, cancel);
    return longer;
}

std::shared_ptr<DeepOrbit> mandelbrotOrbit(const std::string& re, const std::string& im, long bits,
                                           std::uint32_t length, const Wide& radius,
                                           const std::atomic<bool>* cancel) {
    auto centre = iterateOrbit("0", "0", re, im, bits, length, cancel);
    centre->pointRe = re;
    centre->pointIm = im;
    // Reaching `length`, or stopping at the cap, is no early escape, so the centre's own orbit
    // serves.
    if (centre->last >= length || !centre->ended || centre->last == MaxReferenceLength)
        return centre;
    const std::uint32_t period = discPeriod(*centre, radius);
    if (period == 0)
        return centre;
    // cr, ci start at the centre and are refined to the nucleus, while dr, di keep the centre for
    // the difference below.
    MpfrNumber cr(bits, re), ci(bits, im), dr(bits, re), di(bits, im);
    const bool found = newtonNucleus(cr.get(), ci.get(), period, bits, cancel);
    // Checked before `found`, so that a cancelled search isn't taken for a missing nucleus.
    if (cancel && cancel->load(std::memory_order_relaxed))
        throw DeepCancelled("cancelled");
    if (!found)
        return centre;
    // Subtracted in MPFR before rounding: for a shift of 1e-100 beside a c near -1.75, both would
    // round to the same doubles and leave 0.
    mpfr_sub(dr.get(), cr.get(), dr.get(), MPFR_RNDN);
    mpfr_sub(di.get(), ci.get(), di.get(), MPFR_RNDN);
    const WideComplex shift = fromMpfr(dr.get(), di.get());
    if (!less(magnitude(shift), mul(radius, wide(4, 0))))
        return centre;
    auto periodic = iterateOrbit("0", "0", cr.text(), ci.text(), bits, length, cancel);
    // Both orbits were iterated towards the same `length`, so the replacement must last strictly
    // longer to be worth its shift.
    if (periodic->last <= centre->last)
        return centre;
    // A pixel at offset d from the view's centre lies at d - shift from this orbit's c.
    periodic->shift = shift;
    periodic->pointRe = cr.text();
    periodic->pointIm = ci.text();
    return periodic;
}

} // namespace vortexa::deep
