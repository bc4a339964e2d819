#include "DeepNavigation.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vortexa::deep {

namespace {

class Number {
public:
    explicit Number(long bits) { mpfr_init2(v_, bits); }
    Number(long bits, const std::string& text) : Number(bits) {
        mpfr_set_str(v_, normalizedNumber(text, "number").c_str(), 10, MPFR_RNDN);
    }
    ~Number() { mpfr_clear(v_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr operator*() { return v_; }

private:
    mpfr_t v_;
};

// The text of x with `digits` significant digits, trailing zeros dropped:
// "d.ddde-N" (or "0").
std::string text(mpfr_ptr x, long digits) {
    if (mpfr_zero_p(x))
        return "0";
    mpfr_exp_t exponent = 0;
    char* raw =
        mpfr_get_str(nullptr, &exponent, 10, std::size_t(std::max(digits, 2L)), x, MPFR_RNDN);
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

// Digits that place a pixel of the widest picture inside `width` around a
// coordinate: the bits precisionBits counts, in decimal.
long centreDigits(mpfr_ptr coordinate, mpfr_ptr width) {
    if (mpfr_zero_p(coordinate))
        return 1;
    if (!mpfr_regular_p(width))
        return 17;
    const long bits = std::max(0L, long(mpfr_get_exp(coordinate) - mpfr_get_exp(width))) + 16 + 48;
    return long(std::ceil(bits * 0.30103)) + 1;
}

constexpr long WidthDigits = 30;

// Working bits for a view and a change of width by up to 2^extraBits.
long workingBits(const DeepView& view, long extraBits) {
    return precisionBits(view) + 64 + extraBits;
}

// The view with centre (re, im) and width w.
DeepView withCentre(DeepView view, mpfr_ptr re, mpfr_ptr im, mpfr_ptr width) {
    view.re = text(re, centreDigits(re, width));
    view.im = text(im, centreDigits(im, width));
    view.width = text(width, WidthDigits);
    return view;
}

} // namespace

DeepView deepSelect(const DeepView& view, const Frame& f, int pictureWidth, int pictureHeight) {
    const long bits = workingBits(view, 20);
    Number re(bits, view.re), im(bits, view.im), w(bits, view.width), h(bits), t(bits);
    // re' = re + w * ((sx + ex) / 2W - 1/2), im' = im + h * (1/2 - (sy + ey) / 2H).
    mpfr_mul_si(*h, *w, pictureHeight, MPFR_RNDN);
    mpfr_div_si(*h, *h, pictureWidth, MPFR_RNDN);
    mpfr_mul_si(*t, *w, long(f.sx) + f.ex - pictureWidth, MPFR_RNDN);
    mpfr_div_si(*t, *t, 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(*re, *re, *t, MPFR_RNDN);
    mpfr_mul_si(*t, *h, long(pictureHeight) - f.sy - f.ey, MPFR_RNDN);
    mpfr_div_si(*t, *t, 2L * pictureHeight, MPFR_RNDN);
    mpfr_add(*im, *im, *t, MPFR_RNDN);
    mpfr_mul_si(*w, *w, long(f.ex) - f.sx, MPFR_RNDN);
    mpfr_div_si(*w, *w, pictureWidth, MPFR_RNDN);
    return withCentre(view, *re, *im, *w);
}

DeepView deepZoomOut(const DeepView& view) {
    const long bits = workingBits(view, 4);
    Number re(bits, view.re), im(bits, view.im), w(bits, view.width);
    mpfr_mul_2si(*w, *w, 1, MPFR_RNDN);
    return withCentre(view, *re, *im, *w);
}

DeepView deepWheelZoom(const DeepView& view, int steps, int px, int py, int pictureWidth,
                       int pictureHeight) {
    const Frame in = zoomInFrame(pictureWidth, pictureHeight);
    const long bits = workingBits(view, 20L * std::abs(steps) + 4);
    Number re(bits, view.re), im(bits, view.im), w(bits, view.width), w2(bits, view.width);
    Number t(bits);
    for (int i = std::abs(steps); i > 0; --i) {
        if (steps > 0) {
            mpfr_mul_si(*w2, *w2, long(in.ex) - in.sx, MPFR_RNDN);
            mpfr_div_si(*w2, *w2, pictureWidth, MPFR_RNDN);
        } else {
            mpfr_mul_2si(*w2, *w2, 1, MPFR_RNDN);
        }
    }
    // The point under (px, py) stays: re' = re + (w - w') (px / W - 1/2),
    // im' = im + (h - h') (1/2 - py / H) with h = w H / W.
    mpfr_sub(*t, *w, *w2, MPFR_RNDN);
    mpfr_mul_si(*t, *t, 2L * px - pictureWidth, MPFR_RNDN);
    mpfr_div_si(*t, *t, 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(*re, *re, *t, MPFR_RNDN);
    mpfr_sub(*t, *w, *w2, MPFR_RNDN);
    mpfr_mul_si(*t, *t, long(pictureHeight) - 2L * py, MPFR_RNDN);
    mpfr_div_si(*t, *t, 2L * pictureWidth, MPFR_RNDN);
    mpfr_add(*im, *im, *t, MPFR_RNDN);
    return withCentre(view, *re, *im, *w2);
}

DeepView deepViewOfPlane(const DeepView& base, const PlaneView& plane) {
    // Sums and differences of doubles are exact at this precision.
    constexpr long Bits = 2200;
    Number a(Bits), b(Bits), re(Bits), im(Bits), w(Bits);
    mpfr_set_d(*a, plane.XFrom, MPFR_RNDN);
    mpfr_set_d(*b, plane.XTo, MPFR_RNDN);
    mpfr_add(*re, *a, *b, MPFR_RNDN);
    mpfr_div_2si(*re, *re, 1, MPFR_RNDN);
    mpfr_sub(*w, *b, *a, MPFR_RNDN);
    mpfr_set_d(*a, plane.YFrom, MPFR_RNDN);
    mpfr_set_d(*b, plane.YTo, MPFR_RNDN);
    mpfr_add(*im, *a, *b, MPFR_RNDN);
    mpfr_div_2si(*im, *im, 1, MPFR_RNDN);
    return withCentre(base, *re, *im, *w);
}

PlaneView roundedPlane(const DeepView& view, int pictureWidth, int pictureHeight) {
    const long bits = workingBits(view, 0);
    Number re(bits, view.re), im(bits, view.im), w(bits, view.width), h(bits), t(bits);
    mpfr_mul_si(*h, *w, pictureHeight, MPFR_RNDN);
    mpfr_div_si(*h, *h, pictureWidth, MPFR_RNDN);
    mpfr_div_2si(*w, *w, 1, MPFR_RNDN);
    mpfr_div_2si(*h, *h, 1, MPFR_RNDN);
    PlaneView p;
    mpfr_sub(*t, *re, *w, MPFR_RNDN);
    p.XFrom = mpfr_get_d(*t, MPFR_RNDN);
    mpfr_add(*t, *re, *w, MPFR_RNDN);
    p.XTo = mpfr_get_d(*t, MPFR_RNDN);
    mpfr_sub(*t, *im, *h, MPFR_RNDN);
    p.YFrom = mpfr_get_d(*t, MPFR_RNDN);
    mpfr_add(*t, *im, *h, MPFR_RNDN);
    p.YTo = mpfr_get_d(*t, MPFR_RNDN);
    return p;
}

} // namespace vortexa::deep
