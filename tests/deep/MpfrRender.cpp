/*
 * Iterates z^2 + c in MPFR to count escapes, to measure one pixel's smooth count and distance, and
 * to construct Julia points and Mandelbrot nuclei. Decimal texts are parsed into working numbers
 * owned by a local Numbers; counts leave as integers, details as doubles and points as decimal
 * texts again. mpfrCounts and mpfrDetail use the same mapping from an unmoved pixel to the plane
 * and the same escape test, so a change to one belongs in the other too. juliaOfINearZero starts
 * its backward walk from the point that juliaBeta returns.
 */
#include "MpfrRender.h"

#include "MpfrNumber.h"
#include "Render.h"

#include <mpfr.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace vortexa::deep::exact {

namespace {

// Owns n MPFR numbers of `bits` precision, which are NaN until first set. The pointers it hands
// out are borrowed and end with it. A copy would hold the same pointers and free them twice, so
// keep it local to one function or thread.
struct Numbers {
    std::vector<mpfr_ptr> all;
    explicit Numbers(std::size_t n, long bits) {
        for (std::size_t i = 0; i < n; ++i) {
            auto* p = new __mpfr_struct;
            mpfr_init2(p, bits);
            all.push_back(p);
        }
    }
    ~Numbers() {
        for (auto* p : all) {
            mpfr_clear(p);
            delete p;
        }
    }
    mpfr_ptr operator[](std::size_t i) const { return all[i]; }
};

std::string text(mpfr_srcptr v, int digits) {
    return decimalText(v, digits);
}

} // namespace

// The threads draw pixel indices from one shared counter, and each writes its result to that
// index's own slot of `out`, so no lock is needed. The result is row by row within `rect`, not
// within the picture.
std::vector<std::uint32_t> mpfrCounts(const DeepView& view, int pictureWidth, int pictureHeight,
                                      PixelRect rect, int threads, long bits, double moveX,
                                      double moveY) {
    if (bits == 0)
        bits = precisionBits(view) + 64;
    const std::uint32_t counted = lastCountedIndex(view.limit);
    const bool julia = view.set == vortexa::SetKind::Julia;
    std::vector<std::uint32_t> out(std::size_t(rect.width) * std::size_t(rect.height));
    std::atomic<int> next{0};
    auto work = [&] {
        // Working numbers belong to one worker; sharing them would let threads overwrite each
        // other's orbits.
        Numbers n(11, bits);
        mpfr_ptr re = n[0], im = n[1], w = n[2], cr = n[3], ci = n[4], zr = n[5], zi = n[6],
                 move = n[10];
        // A product of two numbers of `bits` bits needs at most 2 * bits, so zr^2, zi^2 and zr zi
        // fit without rounding: at 200 bits they need 400 of the 408 here.
        Numbers squares(3, 2 * bits + 8);
        mpfr_ptr rr = squares[0], ii = squares[1], ri = squares[2];
        mpfr_set_str(re, normalizedNumber(view.re, "re").c_str(), 10, MPFR_RNDN);
        mpfr_set_str(im, normalizedNumber(view.im, "im").c_str(), 10, MPFR_RNDN);
        mpfr_set_str(w, normalizedNumber(view.width, "width").c_str(), 10, MPFR_RNDN);
        // fetch_add gives an index to one thread alone. A worker stops at its first index past the
        // last pixel, so an empty rect does no work.
        for (int i; (i = next.fetch_add(1)) < rect.width * rect.height;) {
            const long px = rect.x + i % rect.width, py = rect.y + i / rect.width;
            // re + w (2 px - W) / (2 W), im + w (H - 2 py) / (2 W)
            mpfr_mul_si(zr, w, 2 * px - pictureWidth, MPFR_RNDN);
            // Numerator and denominator are both doubled to keep half pixels in integers. At width
            // 5, px = 2 gives (4 - 5) / 10 = -0.1 w, half a spacing left of the centre.
            mpfr_div_si(zr, zr, 2L * pictureWidth, MPFR_RNDN);
            mpfr_add(zr, zr, re, MPFR_RNDN);
            // Rows count downwards while the imaginary part grows upwards, hence H - 2 py. The
            // divisor is the width here too, which keeps pixels square: in a 100 by 50 picture row
            // 0 lies 50 / 200 = w / 4 above the centre.
            mpfr_mul_si(zi, w, long(pictureHeight) - 2 * py, MPFR_RNDN);
            mpfr_div_si(zi, zi, 2L * pictureWidth, MPFR_RNDN);
            mpfr_add(zi, zi, im, MPFR_RNDN);
            // Down the picture is down the plane.
            mpfr_mul_d(move, w, moveX, MPFR_RNDN);
            // One pixel spacing is w / W, so moveX = 0.5 at width 100 shifts the point by w / 200.
            mpfr_div_si(move, move, pictureWidth, MPFR_RNDN);
            mpfr_add(zr, zr, move, MPFR_RNDN);
            mpfr_mul_d(move, w, -moveY, MPFR_RNDN);
            mpfr_div_si(move, move, pictureWidth, MPFR_RNDN);
            mpfr_add(zi, zi, move, MPFR_RNDN);
            if (julia) {
                mpfr_set_str(cr, normalizedNumber(view.juliaRe, "").c_str(), 10, MPFR_RNDN);
                mpfr_set_str(ci, normalizedNumber(view.juliaIm, "").c_str(), 10, MPFR_RNDN);
            } else {
                // For Mandelbrot the pixel's point is c, so it must be copied out of zr and zi
                // before they are cleared to become z_0 = 0. For Julia it stays there as z_0.
                mpfr_set(cr, zr, MPFR_RNDN);
                mpfr_set(ci, zi, MPFR_RNDN);
                mpfr_set_zero(zr, 1);
                mpfr_set_zero(zi, 1);
            }
            std::uint32_t result = DeepBlack;
            // The count is the index of the first z_k with |z_k| > 2, z_0 included; exactly 2 does
            // not escape. For c = 1 the orbit 0, 1, 2, 5 gives 3.
            for (std::uint32_t k = 0;; ++k) {
                // Squares kept exact and compared as zi^2 > 4 - zr^2: a
                // rounded sum makes 4 + 1e-400 equal to 4.
                mpfr_sqr(rr, zr, MPFR_RNDN);
                mpfr_sqr(ii, zi, MPFR_RNDN);
                mpfr_ui_sub(ri, 4, rr, MPFR_RNDN);
                if (mpfr_cmp(ii, ri) > 0) {
                    result = k;
                    break;
                }
                // Checked after the escape test, so an orbit that escapes exactly at the last
                // counted index still gets its count. Beyond that the pixel keeps DeepBlack.
                if (k == counted)
                    break;
                // zr zi must be formed before zr is overwritten. rr and ii still hold the squares
                // from the escape test, while ri gives up 4 - zr^2, which is no longer needed.
                mpfr_mul(ri, zr, zi, MPFR_RNDN);
                mpfr_sub(zr, rr, ii, MPFR_RNDN);
                mpfr_add(zr, zr, cr, MPFR_RNDN);
                mpfr_mul_2ui(zi, ri, 1, MPFR_RNDN);
                mpfr_add(zi, zi, ci, MPFR_RNDN);
            }
            out[std::size_t(i)] = result;
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works as well, so one fewer is started; `threads` of 1 or less runs
    // everything here.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // The workers write to `out`, `next` and other locals by reference, so they must all have
    // ended before the return.
    for (auto& th : pool)
        th.join();
    return out;
}

// Runs the orbits of the point and of its shifted copy in step, first to the escape and then on to
// a larger radius where the logarithms are taken. Unlike in mpfrCounts, `bits` of 0 is not
// replaced by a default, and `h` must not be 0 because the result is divided by it.
Detail mpfrDetail(const DeepView& view, int pictureWidth, int pictureHeight, int px, int py,
                  double h, long bits) {
    const std::uint32_t counted = lastCountedIndex(view.limit);
    const bool julia = view.set == vortexa::SetKind::Julia;
    Numbers n(13, bits);
    mpfr_ptr w = n[0], cr = n[1], ci = n[2], zr = n[3], zi = n[4], hr = n[5], hcr = n[6],
             zr2 = n[7], zi2 = n[8], t = n[9], size = n[10], ur = n[11], ui = n[12];
    Numbers squares(3, 2 * bits + 8);
    mpfr_ptr rr = squares[0], ii = squares[1], ri = squares[2];
    // The point as mpfrCounts takes it, and its copy moved by h spacings.
    mpfr_set_str(w, normalizedNumber(view.width, "width").c_str(), 10, MPFR_RNDN);
    mpfr_set_str(t, normalizedNumber(view.re, "re").c_str(), 10, MPFR_RNDN);
    mpfr_mul_si(ur, w, 2L * px - pictureWidth, MPFR_RNDN);
    mpfr_div_si(ur, ur, 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(ur, ur, t, MPFR_RNDN);
    mpfr_set_str(t, normalizedNumber(view.im, "im").c_str(), 10, MPFR_RNDN);
    mpfr_mul_si(ui, w, long(pictureHeight) - 2L * py, MPFR_RNDN);
    mpfr_div_si(ui, ui, 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(ui, ui, t, MPFR_RNDN);
    // The shift is along the real axis alone, so both orbits share the imaginary parts ui and ci,
    // and the copy needs only its own real part.
    mpfr_mul_d(hr, w, h, MPFR_RNDN);
    mpfr_div_si(hr, hr, pictureWidth, MPFR_RNDN);
    mpfr_add(hr, hr, ur, MPFR_RNDN);
    if (julia) {
        mpfr_set_str(cr, normalizedNumber(view.juliaRe, "").c_str(), 10, MPFR_RNDN);
        mpfr_set_str(ci, normalizedNumber(view.juliaIm, "").c_str(), 10, MPFR_RNDN);
        // Julia: the same c for both orbits, with different starting points. In the Mandelbrot
        // case below both start at 0 and the real parts of c differ.
        mpfr_set(hcr, cr, MPFR_RNDN);
        mpfr_set(zr, ur, MPFR_RNDN);
        mpfr_set(zi, ui, MPFR_RNDN);
        mpfr_set(zr2, hr, MPFR_RNDN);
        mpfr_set(zi2, ui, MPFR_RNDN);
    } else {
        mpfr_set(cr, ur, MPFR_RNDN);
        mpfr_set(ci, ui, MPFR_RNDN);
        mpfr_set(hcr, hr, MPFR_RNDN);
        for (mpfr_ptr v : {zr, zi, zr2, zi2})
            mpfr_set_zero(v, 1);
    }
    // One step of z^2 + c on (a, b), with `re` as the real part of c and the shared ci as its
    // imaginary part. All three products are taken before a or b changes. It overwrites rr, ii and
    // ri, so the loop below computes its squares anew.
    auto step = [&](mpfr_ptr a, mpfr_ptr b, mpfr_srcptr re) {
        mpfr_sqr(rr, a, MPFR_RNDN);
        mpfr_sqr(ii, b, MPFR_RNDN);
        mpfr_mul(ri, a, b, MPFR_RNDN);
        mpfr_sub(a, rr, ii, MPFR_RNDN);
        mpfr_add(a, a, re, MPFR_RNDN);
        mpfr_mul_2ui(b, ri, 1, MPFR_RNDN);
        mpfr_add(b, b, ci, MPFR_RNDN);
    };
    Detail d;
    for (std::uint32_t k = 0;; ++k) {
        mpfr_sqr(rr, zr, MPFR_RNDN);
        mpfr_sqr(ii, zi, MPFR_RNDN);
        mpfr_ui_sub(ri, 4, rr, MPFR_RNDN);
        if (mpfr_cmp(ii, ri) > 0) {
            d.count = k;
            break;
        }
        // A pixel that stays returns the defaults: DeepBlack, with smooth count and distance 0.
        if (k == counted)
            return d;
        step(zr, zi, cr);
        step(zr2, zi2, hcr);
    }
    constexpr double radiusSquared = vortexa::SmoothRadius * vortexa::SmoothRadius;
    int extra = 0;
    // Size is measured before the step, so on leaving the loop it belongs to the final z and both
    // orbits stand at the same index. SmoothExtraSteps bounds the loop for orbits that grow
    // slowly.
    for (;; ++extra) {
        mpfr_hypot(size, zr, zi, MPFR_RNDN);
        if (mpfr_get_d(size, MPFR_RNDN) * mpfr_get_d(size, MPFR_RNDN) > radiusSquared ||
            extra == vortexa::SmoothExtraSteps)
            break;
        step(zr, zi, cr);
        step(zr2, zi2, hcr);
    }
    const double r = mpfr_get_d(size, MPFR_RNDN);
    // The logarithm makes up for how far past the radius R the orbit landed. At r = R nothing is
    // taken off; at r = R^2 the ratio is 2 and exactly one step is, so count 5 with 3 extra steps
    // gives 7.
    d.smooth = double(d.count) + extra - std::log2(std::log(r * r) / std::log(radiusSquared));
    // Subtracted in MPFR because for a small h the two orbits agree in their leading digits, and
    // doubles would lose the difference.
    mpfr_sub(zr2, zr2, zr, MPFR_RNDN);
    mpfr_sub(zi2, zi2, zi, MPFR_RNDN);
    mpfr_hypot(t, zr2, zi2, MPFR_RNDN);
    // |difference| / h is |z'| per pixel spacing, so r ln r / |z'| comes out in pixels: r = 100
    // and |z'| = 50 give about 9.2.
    d.distance = r * std::log(r) / (mpfr_get_d(t, MPFR_RNDN) / h);
    return d;
}

std::string sum(const std::string& a, const std::string& b, long bits) {
    Numbers n(2, bits);
    mpfr_set_str(n[0], a.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(n[1], b.c_str(), 10, MPFR_RNDN);
    mpfr_add(n[0], n[0], n[1], MPFR_RNDN);
    // Digits follow from the precision, bits * log10(2) rounded down: 200 bits give 60.
    return text(n[0], int(double(bits) * Log10Of2));
}

// Takes the principal square root, whose real part is not negative, which selects beta rather than
// the other fixed point. For c = -2, w = 9 and its root 3 give beta = 2.
std::pair<std::string, std::string> juliaBeta(const std::string& cRe, const std::string& cIm,
                                              long bits) {
    Numbers n(5, bits);
    mpfr_ptr a = n[0], b = n[1], r = n[2], sr = n[3], si = n[4];
    // w = 1 - 4c = a + bi; sqrt w = sqrt((r + a) / 2) + i sign(b) sqrt((r - a) / 2)
    mpfr_set_str(a, cRe.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(b, cIm.c_str(), 10, MPFR_RNDN);
    mpfr_mul_si(a, a, -4, MPFR_RNDN);
    mpfr_add_ui(a, a, 1, MPFR_RNDN);
    mpfr_mul_si(b, b, -4, MPFR_RNDN);
    mpfr_hypot(r, a, b, MPFR_RNDN);
    mpfr_add(sr, r, a, MPFR_RNDN);
    mpfr_div_2ui(sr, sr, 1, MPFR_RNDN);
    mpfr_sqrt(sr, sr, MPFR_RNDN);
    mpfr_sub(si, r, a, MPFR_RNDN);
    mpfr_div_2ui(si, si, 1, MPFR_RNDN);
    mpfr_sqrt(si, si, MPFR_RNDN);
    // The root's imaginary part takes the sign of b; for b = 0 it stays non-negative.
    if (mpfr_sgn(b) < 0)
        mpfr_neg(si, si, MPFR_RNDN);
    mpfr_add_ui(sr, sr, 1, MPFR_RNDN);
    mpfr_div_2ui(sr, sr, 1, MPFR_RNDN);
    mpfr_div_2ui(si, si, 1, MPFR_RNDN);
    const int digits = int(double(bits) * Log10Of2);
    return {text(sr, digits), text(si, digits)};
}

// Walks backwards under z^2 + i: undoing steps around the 2-cycle draws y towards -1 + i, and
// three more leave the cycle through i and 0. `bits` must lie well above 6.66 * depth, or y can no
// longer be told apart from -1 + i.
std::pair<std::string, std::string> juliaOfINearZero(int depth, long bits) {
    Numbers n(6, bits);
    mpfr_ptr yr = n[0], yi = n[1], r = n[2], sr = n[3], si = n[4], t = n[5];
    // y := the square root of y - i nearest (nearRe, nearIm).
    auto preimage = [&](double nearRe, double nearIm) {
        mpfr_sub_ui(yi, yi, 1, MPFR_RNDN);
        // The larger part from |w| and the other as im w / (2 larger):
        // |w| + re w cancels when w lies near the negative real axis.
        mpfr_hypot(r, yr, yi, MPFR_RNDN);
        // Here the real part is the larger one, and si gets its sign from yi by the division. In
        // the other branch si takes that sign directly and sr comes out non-negative. Both divide
        // by the larger part, so y must not be exactly i.
        if (mpfr_sgn(yr) >= 0) {
            mpfr_add(sr, r, yr, MPFR_RNDN);
            mpfr_div_2ui(sr, sr, 1, MPFR_RNDN);
            mpfr_sqrt(sr, sr, MPFR_RNDN);
            mpfr_div(si, yi, sr, MPFR_RNDN);
            mpfr_div_2ui(si, si, 1, MPFR_RNDN);
        } else {
            mpfr_sub(si, r, yr, MPFR_RNDN);
            mpfr_div_2ui(si, si, 1, MPFR_RNDN);
            mpfr_sqrt(si, si, MPFR_RNDN);
            if (mpfr_sgn(yi) < 0)
                mpfr_neg(si, si, MPFR_RNDN);
            mpfr_div(sr, yi, si, MPFR_RNDN);
            mpfr_div_2ui(sr, sr, 1, MPFR_RNDN);
        }
        // The two roots are opposite, so the sign of the dot product with the target tells which
        // is nearer, and doubles suffice for that. With target (0, -1), the root (0.02, 0.99)
        // gives -0.99 and is flipped.
        if (mpfr_get_d(sr, MPFR_RNDN) * nearRe + mpfr_get_d(si, MPFR_RNDN) * nearIm < 0) {
            mpfr_neg(sr, sr, MPFR_RNDN);
            mpfr_neg(si, si, MPFR_RNDN);
        }
        mpfr_set(yr, sr, MPFR_RNDN);
        mpfr_set(yi, si, MPFR_RNDN);
    };
    const auto beta = juliaBeta("0", "1", bits);
    mpfr_set_str(yr, beta.first.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(yi, beta.second.c_str(), 10, MPFR_RNDN);
    // Each turn of the cycle brings y 4 sqrt 2 times nearer -1 + i.
    for (;;) {
        preimage(0, -1);
        preimage(-1, 1);
        mpfr_add_ui(t, yr, 1, MPFR_RNDN);
        mpfr_sub_ui(r, yi, 1, MPFR_RNDN);
        mpfr_hypot(t, t, r, MPFR_RNDN);
        // The distance must reach about 10^(-2 depth), since the later square root near 0 halves
        // the exponent. For depth 10 it ends below 2^-67; the step back to i halves that, and the
        // root puts z_1 within 6e-11 of 0.
        if (mpfr_get_exp(t) < -3.33 * 2 * depth)
            break;
    }
    preimage(0, 1);  // near i
    preimage(1, 1);  // near 0: z_1
    preimage(1, -1); // near sqrt(-i): z_0
    const int digits = int(double(bits) * Log10Of2);
    return {text(yr, digits), text(yi, digits)};
}

// Each Newton step restarts the orbit at 0 and carries the derivative by c along with it. It takes
// at most 200 steps, and the size is then computed from the c reached.
Nucleus findNucleus(const std::string& re, const std::string& im, int period, long bits) {
    Numbers n(12, bits);
    mpfr_ptr cr = n[0], ci = n[1], zr = n[2], zi = n[3], dr = n[4], di = n[5], t1 = n[6], t2 = n[7],
             t3 = n[8], den = n[9], lr = n[10], li = n[11];
    mpfr_set_str(cr, re.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(ci, im.c_str(), 10, MPFR_RNDN);
    for (int step = 0; step < 200; ++step) {
        // z_{k+1} = z_k^2 + c, dz_{k+1} = 2 z_k dz_k + 1
        mpfr_set_zero(zr, 1);
        mpfr_set_zero(zi, 1);
        mpfr_set_zero(dr, 1);
        mpfr_set_zero(di, 1);
        // The derivative comes first because it needs the old z_k. For period 2 at c = -0.9, z =
        // -0.09 and dz = -0.8, so the next c is -0.9 - 0.1125 = -1.0125, closing in on -1.
        for (int k = 0; k < period; ++k) {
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
        // c -= z / dz
        mpfr_sqr(den, dr, MPFR_RNDN);
        // Complex division as z times the conjugate of dz over |dz|^2. A zero dz leaves infinities
        // or NaN in c, which the check below catches.
        mpfr_sqr(t1, di, MPFR_RNDN);
        mpfr_add(den, den, t1, MPFR_RNDN);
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
        // A start outside the period's basins can run off to infinity.
        if (!mpfr_number_p(cr) || !mpfr_number_p(ci))
            break;
        // Zero has no exponent in MPFR, so zero steps are handled before exponents are compared.
        if (mpfr_zero_p(t1) && mpfr_zero_p(t2))
            break;
        // Converged once both parts of the step are down to about the last 8 bits of cr: at 200
        // bits with cr in [0.5, 1), exponents below -192. A cr of 0 has no exponent to compare
        // with and relies on the other exits.
        if (!mpfr_zero_p(cr) && !mpfr_zero_p(t1) &&
            mpfr_get_exp(t1) < mpfr_get_exp(cr) - bits + 8 &&
            (mpfr_zero_p(t2) || mpfr_get_exp(t2) < mpfr_get_exp(cr) - bits + 8))
            break;
    }
    // Size estimate: with l = prod 2 z_j and b = sum 1 / l_j over the cycle,
    // size = 1 / |b l^2|.
    mpfr_set_zero(zr, 1);
    // z starts again at 0 with the final c, and dr and di now hold b instead of the derivative.
    // For period 1 the loop does not run and the size is 1; for period 2 at c = -1, l = -2 and b =
    // 1/2 give 1 / (1/2 * 4) = 0.5.
    mpfr_set_zero(zi, 1);
    mpfr_set_ui(lr, 1, MPFR_RNDN);
    mpfr_set_zero(li, 1);
    mpfr_set_ui(dr, 1, MPFR_RNDN); // b
    mpfr_set_zero(di, 1);
    for (int k = 1; k < period; ++k) {
        mpfr_sqr(t1, zr, MPFR_RNDN);
        mpfr_sqr(t2, zi, MPFR_RNDN);
        mpfr_mul(t3, zr, zi, MPFR_RNDN);
        mpfr_sub(zr, t1, t2, MPFR_RNDN);
        mpfr_add(zr, zr, cr, MPFR_RNDN);
        mpfr_mul_2ui(zi, t3, 1, MPFR_RNDN);
        mpfr_add(zi, zi, ci, MPFR_RNDN);
        // l *= 2 z
        mpfr_mul(t1, lr, zr, MPFR_RNDN);
        mpfr_mul(t2, li, zi, MPFR_RNDN);
        mpfr_sub(t1, t1, t2, MPFR_RNDN);
        mpfr_mul(t2, lr, zi, MPFR_RNDN);
        mpfr_mul(t3, li, zr, MPFR_RNDN);
        mpfr_add(t2, t2, t3, MPFR_RNDN);
        mpfr_mul_2ui(lr, t1, 1, MPFR_RNDN);
        mpfr_mul_2ui(li, t2, 1, MPFR_RNDN);
        // b += 1 / l
        mpfr_sqr(den, lr, MPFR_RNDN);
        // 1 / l is the conjugate of l over |l|^2, which is why the imaginary part is subtracted
        // below. `period` should be the smallest one, as an earlier return of z to 0 would bring l
        // to 0 as well.
        mpfr_sqr(t1, li, MPFR_RNDN);
        mpfr_add(den, den, t1, MPFR_RNDN);
        mpfr_div(t1, lr, den, MPFR_RNDN);
        mpfr_div(t2, li, den, MPFR_RNDN);
        mpfr_add(dr, dr, t1, MPFR_RNDN);
        mpfr_sub(di, di, t2, MPFR_RNDN);
    }
    mpfr_hypot(t1, lr, li, MPFR_RNDN);
    mpfr_sqr(t1, t1, MPFR_RNDN);
    mpfr_hypot(t2, dr, di, MPFR_RNDN);
    mpfr_mul(t1, t1, t2, MPFR_RNDN);
    mpfr_ui_div(t1, 1, t1, MPFR_RNDN);
    const int digits = int(double(bits) * Log10Of2);
    return {text(cr, digits), text(ci, digits), text(t1, 3)};
}

} // namespace vortexa::deep::exact
