// Supersampled pictures: each pixel is the linear-light average of the
// block it covers in the picture rendered that many times as large, whatever
// the engine, the crop or the band size.

#include "RenderCommand.h"
#include "StartupFile.h"
#include "TempFolder.h"

#include "BandPainter.h"
#include "Bmp.h"
#include "Supersample.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// sRGB's transfer functions as the standard writes them, one pixel at a time.
double toLight(int channel) {
    // The curve has a straight part near black: channel 10 gives 0.0392 and is divided, channel 11
    // gives 0.0431 and already takes the power branch.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Inverse of toLight, rounded to the nearest channel value, so a light of 1 gives 255 again.
int fromLight(double light) {
    const double c = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return int(std::lround(c * 255));
}

// The reference result, worked out apart from the code under test. Both sides of the fine picture
// should be multiples of n, since the division drops any remainder.
core::Bitmap averaged(const core::Bitmap& fine, int n) {
    core::Bitmap out(fine.width() / n, fine.height() / n);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            core::Colour pixel = 0;
            // The three 8-bit channels are averaged separately and put back at the same shift, so
            // their order does not matter here.
            for (int shift = 0; shift < 24; shift += 8) {
                double sum = 0;
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i)
                        sum += toLight(fine.pixel(x * n + i, y * n + j) >> shift & 0xFF);
                // Averaging happens in light, before encoding. For a channel with two samples of 0
                // and two of 255 the mean light is 0.5, which encodes to 188, where a plain mean
                // of the channel values would give about 128.
                pixel |= core::Colour(fromLight(sum / (n * n))) << shift;
            }
            out.setPixel(x, y, pixel);
        }
    return out;
}

// Copies a rectangle out of a picture. It must lie wholly inside b, as nothing is clipped.
core::Bitmap window(const core::Bitmap& b, int left, int top, int width, int height) {
    core::Bitmap out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, b.pixel(left + x, top + y));
    return out;
}

// Joins argument lists. The left one is taken by value, so the caller's list stays unchanged and
// can be used for several runs.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Renders each view twice through the command, once n times as large and once supersampled, then
// averages the large one here and compares. The view's arguments are the same in both runs, so
// only the sampling differs.
TEST(Supersample, EachPixelIsTheLinearAverageOfItsBlockInTheLargerPicture) {
    TempFolder dir;
    dir.write("start.vtx", parameterFile());
    const std::string startFile = dir.file("start.vtx");
    struct Case {
        const char* tag;
        std::vector<std::string> view; // the input's arguments
        int samples;
        std::optional<std::vector<int>> crop; // x, y, width, height
    };
    // A spot on the boundary that still has detail at 1e-25.
    const std::vector<std::string> deepView{
        "--re",         "-1.7598171308048478136108250105617982382439999999",
        "--im",         "-0.0125933107997498653837466318432648584503400000",
        "--width",      "1e-25",
        "--iterations", "3000",
        "--palette",    "ocean"};
    // The first row has no view options: the parameter file itself is the input. Rows with {} at
    // the end compare the whole picture.
    const Case cases[] = {
        {"a parameter file's Mandelbrot set", {startFile}, 3, {}},
        {"a Julia set by its centre",
         {"--set", "julia", "--julia-re", "-0.8", "--julia-im", "0.156", "--re", "0", "--im", "0",
          "--width", "3.2", "--palette", "fire"},
         2,
         {}},
        {"a deep view", deepView, 2, {}},
        {"a crop of a deep view", deepView, 3, std::vector<int>{5, 3, 11, 7}},
    };
    // Kept small because the large run computes n * n times as many pixels: with 3 samples it is
    // 72x48.
    const int width = 24, height = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int n = c.samples;
        const std::string large = dir.file("large.bmp"), smooth = dir.file("smooth.bmp");
        const std::vector<std::string> largeSize{"--quiet", "--size",
                                                 sizeText(width * n, height * n)};
        // The picture must have been written, since it is loaded a few lines below.
        ASSERT_EQ(render(largeSize + c.view + std::vector<std::string>{large}).status, 0);
        std::vector<std::string> args{"--quiet", "--size", sizeText(width, height), "--supersample",
                                      std::to_string(n)};
        core::Bitmap expected = averaged(core::loadBmp(large), n);
        // The crop counts pixels of the final picture, not samples. The rectangle 5,3,11,7 covers
        // columns 5 to 15 and rows 3 to 9 of the 24x16 result, so it is cut from the expected
        // picture after averaging. The large run stays uncropped.
        if (c.crop) {
            const std::vector<int>& r = *c.crop;
            args = args + std::vector<std::string>{
                              "--crop", std::to_string(r[0]) + "," + std::to_string(r[1]) + "," +
                                            std::to_string(r[2]) + "," + std::to_string(r[3])};
            expected = window(expected, r[0], r[1], r[2], r[3]);
        }
        const Outcome run = render(args + c.view + std::vector<std::string>{smooth});
        ASSERT_EQ(run.status, 0) << run.err;
        const core::Bitmap got = core::loadBmp(smooth);
        // The sizes are checked first because the loop below reads both pictures at the same
        // coordinates.
        ASSERT_EQ(got.width(), expected.width());
        ASSERT_EQ(got.height(), expected.height());
        // The match must be exact, with no tolerance for rounding: one differing channel value
        // fails the test and prints its place.
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    }
}

} // namespace

namespace {

// Pixel (x, y) of a Newton picture is sample (2x, 2y) of the finer one: the
// view's pixel fields grow with the size rather than move it.
TEST(Supersample, TheFinerNewtonPictureKeepsThePixelsPlaces) {
    vortexa::FractalPicture picture;
    picture.set = vortexa::SetKind::Newton;
    picture.width = 20;
    picture.height = 14;
    picture.maxIterations = 40;
    // Fractional values make a shift of the view by part of a pixel visible as differing colours.
    picture.newton = {10.5, 6.25, 7.0};
    const vortexa::FractalPicture finer = vortexa::finerPicture(picture, 2);
    core::Bitmap coarse(picture.width, picture.height), fine(finer.width, finer.height);
    // Both pictures are painted straight from the painter, one sample per pixel and without
    // averaging, so single samples can be compared.
    vortexa::makePainter(picture)->paintRows(0, picture.height, {coarse.data(), coarse.width(), 0},
                                             {});
    vortexa::makePainter(finer)->paintRows(0, finer.height, {fine.data(), fine.width(), 0}, {});
    // The last pixel checked, (19, 13), is sample (38, 26) of the finer picture.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            ASSERT_EQ(coarse.pixel(x, y), fine.pixel(2 * x, 2 * y)) << x << "," << y;
}

// The number of samples must be readable from the finished PNG, stored as a text entry next to the
// pixels.
TEST(Supersample, APngKeepsTheSampling) {
    TempFolder dir;
    const std::string out = dir.file("smooth.png");
    ASSERT_EQ(
        render({"--quiet", "--size", "8x6", "--supersample", "4", "--width", "3", out}).status, 0);
    // A missing entry reads as an empty string, so the comparison with "4" also fails when nothing
    // was stored.
    EXPECT_EQ(QImage(QString::fromStdString(out), "PNG").text("Vortexa supersample"), "4");
}

} // namespace
