/*
 * Moves and resizes deep views by parsing their decimal texts into MPFR numbers, doing the
 * geometry there and writing the results back as text. Working precision comes from the view
 * itself plus guard bits for the change of width, so a deeper view computes with more bits. The
 * deep results go through withCentre, which picks the digits of the centre from the new width.
 * Conversion from and to double rectangles sits at the end, and only the conversion to doubles
 * loses digits.
 */
#include "DeepNavigation.h"

#include "MpfrNumber.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vortexa::deep {

namespace {

// The view's number text at `bits` (a comma read as the point).
MpfrNumber number(long bits, const std::string& text) {
    return MpfrNumber(bits, normalizedNumber(text, "number"));
}

// Digits that place a pixel of the widest picture inside `width` around a
// coordinate: the bits precisionBits counts, in decimal.
long centreDigits(mpfr_srcptr coordinate, mpfr_srcptr width) {
    // Zero has no exponent to compare, and one digit writes it exactly.
    if (mpfr_zero_p(coordinate))
        return 1;
    // A width that is zero, infinite or NaN has no usable exponent either, so a double's 17 digits
    // are written.
    if (!mpfr_regular_p(width))
        return 17;
    // For coordinate 0.75 (exponent 0) and width 2^-100 (exponent -99) this gives 99 + 64 = 163
    // bits, hence 51 digits. The max keeps a coordinate smaller than the width from lowering the
    // count below 64 bits.
    const long bits = std::max(0L, long(mpfr_get_exp(coordinate) - mpfr_get_exp(width))) + 16 + 48;
    return long(std::ceil(bits * Log10Of2)) + 1;
}

// The width only sets a scale, so its relative precision matters and the digits need not grow with
// depth.
constexpr long WidthDigits = 30;

// Working bits for a view and a change of width by up to 2^extraBits.
long workingBits(const DeepView& view, long extraBits) {
    return precisionBits(view) + 64 + extraBits;
}

// The view with centre (re, im) and width w.
DeepView withCentre(DeepView view, const MpfrNumber& re, const MpfrNumber& im,
                    const MpfrNumber& width) {
    // The digits follow the new width, not the one in view: after a zoom in, the old width would
    // ask for too few.
    view.re = re.text(centreDigits(re.get(), width.get()));
    view.im = im.text(centreDigits(im.get(), width.get()));
    view.width = width.text(WidthDigits);
    return view;
}

} // namespace

DeepView deepSelect(const DeepView& view, const Frame& f, int pictureWidth, int pictureHeight) {
    const long bits = workingBits(view, 20);
    MpfrNumber re = number(bits, view.re);
    MpfrNumber im = number(bits, view.im);
    MpfrNumber w = number(bits, view.width);
    MpfrNumber h(bits);
    MpfrNumber t(bits);
    // re' = re + w * ((sx + ex) / 2W - 1/2), im' = im + h * (1/2 - (sy + ey) / 2H).
    mpfr_mul_si(h.get(), w.get(), pictureHeight, MPFR_RNDN);
    mpfr_div_si(h.get(), h.get(), pictureWidth, MPFR_RNDN);
    // Adding both edges keeps twice the frame's centre an integer, so half pixels survive. A frame
    // from 100 to 300 in a picture 800 wide gives (400 - 800) / 1600, a move left by a quarter of
    // the width.
    mpfr_mul_si(t.get(), w.get(), long(f.sx) + f.ex - pictureWidth, MPFR_RNDN);
    mpfr_div_si(t.get(), t.get(), 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(re.get(), re.get(), t.get(), MPFR_RNDN);
    // The sign is opposite to the x case because pixel rows grow downwards while the imaginary
    // part grows upwards.
    mpfr_mul_si(t.get(), h.get(), long(pictureHeight) - f.sy - f.ey, MPFR_RNDN);
    mpfr_div_si(t.get(), t.get(), 2L * pictureHeight, MPFR_RNDN);
    mpfr_add(im.get(), im.get(), t.get(), MPFR_RNDN);
    // The width is replaced last, since both moves of the centre use the old one. The frame needs
    // ex > sx for a positive result.
    mpfr_mul_si(w.get(), w.get(), long(f.ex) - f.sx, MPFR_RNDN);
    mpfr_div_si(w.get(), w.get(), pictureWidth, MPFR_RNDN);
    return withCentre(view, re, im, w);
}

DeepView deepZoomOut(const DeepView& view) {
    const long bits = workingBits(view, 4);
    MpfrNumber re = number(bits, view.re);
    MpfrNumber im = number(bits, view.im);
    MpfrNumber w = number(bits, view.width);
    mpfr_mul_2si(w.get(), w.get(), 1, MPFR_RNDN);
    return withCentre(view, re, im, w);
}

DeepView deepWheelZoom(const DeepView& view, int steps, int px, int py, int pictureWidth,
                       int pictureHeight) {
    const Frame in = zoomInFrame(pictureWidth, pictureHeight);
    // Each step may change the width by its own factor, so the guard bits grow with the number of
    // steps.
    const long bits = workingBits(view, 20L * std::abs(steps) + 4);
    MpfrNumber re = number(bits, view.re);
    MpfrNumber im = number(bits, view.im);
    MpfrNumber w = number(bits, view.width);
    // The new width gets its own number because the move of the centre needs the old and new
    // widths together.
    MpfrNumber w2 = number(bits, view.width);
    MpfrNumber t(bits);
    for (int i = std::abs(steps); i > 0; --i) {
        if (steps > 0) {
            mpfr_mul_si(w2.get(), w2.get(), long(in.ex) - in.sx, MPFR_RNDN);
            mpfr_div_si(w2.get(), w2.get(), pictureWidth, MPFR_RNDN);
        } else {
            mpfr_mul_2si(w2.get(), w2.get(), 1, MPFR_RNDN);
        }
    }
    // The point under (px, py) stays: re' = re + (w - w') (px / W - 1/2),
    // im' = im + (h - h') (1/2 - py / H) with h = w H / W.
    mpfr_sub(t.get(), w.get(), w2.get(), MPFR_RNDN);
    // At px = 600 of 800 this is (1200 - 800) / 1600, so the centre moves right by a quarter of
    // the width lost. Zooming out makes the difference negative and moves it the other way.
    mpfr_mul_si(t.get(), t.get(), 2L * px - pictureWidth, MPFR_RNDN);
    mpfr_div_si(t.get(), t.get(), 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(re.get(), re.get(), t.get(), MPFR_RNDN);
    mpfr_sub(t.get(), w.get(), w2.get(), MPFR_RNDN);
    mpfr_mul_si(t.get(), t.get(), long(pictureHeight) - 2L * py, MPFR_RNDN);
    // Dividing by the picture's width is right here: the height difference is (w - w') H / W, and
    // its H cancels the one in (H - 2 py) / 2H.
    mpfr_div_si(t.get(), t.get(), 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(im.get(), im.get(), t.get(), MPFR_RNDN);
    return withCentre(view, re, im, w2);
}

DeepView deepViewOfPlane(const DeepView& base, const PlaneView& plane) {
    // Sums and differences of doubles are exact at this precision.
    constexpr long Bits = 2200;
    MpfrNumber a(Bits);
    MpfrNumber b(Bits);
    MpfrNumber re(Bits);
    MpfrNumber im(Bits);
    MpfrNumber w(Bits);
    mpfr_set_d(a.get(), plane.XFrom, MPFR_RNDN);
    mpfr_set_d(b.get(), plane.XTo, MPFR_RNDN);
    mpfr_add(re.get(), a.get(), b.get(), MPFR_RNDN);
    mpfr_div_2si(re.get(), re.get(), 1, MPFR_RNDN);
    mpfr_sub(w.get(), b.get(), a.get(), MPFR_RNDN);
    // a and b are reused for the y edges, so the width had to be taken before this. The y edges
    // give only the centre; their distance is dropped because a deep view's height follows from
    // its width and the picture's shape.
    mpfr_set_d(a.get(), plane.YFrom, MPFR_RNDN);
    mpfr_set_d(b.get(), plane.YTo, MPFR_RNDN);
    mpfr_add(im.get(), a.get(), b.get(), MPFR_RNDN);
    mpfr_div_2si(im.get(), im.get(), 1, MPFR_RNDN);
    return withCentre(base, re, im, w);
}

PlaneView roundedPlane(const DeepView& view, int pictureWidth, int pictureHeight) {
    const long bits = workingBits(view, 0);
    MpfrNumber re = number(bits, view.re);
    MpfrNumber im = number(bits, view.im);
    MpfrNumber w = number(bits, view.width);
    MpfrNumber h(bits);
    MpfrNumber t(bits);
    mpfr_mul_si(h.get(), w.get(), pictureHeight, MPFR_RNDN);
    mpfr_div_si(h.get(), h.get(), pictureWidth, MPFR_RNDN);
    // Both extents are halved in place, so from here on w and h are distances from the centre to
    // the edges.
    mpfr_div_2si(w.get(), w.get(), 1, MPFR_RNDN);
    mpfr_div_2si(h.get(), h.get(), 1, MPFR_RNDN);
    PlaneView p;
    mpfr_sub(t.get(), re.get(), w.get(), MPFR_RNDN);
    // Each edge is rounded once, after the exact sum. A view finer than the doubles' spacing
    // collapses: centre 1 with width 1e-20 gives XFrom = XTo = 1.
    p.XFrom = mpfr_get_d(t.get(), MPFR_RNDN);
    mpfr_add(t.get(), re.get(), w.get(), MPFR_RNDN);
    p.XTo = mpfr_get_d(t.get(), MPFR_RNDN);
    mpfr_sub(t.get(), im.get(), h.get(), MPFR_RNDN);
    p.YFrom = mpfr_get_d(t.get(), MPFR_RNDN);
    mpfr_add(t.get(), im.get(), h.get(), MPFR_RNDN);
    p.YTo = mpfr_get_d(t.get(), MPFR_RNDN);
    return p;
}

} // namespace vortexa::deep
