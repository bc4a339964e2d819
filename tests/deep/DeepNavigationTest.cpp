#include "DeepNavigation.h"

#include "Navigation.h"
#include "NumberText.h"
#include "WheelZoom.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <string>

using namespace vortexa;
using namespace vortexa::deep;

namespace {

constexpr int W = 384, H = 256;

// (a - b) / width, exactly enough to see a difference far below a pixel.
double offsetInWidths(const std::string& a, const std::string& b, const std::string& width) {
    mpfr_t x, y, w;
    mpfr_inits2(40000, x, y, w, (mpfr_ptr) nullptr);
    mpfr_set_str(x, a.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(y, b.c_str(), 10, MPFR_RNDN);
    mpfr_set_str(w, width.c_str(), 10, MPFR_RNDN);
    mpfr_sub(x, x, y, MPFR_RNDN);
    mpfr_div(x, x, w, MPFR_RNDN);
    const double r = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clears(x, y, w, (mpfr_ptr) nullptr);
    return r;
}

void expectSameView(const DeepView& a, const DeepView& b, double tolerance) {
    EXPECT_NEAR(offsetInWidths(a.re, b.re, b.width), 0, tolerance);
    EXPECT_NEAR(offsetInWidths(a.im, b.im, b.width), 0, tolerance);
    EXPECT_NEAR(offsetInWidths(a.width, b.width, b.width), 0, tolerance);
}

DeepView view(std::string re, std::string im, std::string width) {
    DeepView v;
    v.re = std::move(re);
    v.im = std::move(im);
    v.width = std::move(width);
    return v;
}

} // namespace

// On a view doubles can hold, every gesture lands where the double arithmetic
// puts it.
TEST(DeepNavigation, ShallowGesturesMatchTheDoubleArithmetic) {
    const PlaneView plane{-1.5, -0.5, 0.5, 0.5 + 1.0 / 3}; // 2 wide, H / W of it high
    const DeepView start = deepViewOfPlane(DeepView{}, plane);
    struct Case {
        const char* name;
        DeepView exact;
        PlaneView doubles;
    };
    const Frame band{10, 20, 106, 84};
    const Case cases[] = {
        {"zoom in", deepSelect(start, zoomInFrame(W, H), W, H),
         selectPlane(plane, zoomInFrame(W, H), W, H)},
        {"rubber band", deepSelect(start, band, W, H), selectPlane(plane, band, W, H)},
        {"zoom out", deepZoomOut(start), zoomOutPlane(plane, aspectRatioOf(W, H))},
        {"wheel in", deepWheelZoom(start, 3, 100, 50, W, H),
         wheelZoomPlane(plane, 3, 100, 50, W, H)},
        {"wheel out", deepWheelZoom(start, -2, 0, 255, W, H),
         wheelZoomPlane(plane, -2, 0, 255, W, H)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaneView got = roundedPlane(c.exact, W, H);
        const double width = c.doubles.XTo - c.doubles.XFrom;
        EXPECT_NEAR(got.XFrom, c.doubles.XFrom, width * 1e-6);
        EXPECT_NEAR(got.XTo, c.doubles.XTo, width * 1e-6);
        EXPECT_NEAR(got.YFrom, c.doubles.YFrom, width * 1e-6);
        EXPECT_NEAR(got.YTo, c.doubles.YTo, width * 1e-6);
    }
}

// Wheel in at a pixel and out at the same pixel are inverse when the zoom-in
// frame halves the picture: 700 steps down (past 1e-200) and back must end on
// the starting view, which doubles lose after some 50 steps.
TEST(DeepNavigation, WheelDownPast1e200AndBackReturnsExactly) {
    const DeepView start =
        view("-0.743643887037158704752191506114774", "0.131825904205311970493132056385139", "1e-9");
    const int pixels[][2] = {{5, 7}, {383, 0}, {200, 255}, {17, 130}};
    DeepView v = start;
    for (int i = 0; i < 700; ++i)
        v = deepWheelZoom(v, 1, pixels[i % 4][0], pixels[i % 4][1], W, H);
    EXPECT_LT(core::parseFloat(v.width.substr(v.width.find('e') + 1), '.'), -200);
    EXPECT_TRUE(belowTakeOver(v));
    for (int i = 699; i >= 0; --i)
        v = deepWheelZoom(v, -1, pixels[i % 4][0], pixels[i % 4][1], W, H);
    expectSameView(v, start, 1e-12);
}

// The point under the cursor stays under it at 1e-500, and a rubber band's
// frame becomes the new picture: its corner pixel is the old picture's.
TEST(DeepNavigation, CursorPointAndFrameCornerStayAt1e500) {
    std::string re = "-1.7490930282490863";
    for (int i = 0; i < 52; ++i)
        re += "3141592653";
    const DeepView deep = view(re, "1e-503", "3.2e-500");
    auto pointAt = [](const DeepView& v, int px, int py) {
        // re - w/2 + w px / W and im + h/2 - h py / H, as texts for MPFR.
        mpfr_t x, y, w, t;
        mpfr_inits2(4000, x, y, w, t, (mpfr_ptr) nullptr);
        mpfr_set_str(x, v.re.c_str(), 10, MPFR_RNDN);
        mpfr_set_str(y, v.im.c_str(), 10, MPFR_RNDN);
        mpfr_set_str(w, v.width.c_str(), 10, MPFR_RNDN);
        mpfr_mul_d(t, w, double(px) / W - 0.5, MPFR_RNDN);
        mpfr_add(x, x, t, MPFR_RNDN);
        mpfr_mul_d(t, w, (0.5 - double(py) / H) * H / W, MPFR_RNDN);
        mpfr_add(y, y, t, MPFR_RNDN);
        char* xs = nullptr;
        char* ys = nullptr;
        mpfr_asprintf(&xs, "%.1200Re", x);
        mpfr_asprintf(&ys, "%.1200Re", y);
        std::pair<std::string, std::string> p{xs, ys};
        mpfr_free_str(xs);
        mpfr_free_str(ys);
        mpfr_clears(x, y, w, t, (mpfr_ptr) nullptr);
        return p;
    };
    const DeepView wheeled = deepWheelZoom(deep, 3, 50, 200, W, H);
    EXPECT_NEAR(offsetInWidths(wheeled.width, "4e-501", "4e-501"), 0, 1e-15);
    const auto before = pointAt(deep, 50, 200), after = pointAt(wheeled, 50, 200);
    EXPECT_NEAR(offsetInWidths(after.first, before.first, wheeled.width), 0, 1e-9);
    EXPECT_NEAR(offsetInWidths(after.second, before.second, wheeled.width), 0, 1e-9);

    const DeepView banded = deepSelect(deep, Frame{30, 40, 126, 104}, W, H);
    const auto corner = pointAt(deep, 30, 40), newCorner = pointAt(banded, 0, 0);
    EXPECT_NEAR(offsetInWidths(newCorner.first, corner.first, banded.width), 0, 1e-9);
    EXPECT_NEAR(offsetInWidths(newCorner.second, corner.second, banded.width), 0, 1e-9);
    EXPECT_NEAR(offsetInWidths(banded.width, "8e-501", "8e-501"), 0, 1e-15);
    expectSameView(deepZoomOut(deepZoomOut(banded)), view(banded.re, banded.im, "3.2e-500"), 1e-15);
}
