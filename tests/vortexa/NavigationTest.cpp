#include "Navigation.h"
#include "NumberText.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using vortexa::Corner;
using vortexa::Frame;
using vortexa::NewtonView;
using vortexa::PlaneView;

using Texts = std::array<std::string, 4>;
using NewtonTexts = std::array<std::string, 3>;

// The edit-box texts of a view: XFrom, XTo, YFrom, YTo as Edit1..Edit4 show them.
Texts texts(const PlaneView& v) {
    return {core::formatGeneral(v.XFrom), core::formatGeneral(v.XTo), core::formatGeneral(v.YFrom),
            core::formatGeneral(v.YTo)};
}

NewtonTexts texts(const NewtonView& v) {
    return {core::formatGeneral(v.CentreX), core::formatGeneral(v.CentreY),
            core::formatGeneral(v.SizeConstant)};
}

constexpr int Side = 384;
const double Square = vortexa::aspectRatioOf(Side, Side);
const PlaneView Default = vortexa::defaultPlaneView(Square);
const NewtonView NewtonDefault = vortexa::defaultNewtonView(Side, Side);

PlaneView zoomIn(const PlaneView& v) {
    return vortexa::selectPlane(v, vortexa::zoomInFrame(Side, Side), Side, Side);
}

TEST(Navigation, PlaneViews) {
    const PlaneView out = vortexa::zoomOutPlane(Default, Square);
    struct Row {
        const char* tag;
        PlaneView view;
        Texts expected;
    } rows[] = {
        {"default view", Default, {"-2,5", "2,3", "-2,4", "2,4"}},
        {"zoom in", zoomIn(Default), {"-1,3", "1,1", "-1,2", "1,2"}},
        {"zoom in twice", zoomIn(zoomIn(Default)), {"-0,7", "0,5", "-0,6", "0,6"}},
        {"zoom out: x bounds carry the 6-byte precision",
         out,
         {"-4,90000000000146", "4,69999999999709", "-4,79999999999927", "4,79999999999927"}},
        {"zoom in after zoom out is not the default view",
         zoomIn(out),
         {"-2,50000000000182", "2,29999999999745", "-2,39999999999964", "2,39999999999964"}},
        {"selection of the top-left quarter",
         vortexa::selectPlane(Default, {0, 0, 192, 192}, Side, Side),
         {"-2,5", "-0,1", "0", "2,4"}},
        {"default view of a tall image keeps square pixels",
         vortexa::defaultPlaneView(vortexa::aspectRatioOf(384, 768)),
         {"-2,5", "2,3", "-4,8", "4,8"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(texts(r.view), r.expected) << r.tag;
}

TEST(Navigation, NewtonViews) {
    struct Row {
        const char* tag;
        NewtonView view;
        NewtonTexts expected;
    } rows[] = {
        {"defaults", NewtonDefault, {"192", "192", "140,159999999916"}},
        {"zoom in doubles the size constant",
         vortexa::selectNewton(NewtonDefault, vortexa::zoomInFrame(Side, Side), Side),
         {"192", "192", "280,319999999832"}},
        {"zoom out halves it",
         vortexa::selectNewton(NewtonDefault, vortexa::zoomOutFrame(Side, Side), Side),
         {"192", "192", "70,0799999999581"}},
        {"selection: only the frame's width sets the scale",
         vortexa::selectNewton(NewtonDefault, {0, 0, 192, 100}, Side),
         {"384", "384", "280,319999999832"}},
        {"defaults of a wide image use its height",
         vortexa::defaultNewtonView(500, 200),
         {"250", "100", "73"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(texts(r.view), r.expected) << r.tag;
}

TEST(Navigation, ZoomFrames) {
    struct Row {
        const char* tag;
        Frame frame, expected;
    } rows[] = {
        {"zoom in, designed image", vortexa::zoomInFrame(384, 384), {96, 96, 288, 288}},
        {"zoom in rounds halves to even", vortexa::zoomInFrame(390, 403), {98, 101, 292, 302}},
        {"zoom out, designed image", vortexa::zoomOutFrame(384, 384), {-192, -192, 576, 576}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.frame.sx, r.expected.sx) << r.tag;
        EXPECT_EQ(r.frame.sy, r.expected.sy) << r.tag;
        EXPECT_EQ(r.frame.ex, r.expected.ex) << r.tag;
        EXPECT_EQ(r.frame.ey, r.expected.ey) << r.tag;
    }
}

TEST(Navigation, DraggedFrameCorner) {
    struct Row {
        const char* tag;
        Corner start, mouse, expected;
        double aspect;
        int w, h;
    } rows[] = {
        {"too wide grows down", {100, 100}, {200, 150}, {200, 200}, Square, 384, 384},
        {"too tall grows right", {100, 100}, {150, 300}, {300, 300}, Square, 384, 384},
        {"held at the bottom, then the right",
         {300, 300},
         {383, 390},
         {384, 384},
         Square,
         384,
         384},
        {"above the start: flat", {100, 100}, {200, 50}, {200, 100}, Square, 384, 384},
        {"left of and below the start: grows right",
         {100, 100},
         {50, 150},
         {150, 150},
         Square,
         384,
         384},
        {"no movement", {100, 100}, {100, 100}, {100, 100}, Square, 384, 384},
        {"wide image, half rounded to even",
         {0, 0},
         {5, 1},
         {5, 2},
         vortexa::aspectRatioOf(384, 192),
         384,
         192},
        {"held at the right edge of a tall image",
         {300, 10},
         {420, 11},
         {384, 178},
         vortexa::aspectRatioOf(384, 768),
         384,
         768},
    };
    for (const Row& r : rows)
        EXPECT_EQ(vortexa::dragCorner(r.start, r.mouse, r.aspect, r.w, r.h), r.expected) << r.tag;
}

TEST(Navigation, OnlyFramesOfTwoPixelsOrMoreApply) {
    const std::pair<Frame, bool> rows[] = {
        {{10, 10, 12, 12}, true},  {{10, 10, 11, 40}, false}, {{10, 10, 40, 11}, false},
        {{10, 10, 10, 10}, false}, {{10, 10, 40, 10}, false},
    };
    for (const auto& [frame, applies] : rows)
        EXPECT_EQ(vortexa::frameApplies(frame), applies)
            << frame.sx << "," << frame.sy << " " << frame.ex << "," << frame.ey;
}

TEST(Navigation, RescaleAfterResize) {
    struct Row {
        const char* tag;
        int w, h;
        NewtonTexts expected;
    } rows[] = {
        {"same size", 384, 384, {"192", "192", "140,159999999916"}},
        {"status line hidden: taller, size constant follows the width",
         384,
         403,
         {"192", "201,499999999884", "140,159999999916"}},
        {"tool bar hidden", 384, 417, {"192", "208,5", "140,159999999916"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(texts(vortexa::rescaleNewton(NewtonDefault, r.w, r.h, Side, Side)), r.expected)
            << r.tag;

    // Maximising and restoring comes back up to the rounding of two ratios.
    const NewtonView big = vortexa::rescaleNewton(NewtonDefault, 1000, 700, Side, Side);
    const NewtonView back = vortexa::rescaleNewton(big, Side, Side, 1000, 700);
    EXPECT_NEAR(back.CentreX, 192, 1e-8);
    EXPECT_NEAR(back.CentreY, 192, 1e-8);
    EXPECT_NEAR(back.SizeConstant, NewtonDefault.SizeConstant, 1e-8);
}

TEST(Navigation, SixByteOverflowIsRaised) {
    const NewtonView huge{192, 192, 1e38};
    EXPECT_THROW(vortexa::selectNewton(huge, vortexa::zoomInFrame(Side, Side), Side),
                 core::FloatError);
    EXPECT_THROW(vortexa::zoomOutPlane({-1e38, -1, 1.5e38, 1}, Square), core::FloatError);
}

} // namespace
