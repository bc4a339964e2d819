// The engine against exact arithmetic, against the shallow renderer, and
// against itself (bands, crops, threads, reused orbits).
#include "DeepRender.h"
#include "DeepNavigation.h"
#include "DeepViewFile.h"
#include "MpfrRender.h"
#include "NumberText.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

using namespace vortexa::deep;

namespace {

DeepRun threadsRun(int threads) {
    DeepRun run;
    run.threads = threads;
    return run;
}

std::vector<std::uint32_t> engineCounts(const DeepView& view, int w, int h, PixelRect rect,
                                        int threads = 2, long bits = 0) {
    const DeepScene scene(view, w, h, bits);
    std::vector<std::uint32_t> out(std::size_t(rect.width) * std::size_t(rect.height), 7);
    EXPECT_TRUE(paintDeepCounts(scene, rect, out.data(), rect.width, threadsRun(threads)));
    return out;
}

// Counts as rows of text, for a failure message.
std::string picture(const std::vector<std::uint32_t>& a, int w) {
    std::string s;
    char cell[16];
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == DeepBlack)
            std::snprintf(cell, sizeof cell, "     #");
        else
            std::snprintf(cell, sizeof cell, "%6u", a[i]);
        s += cell;
        if (int(i % std::size_t(w)) == w - 1)
            s += '\n';
    }
    return s;
}

// At least 99.9 % equal, and no two differing pixels side by side (a patch
// would be a glitch, not rounding on the set's boundary).
void expectAgreement(const std::vector<std::uint32_t>& engine,
                     const std::vector<std::uint32_t>& truth, int w) {
    ASSERT_EQ(engine.size(), truth.size());
    std::size_t differing = 0;
    bool patch = false;
    for (std::size_t i = 0; i < engine.size(); ++i) {
        if (engine[i] == truth[i])
            continue;
        ++differing;
        const std::size_t x = i % std::size_t(w);
        if ((x + 1 < std::size_t(w) && i + 1 < engine.size() && engine[i + 1] != truth[i + 1]) ||
            (i + std::size_t(w) < engine.size() &&
             engine[i + std::size_t(w)] != truth[i + std::size_t(w)]))
            patch = true;
    }
    EXPECT_GE(1000 * (engine.size() - differing), 999 * engine.size())
        << differing << " differ\nengine:\n"
        << picture(engine, w) << "exact:\n"
        << picture(truth, w);
    EXPECT_FALSE(patch) << "engine:\n" << picture(engine, w) << "exact:\n" << picture(truth, w);
}

// A number 1 + digits * 10^-depth as text, for centres a little off i.
std::string oneAnd(int depth, const std::string& digits) {
    return "1." + std::string(std::size_t(depth - 1), '0') + digits;
}

struct CropCase {
    const char* tag;
    DeepView view;
    int width, height;
    PixelRect crop;
    long engineBits = 0; // when the view's own precision falls short
    long exactBits = 0;  // 0: the engine's plus 64
    bool long_ = false;  // run only with DEEP_LONG set (the benchmark's depths)
};

// The rabbit's Julia set 1e-100 wide, just beside its repelling fixed point.
DeepView rabbitNearItsFixedPoint() {
    DeepView julia;
    julia.set = vortexa::SetKind::Julia;
    julia.juliaRe = "-0.123";
    julia.juliaIm = "0.745";
    const auto beta = exact::juliaBeta(julia.juliaRe, julia.juliaIm, 500);
    julia.re = exact::sum(beta.first, "1.7e-102", 500);
    julia.im = exact::sum(beta.second, "-0.9e-102", 500);
    julia.width = "1e-100";
    julia.limit = 3000;
    return julia;
}

std::vector<CropCase> cropCases() {
    std::vector<CropCase> cases;
    cases.push_back({"seahorse valley just below the take-over width",
                     exact::mandelbrot("-0.7436438870371587", "0.13182590420531197", "5e-11", 3000),
                     320,
                     240,
                     {0, 0, 40, 30}});
    cases.push_back({"1e-50 beside the Misiurewicz point i",
                     exact::mandelbrot("1.3e-52", oneAnd(52, "7"), "1e-50", 3000),
                     240,
                     160,
                     {100, 70, 24, 16}});
    cases.push_back({"1e-300 where doubles' exponents end",
                     exact::mandelbrot("2.1e-302", oneAnd(302, "9"), "1e-300", 4000),
                     240,
                     160,
                     {110, 72, 16, 12}});
    cases.push_back({"1e-1000 beside i",
                     exact::mandelbrot("-3e-1002", oneAnd(1002, "3"), "1e-1000", 6000),
                     240,
                     160,
                     {114, 74, 12, 8}});

    // A period-40 island on the antenna near -2: the reference sits at the
    // nucleus (its orbit returns to 0 exactly, every step near |z| = 2).
    const auto island = exact::findNucleus("-1.9999999999999999999999877", "0", 40, 400);
    cases.push_back({"a minibrot of period 40 at 4e-47 on the antenna",
                     exact::mandelbrot(island.re, "0", island.size, 3000),
                     240,
                     160,
                     {220, 70, 20, 12}});
    cases.push_back({"deep inside that minibrot: periodic interior",
                     exact::mandelbrot(island.re, "0", "1e-52", 3000),
                     240,
                     160,
                     {100, 60, 12, 8}});
    // The reference lies outside the island and escapes; the island's pixels
    // pass near 0 where the reference does not, which only rebasing survives.
    cases.push_back(
        {"the island beside a reference that escapes",
         exact::mandelbrot(exact::sum(island.re, "3e-47", 400), "2e-47", "1.6e-46", 3000),
         240,
         160,
         {60, 60, 24, 16}});
    cases.push_back({"a seahorse minibrot off-centre, rebasing needed",
                     exact::mandelbrot("-0.743643887037158704752191506114774",
                                       "0.131825904205311970493132056385139", "6e-30", 6000),
                     240,
                     160,
                     {0, 0, 24, 16}});

    const DeepView julia = rabbitNearItsFixedPoint();
    cases.push_back({"the rabbit's Julia set at 1e-100", julia, 240, 160, {108, 72, 20, 12}});

    // z_1 passes 1e-200 from 0, far inside the steps kept aside, while the
    // pixels differ there by 1e-260: they survive only in wide numbers. z_2
    // lies 1e-460 from the Julia set, beyond the width's own precision.
    DeepView tiny;
    tiny.set = vortexa::SetKind::Julia;
    tiny.juliaRe = "0";
    tiny.juliaIm = "1";
    std::tie(tiny.re, tiny.im) = exact::juliaOfINearZero(200, 1800);
    tiny.width = "1e-260";
    tiny.limit = 3000;
    cases.push_back(
        {"a Julia step kept aside 1e-200 from 0", tiny, 240, 160, {112, 74, 16, 12}, 1700});

    // Chaotic: about one pixel in twenty changes its exact count under a
    // millionth of the pixel spacing; (117, 6) is one of them.
    cases.push_back({"chaotic seahorse minibrot surroundings at 1e-30",
                     exact::mandelbrot("-0.743643887037158704752191506114774",
                                       "0.131825904205311970493132056385139", "1e-30", 50000),
                     128,
                     128,
                     {112, 4, 8, 4}});

    // The published benchmark's locations, small crops at 1024 x 1024.
    struct Location {
        const char* name;
        PixelRect crop;
        int size;
        long exactBits;
    };
    for (const Location& l :
         {Location{"1e14", {508, 508, 8, 8}, 1024, 0}, Location{"1e50", {511, 511, 2, 2}, 1024, 0},
          Location{"5e113", {511, 511, 2, 2}, 1024, 0},
          Location{"5e227", {511, 511, 2, 1}, 1024, 0},
          Location{"4e533", {511, 511, 2, 2}, 1024, 0},
          // Exact arithmetic settles there from 3768 bits.
          Location{"1e1086", {0, 0, 2, 1}, 64, 4400},
          Location{"1e1086", {32, 32, 1, 1}, 64, 4400}}) {
        std::ifstream file(std::string(DEEP_LOCATIONS) + "/" + l.name + ".vtxd", std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        cases.push_back({l.name, readDeepViewFile(bytes.str()), l.size, l.size, l.crop, 0,
                         l.exactBits, std::string(l.name) != "1e14"});
    }
    return cases;
}

// Exact wherever exact arithmetic itself is stable: a pixel may differ only
// when its exact count changes as its point moves by a millionth of the
// pixel spacing, which no engine of finite precision can follow.
void expectExactWhereStable(const DeepView& view, int w, int h, PixelRect crop,
                            const std::vector<std::uint32_t>& engine, long exactBits) {
    const auto truth = exact::mpfrCounts(view, w, h, crop, 2, exactBits);
    ASSERT_EQ(engine.size(), truth.size());
    for (std::size_t i = 0; i < engine.size(); ++i) {
        if (engine[i] == truth[i])
            continue;
        const int x = crop.x + int(i % std::size_t(crop.width));
        const int y = crop.y + int(i / std::size_t(crop.width));
        bool stable = true;
        for (const auto& [moveX, moveY] : {std::pair{1e-6, 0.0}, std::pair{-1e-6, 0.0},
                                           std::pair{0.0, 1e-6}, std::pair{0.0, -1e-6}})
            stable = stable && exact::mpfrCounts(view, w, h, {x, y, 1, 1}, 1, exactBits, moveX,
                                                 moveY)[0] == truth[i];
        EXPECT_FALSE(stable) << "pixel " << x << "," << y << ": engine " << engine[i] << ", exact "
                             << truth[i] << "\nengine:\n"
                             << picture(engine, crop.width) << "exact:\n"
                             << picture(truth, crop.width);
    }
    if (std::getenv("DEEP_SHOW"))
        std::printf("%s", picture(engine, crop.width).c_str());
}

} // namespace

class CropTable : public ::testing::TestWithParam<int> {};

TEST_P(CropTable, ExactWhereExactArithmeticIsStable) {
    static const std::vector<CropCase> cases = cropCases();
    const CropCase& c = cases[std::size_t(GetParam())];
    SCOPED_TRACE(c.tag);
    if (c.long_ && !std::getenv("DEEP_LONG"))
        GTEST_SKIP() << "a benchmark depth: set DEEP_LONG to run it";
    const long exactBits = c.exactBits != 0    ? c.exactBits
                           : c.engineBits != 0 ? c.engineBits + 64
                                               : 0;
    expectExactWhereStable(c.view, c.width, c.height, c.crop,
                           engineCounts(c.view, c.width, c.height, c.crop, 2, c.engineBits),
                           exactBits);
}

INSTANTIATE_TEST_SUITE_P(Views, CropTable, ::testing::Range(0, 18));

// The shallow renderer's counts of a Mandelbrot view: its own corner
// stepping and escapeCount, as the picture engine computes them.
std::vector<std::uint32_t> shallowCounts(double re, double im, double width, int w, int h,
                                         int limit) {
    const vortexa::PlaneView view{re - width / 2, im - width * h / w / 2, re + width / 2,
                                  im + width * h / w / 2};
    const double stepX = vortexa::planeStepX(view, w), stepY = vortexa::planeStepY(view, h);
    std::vector<std::uint32_t> out;
    double y = view.YTo;
    for (int py = 0; py < h; ++py) {
        double x = view.XFrom;
        for (int px = 0; px < w; ++px) {
            const int k = vortexa::escapeCount(0, 0, x, y, limit);
            out.push_back(k == vortexa::EscapeBlack ? DeepBlack : std::uint32_t(k));
            x = x + stepX;
        }
        y = y - stepY;
    }
    return out;
}

TEST(DeepRender, AgreesWithTheShallowRendererAroundTheTakeOver) {
    struct Spot {
        const char* tag;
        double re, im;
    };
    for (const Spot& spot : {Spot{"seahorse valley", -0.7436438870371587, 0.13182590420531197},
                             Spot{"beside i", 1e-10, 1.0000000001}}) {
        const double takeOver =
            TakeOverRelativeWidth * std::max({1.0, std::fabs(spot.re), std::fabs(spot.im)});
        for (double factor : {2.0, 0.5}) {
            SCOPED_TRACE(std::string(spot.tag) + (factor > 1 ? ", above" : ", below"));
            char width[32], re[32], im[32];
            std::snprintf(width, sizeof width, "%.17g", takeOver * factor);
            std::snprintf(re, sizeof re, "%.17g", spot.re);
            std::snprintf(im, sizeof im, "%.17g", spot.im);
            const DeepView view = exact::mandelbrot(re, im, width, vortexa::MaxIterationLimit);
            EXPECT_EQ(belowTakeOver(view), factor < 1);
            const int w = 160, h = 120;
            const auto shallow = shallowCounts(spot.re, spot.im, core::parseFloat(width, '.'), w, h,
                                               vortexa::MaxIterationLimit);
            expectAgreement(engineCounts(view, w, h, {0, 0, w, h}), shallow, w);
        }
    }
}

// c = -2 + iy with y near 1e-202 escapes at once (|c|^2 = 4 + y^2), though
// |c|^2 rounds to 4 in doubles; its neighbours on either side agree too.
TEST(DeepRender, TheColumnThroughMinusTwoEscapesExactly) {
    const DeepView view = exact::mandelbrot("-2", "0", "1e-200", 3000);
    const PixelRect columns{63, 0, 3, 128};
    const auto engine = engineCounts(view, 128, 128, columns);
    EXPECT_EQ(engine, exact::mpfrCounts(view, 128, 128, columns)) << picture(engine, 3);
    for (int y = 0; y < 128; ++y)
        EXPECT_EQ(engine[std::size_t(3 * y + 1)], y == 64 ? DeepBlack : 1u) << y;
}

TEST(DeepRender, CropsBandsAndThreadsGiveTheWholePicturesCounts) {
    const DeepView view = exact::mandelbrot("-3e-62", oneAnd(62, "3"), "1e-60", 3000);
    const int w = 64, h = 48;
    const auto whole = engineCounts(view, w, h, {0, 0, w, h}, 2);
    EXPECT_EQ(engineCounts(view, w, h, {0, 0, w, h}, 1), whole);
    const PixelRect crop{13, 9, 30, 20};
    const auto part = engineCounts(view, w, h, crop, 2);
    for (int y = 0; y < crop.height; ++y)
        for (int x = 0; x < crop.width; ++x)
            ASSERT_EQ(part[std::size_t(y * crop.width + x)],
                      whole[std::size_t((crop.y + y) * w + crop.x + x)])
                << x << "," << y;
    // Two bands into one buffer with the picture's stride.
    const DeepScene scene(view, w, h);
    std::vector<std::uint32_t> bands(std::size_t(w * h));
    EXPECT_TRUE(paintDeepCounts(scene, {0, 0, w, 20}, bands.data(), w, threadsRun(2)));
    EXPECT_TRUE(
        paintDeepCounts(scene, {0, 20, w, h - 20}, bands.data() + 20 * w, w, threadsRun(2)));
    EXPECT_EQ(bands, whole);
}

TEST(DeepRender, FramesSharingACentreReuseTheOrbit) {
    const DeepView wide = exact::mandelbrot("-3e-62", oneAnd(62, "3"), "1e-58", 3000);
    DeepView narrow = wide;
    narrow.width = "1e-60";
    const DeepScene first(wide, 64, 48, precisionBits(narrow));
    const DeepScene second(narrow, 64, 48, first);
    EXPECT_TRUE(second.reused());
    std::vector<std::uint32_t> reused(64 * 48), fresh(64 * 48);
    paintDeepCounts(second, {0, 0, 64, 48}, reused.data(), 64, threadsRun(2));
    paintDeepCounts(DeepScene(narrow, 64, 48), {0, 0, 64, 48}, fresh.data(), 64, threadsRun(2));
    EXPECT_EQ(reused, fresh);
    // A wider frame after a narrow one needs tables for larger offsets.
    EXPECT_FALSE(DeepScene(wide, 64, 48, DeepScene(narrow, 64, 48)).reused());
    DeepView elsewhere = narrow;
    elsewhere.re = "-4e-62";
    EXPECT_FALSE(DeepScene(elsewhere, 64, 48, first).reused());
    EXPECT_FALSE(DeepScene(narrow, 64, 48, DeepScene(wide, 64, 48)).reused())
        << "the wide frame's precision is too low for the narrow one";
}

// A view the user moved to (a notch off the centre, notches at it, a zoom
// out, a higher limit) draws from the earlier view's orbit, iterated on and
// its tables built again where the new view needs it, and stays as exact as
// a fresh orbit.
TEST(DeepRender, AMovedViewDrawsFromTheEarlierOrbitExactly) {
    const DeepView seahorse =
        exact::mandelbrot("-0.7436438870371587", "0.13182590420531197", "5e-11", 3000);
    const DeepView besideI = exact::mandelbrot("1.3e-52", oneAnd(52, "7"), "1e-50", 3000);
    const auto island = exact::findNucleus("-1.9999999999999999999999877", "0", 40, 400);
    const DeepView julia = rabbitNearItsFixedPoint();
    struct Move {
        const char* tag;
        DeepView from;
        int steps, x, y; // wheel notches about pixel (x, y)
        PixelRect crop;
        std::uint32_t limit = 0; // 0: the earlier view's
    };
    const int w = 240, h = 160;
    for (const Move& m : {
             Move{"a notch off the centre", seahorse, 1, 150, 60, {0, 0, 16, 10}},
             Move{"four notches near the centre", seahorse, 4, 130, 84, {100, 60, 16, 10}},
             Move{"a zoom out", besideI, -1, 110, 75, {104, 70, 16, 10}},
             Move{"beside the periodic point replacing an escaping centre",
                  exact::mandelbrot(exact::sum(island.re, "3e-47", 400), "2e-47", "1.6e-46", 3000),
                  1,
                  100,
                  90,
                  {60, 60, 16, 10}},
             Move{"the rabbit's Julia set", julia, 1, 140, 70, {108, 72, 16, 10}},
             Move{"a notch with a higher limit: the orbit iterated on",
                  seahorse,
                  1,
                  150,
                  60,
                  {0, 0, 16, 10},
                  9000},
         }) {
        SCOPED_TRACE(m.tag);
        const DeepScene earlier = DeepScene::explored(m.from, w, h, nullptr);
        DeepView view = deepWheelZoom(m.from, m.steps, m.x, m.y, w, h);
        view.limit = m.limit != 0 ? m.limit : view.limit;
        const DeepScene moved = DeepScene::explored(view, w, h, &earlier);
        EXPECT_TRUE(moved.reused());
        std::vector<std::uint32_t> counts(std::size_t(m.crop.width * m.crop.height));
        EXPECT_TRUE(paintDeepCounts(moved, m.crop, counts.data(), m.crop.width, threadsRun(2)));
        expectExactWhereStable(view, w, h, m.crop, counts, 0);
    }
}

// Beyond the earlier orbit's reach, precision or Julia constant the moved
// view computes its own.
TEST(DeepRender, AViewOutOfTheEarlierOrbitsReachComputesItsOwn) {
    const int w = 64, h = 48;
    DeepView julia;
    julia.set = vortexa::SetKind::Julia;
    julia.re = "0.1";
    julia.im = "0.2";
    julia.juliaRe = "-0.8";
    julia.juliaIm = "0.156";
    julia.width = "1e-20";
    julia.limit = 2000;
    DeepView otherConstant = julia;
    otherConstant.juliaIm = "0.157";
    const DeepView seahorse =
        exact::mandelbrot("-0.743643887037158704752191506114774",
                          "0.131825904205311970493132056385139", "1e-30", 3000);
    struct Case {
        const char* tag;
        DeepView from, to;
    };
    for (const Case& c : {
             Case{"five notches at a corner", seahorse, deepWheelZoom(seahorse, 5, 0, 0, w, h)},
             Case{"deeper than its precision", seahorse,
                  deepWheelZoom(seahorse, 100, w / 2, h / 2, w, h)},
             Case{"another Julia constant", julia, otherConstant},
         }) {
        SCOPED_TRACE(c.tag);
        const DeepScene earlier = DeepScene::explored(c.from, w, h, nullptr);
        EXPECT_FALSE(DeepScene::explored(c.to, w, h, &earlier).reused());
    }
    const DeepScene first = DeepScene::explored(julia, w, h, nullptr);
    EXPECT_TRUE(DeepScene::explored(julia, w, h, &first).reused()) << "the same view";
}

TEST(DeepRender, CancelStopsThePaintAndRowsAreReported) {
    const DeepView view = exact::mandelbrot("-3e-62", oneAnd(62, "3"), "1e-60", 3000);
    const DeepScene scene(view, 32, 24);
    std::vector<std::uint32_t> out(32 * 24);
    std::vector<int> reported;
    DeepRun run;
    run.threads = 2;
    run.rowDone = [&](int rows) { reported.push_back(rows); };
    EXPECT_TRUE(paintDeepCounts(scene, {0, 0, 32, 24}, out.data(), 32, run));
    ASSERT_EQ(reported.size(), 24u);
    for (std::size_t i = 0; i < reported.size(); ++i)
        EXPECT_EQ(reported[i], int(i) + 1);
    for (const PixelRect bad : {PixelRect{-1, 0, 4, 4}, PixelRect{30, 0, 4, 4},
                                PixelRect{0, 21, 4, 4}, PixelRect{0, 0, 33, 1}})
        EXPECT_THROW(paintDeepCounts(scene, bad, out.data(), 32, run), DeepViewError);
    // A callback's exception stops the paint and reaches the caller.
    run.rowDone = [](int rows) {
        if (rows == 3)
            throw std::runtime_error("disk full");
    };
    EXPECT_THROW(paintDeepCounts(scene, {0, 0, 32, 24}, out.data(), 32, run), std::runtime_error);
    std::atomic<bool> cancel{true};
    run.cancel = &cancel;
    run.rowDone = nullptr;
    EXPECT_FALSE(paintDeepCounts(scene, {0, 0, 32, 24}, out.data(), 32, run));
    EXPECT_THROW(DeepScene(view, 32, 24, 0, &cancel), DeepCancelled);
}

// Eight lanes, four lanes and one pixel at a time give the same counts: on
// every crop view (rebases, steps kept aside, wide exponents, Julia sets,
// the chaotic one) at 64 pixels wide and on the first benchmark location,
// where the tables skip about a fifth of the steps.
TEST(DeepRender, VectorLanesGiveTheOnePixelCounts) {
    std::vector<std::pair<std::string, DeepView>> views;
    for (const CropCase& c : cropCases())
        if (!c.long_)
            views.emplace_back(c.tag, c.view);
    std::ifstream file(std::string(DEEP_LOCATIONS) + "/1e14.vtxd", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    views.emplace_back("1e14", readDeepViewFile(bytes.str()));
    for (const auto& [tag, view] : views) {
        SCOPED_TRACE(tag);
        const int w = 64, h = tag == "1e14" ? 64 : 40;
        const DeepScene scene(view, w, h);
        std::vector<std::vector<std::uint32_t>> counts;
        for (const int lanes : {0, 4, 8}) {
            DeepRun run = threadsRun(2);
            run.lanes = lanes;
            DeepStats stats;
            counts.emplace_back(std::size_t(w * h));
            ASSERT_TRUE(paintDeepCounts(scene, {0, 0, w, h}, counts.back().data(), w, run, &stats));
            if (tag == "1e14") {
                EXPECT_GT(stats.skipped, stats.iterations / 10);
            }
        }
        EXPECT_EQ(counts[1], counts[0]) << picture(counts[0], w);
        EXPECT_EQ(counts[2], counts[0]) << picture(counts[0], w);
    }
}
