// Deep points at any offset, and zoom movies resampled from one
// exponential-map strip.
#include "ExpMap.h"
#include "DeepBatch.h"
#include "DeepRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace vortexa::deep;

namespace {

// A spot on the boundary of the set that still has detail at 1e-20.
DeepView spot(const std::string& width) {
    DeepView v;
    v.set = vortexa::SetKind::Mandelbrot;
    v.re = "-1.7598171308048478136108250105617982382439999999";
    v.im = "-0.0125933107997498653837466318432648584503400000";
    v.width = width;
    v.limit = 4036;
    return v;
}

std::vector<core::Colour> paint(const vortexa::PictureJob& job) {
    std::vector<core::Colour> pixels(std::size_t(job.width) * std::size_t(job.height));
    job.painter(std::nullopt, 1)->paintRows(0, job.height, {pixels.data(), job.width, 0}, nullptr);
    return pixels;
}

int largestChannelDifference(core::Colour a, core::Colour b) {
    int largest = 0;
    for (int shift : {0, 8, 16})
        largest = std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return largest;
}

} // namespace

TEST(DeepPoints, PointsAtPixelPlacesAreThosePixels) {
    // Mandelbrot and Julia, with details: the offsets as a pixel's own.
    DeepView julia = spot("3e-12");
    julia.set = vortexa::SetKind::Julia;
    julia.re = "0.1";
    julia.im = "0.6";
    julia.juliaRe = "-0.75";
    julia.juliaIm = "0.1";
    julia.limit = 3000;
    for (const DeepView& view : {spot("4e-14"), julia}) {
        constexpr int W = 24, H = 16;
        const DeepScene scene(view, W, H);
        std::vector<std::uint32_t> counts(W * H), pointCounts(W * H);
        std::vector<vortexa::EscapeDetail> details(W * H), pointDetails(W * H);
        ASSERT_TRUE(
            paintDeepCounts(scene, {0, 0, W, H}, counts.data(), W, details.data(), W, DeepRun{}));
        const Wide width = wideFromText(view.width);
        std::vector<WideComplex> offsets;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                offsets.push_back(wideComplex(width.m * double(2 * x - W) / (2.0 * W),
                                              width.m * double(H - 2 * y) / (2.0 * W), width.e));
        ASSERT_TRUE(paintDeepPoints(scene, offsets.data(), offsets.size(), 7, pointCounts.data(),
                                    pointDetails.data(), DeepRun{}));
        EXPECT_EQ(pointCounts, counts);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(pointDetails[i].smooth, details[i].smooth) << i;
            EXPECT_EQ(pointDetails[i].distance, details[i].distance) << i;
        }
        // Beyond the half diagonal the tables do not hold.
        const WideComplex far = wideComplex(width.m, 0, width.e);
        std::uint32_t count = 0;
        EXPECT_THROW(paintDeepPoints(scene, &far, 1, 1, &count, nullptr, DeepRun{}), DeepViewError);
    }
}

TEST(ExpMap, FramesResampledFromTheStripMatchTheRenderedFrames) {
    // A zoom from 4e-10 beside the spot down to 1e-17 on it: the fixed point
    // lies off the frames' centres.
    DeepMovie movie;
    movie.start = spot("4e-10");
    movie.start.re = "-1.7598171309";
    movie.start.im = "-0.0125933107";
    movie.end = spot("1e-17");
    movie.frames = 7;
    movie.first = 0;
    movie.last = 6;
    DeepPicture picture;
    picture.width = 64;
    picture.height = 48;
    picture.palette = vortexa::Palette::Fire;
    const ExpMapMovie map(picture, movie, 1, nullptr);
    EXPECT_EQ(map.columns() % 8, 0);
    EXPECT_GE(map.columns(), 2 * 3.14159 * 64 * 0.6);
    // Each frame's share of pixels equal to the rendered frame's, and within
    // 48 of 255 in every channel: the bilinear blend of neighbouring cells
    // differs from a pixel where neighbouring counts differ, most in the
    // speckle of frame 3.
    const struct {
        int frame;
        double equal, close;
    } frames[] = {{0, 0.75, 0.95}, {3, 0.1, 0.66}, {5, 0.6, 0.9}, {6, 0.9, 0.99}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        const std::vector<core::Colour> direct =
            paint(deepPictureJob(deepFrameView(movie.start, movie.end, f.frame, 7), picture));
        const std::vector<core::Colour> resampled = paint(map.frameJob(f.frame));
        double equal = 0, close = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) {
            const int d = largestChannelDifference(direct[i], resampled[i]);
            equal += d == 0;
            close += d <= 48;
        }
        EXPECT_GE(equal / double(direct.size()), f.equal);
        EXPECT_GE(close / double(direct.size()), f.close);
    }
}

TEST(ExpMap, AFrameDoesNotDependOnTheFramesARunRenders) {
    DeepMovie movie;
    movie.start = spot("4e-11");
    movie.end = spot("4e-15");
    movie.frames = 9;
    movie.first = 0;
    movie.last = 8;
    DeepPicture picture;
    picture.width = 32;
    picture.height = 24;
    picture.palette = vortexa::Palette::Ocean;
    picture.style.colouring = vortexa::EscapeColouring::Distance;
    const ExpMapMovie whole(picture, movie, 1, nullptr);
    movie.first = movie.last = 5;
    const ExpMapMovie one(picture, movie, 1, nullptr);
    EXPECT_LT(one.rows(), whole.rows());
    EXPECT_EQ(paint(one.frameJob(5)), paint(whole.frameJob(5)));
    // Without a zoom there is no point to map around.
    movie.end = spot("4e-11");
    EXPECT_THROW(ExpMapMovie(picture, movie, 1, nullptr), vortexa::OptionError);
}
