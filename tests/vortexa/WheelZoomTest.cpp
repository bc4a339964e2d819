#include "WheelZoom.h"
#include "Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace vortexa;

TEST(WheelNotches, GatherWholeNotches) {
    const struct {
        const char* tag;
        std::vector<int> deltas;
        std::vector<int> notches;
    } rows[] = {
        {"one notch away", {120}, {1}},
        {"one notch towards", {-120}, {-1}},
        {"three notches at once", {360}, {3}},
        {"thirds of a notch", {40, 40, 40, 40}, {0, 0, 1, 0}},
        {"the rest carries on", {90, 90, 60}, {0, 1, 1}},
        {"fine steps towards", {-50, -50, -50}, {0, 0, -1}},
        {"a turn taken back", {60, -60, 120}, {0, 0, 1}},
    };
    for (const auto& r : rows) {
        WheelNotches wheel;
        std::vector<int> got;
        for (int d : r.deltas)
            got.push_back(wheel.add(d));
        EXPECT_EQ(got, r.notches) << r.tag;
    }
}

struct Pixel {
    int x, y;
};

long double planeX(const PlaneView& v, int px, int w) {
    return v.XFrom + ((long double)v.XTo - v.XFrom) * px / w;
}
long double planeY(const PlaneView& v, int py, int h) {
    return v.YTo - ((long double)v.YTo - v.YFrom) * py / h;
}

const PlaneView DefaultPlane{-2.5, -2.4, 2.3, 2.4};

TEST(WheelZoomPlane, ThePointUnderTheCursorStays) {
    const struct {
        int w, h;
        Pixel cursor;
        int steps;
    } rows[] = {
        {384, 384, {0, 0}, 1},      {384, 384, {383, 383}, 1}, {384, 384, {100, 300}, 3},
        {384, 384, {100, 300}, -1}, {384, 384, {7, 250}, -4},  {383, 200, {382, 1}, 2},
        {383, 200, {191, 100}, -2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.w << "x" << r.h << " at " << r.cursor.x << ","
                                        << r.cursor.y << ", " << r.steps << " steps");
        const PlaneView after =
            wheelZoomPlane(DefaultPlane, r.steps, r.cursor.x, r.cursor.y, r.w, r.h);
        const long double pixelW = ((long double)after.XTo - after.XFrom) / r.w;
        const long double pixelH = ((long double)after.YTo - after.YFrom) / r.h;
        EXPECT_LT(std::fabs(planeX(after, r.cursor.x, r.w) - planeX(DefaultPlane, r.cursor.x, r.w)),
                  pixelW * 1e-6);
        EXPECT_LT(std::fabs(planeY(after, r.cursor.y, r.h) - planeY(DefaultPlane, r.cursor.y, r.h)),
                  pixelH * 1e-6);
    }
}

TEST(WheelZoomPlane, AStepZoomsByTheMenuFactor) {
    // In: the image over the zoom-in frame, per axis (383 / 191 and 2 for
    // 200); out: twice the range.
    const struct {
        const char* tag;
        int w, h, steps;
        long double xFactor, yFactor;
    } rows[] = {
        {"in, multiple of 4", 384, 384, 1, 2, 2},           {"three in", 384, 384, 3, 8, 8},
        {"in, odd width", 383, 200, 1, 383.0L / 191, 2},    {"out", 384, 384, -1, 0.5L, 0.5L},
        {"two out, odd width", 383, 200, -2, 0.25L, 0.25L},
    };
    const long double w0 = (long double)DefaultPlane.XTo - DefaultPlane.XFrom;
    const long double h0 = (long double)DefaultPlane.YTo - DefaultPlane.YFrom;
    for (const auto& r : rows) {
        const PlaneView v = wheelZoomPlane(DefaultPlane, r.steps, 10, 20, r.w, r.h);
        EXPECT_NEAR(double(w0 / (v.XTo - v.XFrom)), double(r.xFactor), 1e-12) << r.tag;
        EXPECT_NEAR(double(h0 / (v.YTo - v.YFrom)), double(r.yFactor), 1e-12) << r.tag;
    }
}

TEST(WheelZoomPlane, AtTheCentreAStepInIsTheMenuZoomIn) {
    const PlaneView wheel = wheelZoomPlane(DefaultPlane, 1, 192, 192, 384, 384);
    const PlaneView menu = selectPlane(DefaultPlane, zoomInFrame(384, 384), 384, 384);
    EXPECT_DOUBLE_EQ(wheel.XFrom, menu.XFrom);
    EXPECT_DOUBLE_EQ(wheel.XTo, menu.XTo);
    EXPECT_DOUBLE_EQ(wheel.YFrom, menu.YFrom);
    EXPECT_DOUBLE_EQ(wheel.YTo, menu.YTo);
}

TEST(WheelZoomNewton, ThePointUnderTheCursorStays) {
    const NewtonView start = defaultNewtonView(384, 384);
    const struct {
        Pixel cursor;
        int steps;
    } rows[] = {{{192, 192}, 1}, {{0, 383}, 1}, {{100, 300}, 3}, {{100, 300}, -2}, {{383, 0}, -1}};
    auto re = [](const NewtonView& v, int px) {
        return (px - (long double)v.CentreX) / v.SizeConstant;
    };
    auto im = [](const NewtonView& v, int py) {
        return ((long double)v.CentreY - py) / v.SizeConstant;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.cursor.x << "," << r.cursor.y << ", " << r.steps);
        const NewtonView after = wheelZoomNewton(start, r.steps, r.cursor.x, r.cursor.y, 384, 384);
        EXPECT_NEAR(double(after.SizeConstant / start.SizeConstant), std::pow(2.0, r.steps), 1e-9);
        const long double pixel = 1 / (long double)after.SizeConstant;
        EXPECT_LT(std::fabs(re(after, r.cursor.x) - re(start, r.cursor.x)), pixel * 1e-6);
        EXPECT_LT(std::fabs(im(after, r.cursor.y) - im(start, r.cursor.y)), pixel * 1e-6);
    }
}

TEST(WheelZoomNewton, AtTheCentreAStepIsTheMenuZoom) {
    const NewtonView start = defaultNewtonView(384, 384);
    const struct {
        const char* tag;
        int steps;
        Frame frame;
    } rows[] = {{"in", 1, zoomInFrame(384, 384)}, {"out", -1, zoomOutFrame(384, 384)}};
    for (const auto& r : rows) {
        const NewtonView wheel = wheelZoomNewton(start, r.steps, 192, 192, 384, 384);
        const NewtonView menu = selectNewton(start, r.frame, 384);
        EXPECT_EQ(wheel.CentreX, menu.CentreX) << r.tag;
        EXPECT_EQ(wheel.CentreY, menu.CentreY) << r.tag;
        EXPECT_EQ(wheel.SizeConstant, menu.SizeConstant) << r.tag;
    }
}

} // namespace
