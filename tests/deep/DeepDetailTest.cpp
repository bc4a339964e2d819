// The deep engine's escape details: the continuous count and the distance
// estimate against MPFR (z' carried through plain, scaled, kept-aside and
// table steps and rebases), the counts left as they were, and the colourings
// that paint them.
#include "DeepBatch.h"
#include "DeepRender.h"
#include "MpfrRender.h"
#include "NumberText.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

using namespace vortexa::deep;

namespace {

DeepView julia(std::string cRe, std::string cIm, std::string re, std::string im, std::string width,
               std::uint32_t limit) {
    DeepView v = exact::mandelbrot(std::move(re), std::move(im), std::move(width), limit);
    v.set = vortexa::SetKind::Julia;
    v.juliaRe = std::move(cRe);
    v.juliaIm = std::move(cIm);
    return v;
}

// A number 1 + digits * 10^-depth as text, for centres a little off i.
std::string oneAnd(int depth, const std::string& digits) {
    return "1." + std::string(std::size_t(depth - 1), '0') + digits;
}

struct DetailCase {
    const char* tag;
    DeepView view;
    int width, height;
    PixelRect crop;
    long engineBits = 0;  // when the view's own precision falls short
    bool shallow = false; // a Mandelbrot view the double renderer draws too
};

std::vector<DetailCase> detailCases() {
    std::vector<DetailCase> cases;
    cases.push_back({"seahorse valley at 1e-7, where the double renderer draws",
                     exact::mandelbrot("-0.7436438870371587", "0.13182590420531197", "1e-7", 3000),
                     320,
                     240,
                     {0, 0, 8, 6},
                     0,
                     true});
    cases.push_back({"seahorse valley at 5e-11",
                     exact::mandelbrot("-0.7436438870371587", "0.13182590420531197", "5e-11", 3000),
                     320,
                     240,
                     {0, 0, 8, 6}});
    // A period-40 island near -2 beside a reference that escapes: its
    // pixels pass near 0 where the reference does not, and rebase.
    const auto island = exact::findNucleus("-1.9999999999999999999999877", "0", 40, 400);
    cases.push_back(
        {"an island at 1e-46 beside a reference that escapes",
         exact::mandelbrot(exact::sum(island.re, "3e-47", 400), "2e-47", "1.6e-46", 3000),
         240,
         160,
         {96, 84, 8, 6}});
    cases.push_back({"1e-300 beside i, scaled steps",
                     exact::mandelbrot("2.1e-302", oneAnd(302, "9"), "1e-300", 4000),
                     240,
                     160,
                     {110, 72, 6, 4}});
    cases.push_back({"1e-1000 beside i",
                     exact::mandelbrot("-3e-1002", oneAnd(1002, "3"), "1e-1000", 6000),
                     240,
                     160,
                     {114, 74, 4, 3}});
    const auto beta = exact::juliaBeta("-0.123", "0.745", 500);
    cases.push_back({"the rabbit's Julia set at 1e-10",
                     julia("-0.123", "0.745", exact::sum(beta.first, "1.7e-12", 500),
                           exact::sum(beta.second, "-0.9e-12", 500), "1e-10", 3000),
                     240,
                     160,
                     {108, 72, 8, 6}});
    cases.push_back({"the rabbit's Julia set at 1e-100",
                     julia("-0.123", "0.745", exact::sum(beta.first, "1.7e-102", 500),
                           exact::sum(beta.second, "-0.9e-102", 500), "1e-100", 3000),
                     240,
                     160,
                     {108, 72, 8, 6}});
    // z_1 passes 1e-200 from 0, a step kept aside in wide numbers.
    const auto nearZero = exact::juliaOfINearZero(200, 1800);
    cases.push_back({"a Julia step kept aside 1e-200 from 0",
                     julia("0", "1", nearZero.first, nearZero.second, "1e-260", 3000),
                     240,
                     160,
                     {112, 74, 6, 4},
                     1700});
    return cases;
}

struct Painted {
    std::vector<std::uint32_t> counts;
    std::vector<vortexa::EscapeDetail> details;
};

Painted paint(const DeepScene& scene, PixelRect rect, int lanes, bool withDetails) {
    Painted p;
    p.counts.assign(std::size_t(rect.width) * std::size_t(rect.height), 7);
    if (withDetails)
        p.details.resize(p.counts.size());
    DeepRun run;
    run.threads = 2;
    run.lanes = lanes;
    EXPECT_TRUE(paintDeepCounts(scene, rect, p.counts.data(), rect.width,
                                withDetails ? p.details.data() : nullptr, rect.width, run));
    return p;
}

} // namespace

class DetailTable : public ::testing::TestWithParam<int> {};

// Where the exact count is the engine's, the distance lies within 1 % of the
// finite difference's and the continuous count agrees with MPFR's; where
// doubles still draw, with the double renderer's too, so shallow and deep
// pictures join.
TEST_P(DetailTable, DistanceAndContinuousCountAgreeWithMpfr) {
    static const std::vector<DetailCase> cases = detailCases();
    const DetailCase& c = cases[std::size_t(GetParam())];
    SCOPED_TRACE(c.tag);
    const DeepScene scene(c.view, c.width, c.height, c.engineBits);
    const Painted engine = paint(scene, c.crop, 8, true);
    const long bits = (c.engineBits != 0 ? c.engineBits : precisionBits(c.view)) + 128;
    int compared = 0;
    for (int i = 0; i < c.crop.width * c.crop.height; ++i) {
        const int x = c.crop.x + i % c.crop.width, y = c.crop.y + i / c.crop.width;
        const std::uint32_t count = engine.counts[std::size_t(i)];
        const vortexa::EscapeDetail& d = engine.details[std::size_t(i)];
        if (count == DeepBlack) {
            EXPECT_EQ(d.smooth, 0);
            EXPECT_EQ(d.distance, 0);
            continue;
        }
        const exact::Detail truth = exact::mpfrDetail(c.view, c.width, c.height, x, y, 1e-9, bits);
        // A finite difference of 1e-9 spacings reads only distances well
        // above it.
        if (truth.count != count || truth.distance < 1e-4)
            continue;
        ++compared;
        SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y) + ", count " +
                     std::to_string(count));
        EXPECT_NEAR(d.distance / truth.distance, 1, 0.01) << d.distance << " " << truth.distance;
        EXPECT_NEAR(d.smooth, truth.smooth, 1e-6);
        EXPECT_NEAR(std::hypot(d.normalRe, d.normalIm), 1, 1e-12);
        if (c.shallow && truth.distance > 1) {
            // The double renderer's point of the pixel (nearer the set, its
            // own rounding moves its continuous count).
            const auto number = [](const std::string& text) { return core::parseFloat(text, '.'); };
            const double w = number(c.view.width);
            const double re = number(c.view.re) + w * (2.0 * x - c.width) / (2.0 * c.width);
            const double im = number(c.view.im) + w * (c.height - 2.0 * y) / (2.0 * c.width);
            EXPECT_NEAR(d.smooth, vortexa::smoothEscapeCount(0, 0, re, im, int(count)), 1e-5);
        }
    }
    EXPECT_GE(2 * compared, c.crop.width * c.crop.height);
}

INSTANTIATE_TEST_SUITE_P(Views, DetailTable, ::testing::Range(0, 8));

// Details never change a count, and every lane width gives the same details.
TEST(DeepDetail, CountsAndDetailsAreTheSameWithEveryLaneWidth) {
    for (const DetailCase& c : detailCases()) {
        SCOPED_TRACE(c.tag);
        const DeepScene scene(c.view, c.width, c.height, c.engineBits);
        const PixelRect rect{0, 0, c.width, 16};
        const Painted plain = paint(scene, rect, 8, false);
        const Painted eight = paint(scene, rect, 8, true);
        EXPECT_EQ(eight.counts, plain.counts);
        for (int lanes : {4, 0}) {
            const Painted other = paint(scene, rect, lanes, true);
            EXPECT_EQ(other.counts, plain.counts) << lanes;
            EXPECT_EQ(std::memcmp(other.details.data(), eight.details.data(),
                                  eight.details.size() * sizeof(vortexa::EscapeDetail)),
                      0)
                << lanes;
        }
    }
}

// A smooth or distance picture keeps the set black and colours the rest
// otherwise than the count does; the batch job's picture takes its style.
TEST(DeepDetail, ColouringsDifferOutsideTheSet) {
    const DeepView view =
        exact::mandelbrot("-0.7436438870371587", "0.13182590420531197", "5e-11", 3000);
    ASSERT_TRUE(belowTakeOver(view));
    auto picture = [&](vortexa::Palette palette, vortexa::ColourStyle style) {
        DeepPicture p;
        p.width = 96;
        p.height = 64;
        p.palette = palette;
        p.style = style;
        p.threads = 2;
        const auto painter = deepPictureJob(view, p).painter(std::nullopt, 1);
        std::vector<core::Colour> pixels(96 * 64);
        painter->paintRows(0, 64, {pixels.data(), 96, 0}, nullptr);
        return pixels;
    };
    using vortexa::EscapeColouring;
    const auto count = picture(vortexa::Palette::Fire, {});
    for (const auto& [palette, style] :
         {std::tuple{vortexa::Palette::Fire, vortexa::ColourStyle{EscapeColouring::Smooth, {}}},
          std::tuple{vortexa::Palette::Fire, vortexa::ColourStyle{EscapeColouring::Distance, {}}},
          std::tuple{vortexa::Palette::Classic,
                     vortexa::ColourStyle{EscapeColouring::Count, 45.0}}}) {
        const auto other = picture(palette, style);
        const auto base = palette == vortexa::Palette::Fire ? count : picture(palette, {});
        int black = 0, differing = 0;
        for (std::size_t i = 0; i < count.size(); ++i) {
            EXPECT_EQ(other[i] == core::clBlack, base[i] == core::clBlack) << i;
            black += base[i] == core::clBlack;
            differing += other[i] != base[i];
        }
        EXPECT_GT(black, 0);
        EXPECT_GT(2 * differing, int(count.size()) - black)
            << vortexa::colouringName(style.colouring);
    }
}
