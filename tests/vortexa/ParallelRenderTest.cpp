// The threaded, vectorised renderers against a plain one-pixel-at-a-time
// renderer: identical pixels, progress lines and faults for every instruction
// set and thread count.

#include "ParallelRender.h"

#include "FloatGuard.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using core::Bitmap;
using core::Colour;
using vortexa::InstructionSet;
using vortexa::NewtonPicture;
using vortexa::PlanePicture;

using vortexa::JuliaBase;
using vortexa::MandelbrotBase;
constexpr Colour Unpainted = 0x5A5A5A;

struct Outcome {
    Bitmap bitmap;
    std::vector<int> lines;
    std::optional<core::FloatError::Kind> fault;
};

// ---- the reference: one pixel after the other, with the per-pixel rules of
// Render.h and a fault check after every line --------------------------------

Outcome referencePlane(const PlanePicture& p) {
    Outcome o{Bitmap(p.width, p.height, Unpainted), {}, {}};
    core::clearFloatFlags();
    const double stepX = vortexa::planeStepX(p.view, p.width);
    const double stepY = vortexa::planeStepY(p.view, p.height);
    double re = p.view.XFrom, im = p.view.YTo;
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            const int n = p.julia
                              ? vortexa::escapeCount(re, im, p.juliaRe, p.juliaIm, p.maxIterations)
                              : vortexa::escapeCount(0, 0, re, im, p.maxIterations);
            o.bitmap.setPixel(x, y, vortexa::escapeColour(n, p.maxIterations, p.base));
            im = im - stepY;
        }
        re = re + stepX;
        im = p.view.YTo;
        o.fault = core::floatFault(core::raisedFloatFlags());
        if (o.fault)
            return o;
        o.lines.push_back(x);
    }
    return o;
}

Outcome referenceNewton(const NewtonPicture& p) {
    Outcome o{Bitmap(p.width, p.height, Unpainted), {}, {}};
    core::clearFloatFlags();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double re = (x - p.view.CentreX) / p.view.SizeConstant;
            const double im = (p.view.CentreY - y) / p.view.SizeConstant;
            o.bitmap.setPixel(x, y, vortexa::newtonColour(re, im, p.maxIterations));
        }
        o.fault = core::floatFault(core::raisedFloatFlags());
        if (o.fault)
            return o;
        o.lines.push_back(y);
    }
    return o;
}

// ---- the renderers under test ----------------------------------------------

template <class Picture, class Paint> Outcome paintWhole(const Picture& p, Paint paint) {
    Outcome o{Bitmap(p.width, p.height, Unpainted), {}, {}};
    try {
        paint(p, 0, p.height, vortexa::PixelSink{o.bitmap.data(), p.width, 0},
              [&](int line) { o.lines.push_back(line); });
    } catch (const core::FloatError& e) {
        o.fault = e.kind();
    }
    return o;
}

Outcome paintPlane(const PlanePicture& p) {
    return paintWhole(p, vortexa::paintPlaneRows);
}
Outcome paintNewton(const NewtonPicture& p) {
    return paintWhole(p, vortexa::paintNewtonRows);
}

// Runs check() under every instruction set and thread count.
template <class Check> void forEveryEngine(Check check) {
    for (InstructionSet set : vortexa::supportedInstructionSets()) {
        vortexa::forceInstructionSet(set);
        for (int threads : {1, 2, 4}) {
            vortexa::setRenderThreads(threads);
            SCOPED_TRACE(std::string(vortexa::instructionSetName(set)) + ", " +
                         std::to_string(threads) + " threads");
            check();
        }
    }
    vortexa::forceInstructionSet(std::nullopt);
    vortexa::setRenderThreads(0);
}

void expectSame(const Outcome& expected, const Outcome& actual) {
    EXPECT_EQ(expected.fault, actual.fault);
    EXPECT_EQ(expected.lines, actual.lines);
    if (expected.fault)
        return; // the reference stopped half-way
    ASSERT_EQ(expected.bitmap.width(), actual.bitmap.width());
    int differing = 0;
    for (int y = 0; y < expected.bitmap.height(); ++y)
        for (int x = 0; x < expected.bitmap.width(); ++x)
            if (expected.bitmap.pixel(x, y) != actual.bitmap.pixel(x, y) && ++differing <= 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex
                              << expected.bitmap.pixel(x, y) << " expected, "
                              << actual.bitmap.pixel(x, y) << " painted";
    EXPECT_EQ(differing, 0);
}

struct PlaneCase {
    const char* tag;
    double xFrom, xTo, yFrom, yTo;
    bool julia;
    double juliaRe, juliaIm;
    int width, height;
};

PlanePicture picture(const PlaneCase& c, int limit) {
    return {{c.xFrom, c.yFrom, c.xTo, c.yTo},
            c.width,
            c.height,
            c.julia,
            c.juliaRe,
            c.juliaIm,
            limit,
            c.julia ? JuliaBase : MandelbrotBase};
}

const PlaneCase planeCases[] = {
    {"Mandelbrot, start view", -2.5, 2.3, -2.4, 2.4, false, 0, 0, 96, 96},
    {"Mandelbrot, odd size", -2.5, 2.3, -2.4, 2.4, false, 0, 0, 383, 17},
    {"Mandelbrot, one column", -2.5, 2.3, -2.4, 2.4, false, 0, 0, 1, 53},
    {"Mandelbrot, boundary near -0.7436+0.1318i", -0.7451, -0.7421, 0.1303, 0.1333, false, 0, 0, 61,
     59},
    {"Julia, start constant", -2.5, 2.3, -2.4, 2.4, true, 0, -0.76, 83, 79},
    {"Julia, dendrite", -1.6, 1.6, -1.6, 1.6, true, 0, 1, 70, 70},
    // Wide rows: whole runs of chunks within one row take their own path.
    {"Julia, rabbit, wide rows", -1.5, 1.5, -0.1, 0.1, true, -0.123, 0.745, 512, 6},
    // Row 32 lies on the real axis, where orbits step out of the disc and
    // back in between two tests.
    {"Julia, |c| > 2: orbits leave and come back", -2.05, 2.05, -1, 1, true, -2.02, 0, 90, 64},
    // Stepping on past an escape would overflow beside a pixel still inside.
    {"Mandelbrot, far outside beside inside", -0.5, -0.4, -1e12, 0.5, false, 0, 0, 3, 16},
};

TEST(ParallelRender, PlanePixelsMatchOneByOne) {
    for (const PlaneCase& c : planeCases) {
        for (int limit : {1, 5, 7, 8, 9, 16, 30, 63, 64, 65, 72, 256, 500}) {
            SCOPED_TRACE(std::string(c.tag) + ", limit " + std::to_string(limit));
            const PlanePicture p = picture(c, limit);
            const Outcome expected = referencePlane(p);
            forEveryEngine([&] { expectSame(expected, paintPlane(p)); });
        }
    }
}

// A pixel whose orbit comes back to a value it had at an earlier test is
// ended early as black. Views full of inside pixels, limits from the first
// blocks after the front to far beyond it: every pixel stays the one-by-one
// algorithm's, with the detection and without.
TEST(ParallelRender, CycleDetectionKeepsEveryPixel) {
    const PlaneCase cases[] = {
        {"Mandelbrot, cardioid and bulbs", -1.9, 0.45, -1.2, 1.2, false, 0, 0, 29, 23},
        {"Mandelbrot, boundary near -0.75+0.1i", -0.8, -0.7, 0.05, 0.15, false, 0, 0, 24, 20},
        // Pixels on 0 (stays 0), -1 (0, -1, 0, ...), -2 (stays at 2, where
        // |z|^2 is 4 exactly), 0.25 and -0.75 (never settle on a value).
        {"Mandelbrot, exact orbits on the real axis", -2, 1, -1, 1, false, 0, 0, 12, 8},
        // Just past the cusp at 0.25, orbits crawl for thousands of steps
        // before they escape: z changes little from block to block there.
        {"Mandelbrot, past the cusp", 0.25, 0.25000016, -1e-8, 1e-8, false, 0, 0, 16, 8},
        {"Julia, rabbit", -1.5, 1.5, -1.5, 1.5, true, -0.123, 0.745, 24, 24},
        {"Julia, basilica (0, -1, 0, ...)", -2, 2, -1, 1, true, -1, 0, 16, 8},
        // Orbits step out of the disc and back in between two tests.
        {"Julia, |c| > 2", -2.05, 2.05, -1, 1, true, -2.02, 0, 30, 16},
        // From -1 + 2^-110 i the real part stays -1 for 88 steps while the
        // imaginary part doubles: equal real parts are no cycle (the pixel
        // escapes at step 111); -1 itself is a fixed point.
        {"Julia, c = -2: same real part, growing imaginary part", -1, -0.5,
         -3 * std::ldexp(1.0, -110), std::ldexp(1.0, -110), true, -2, 0, 2, 4},
    };
    for (const PlaneCase& c : cases) {
        for (int limit : {65, 72, 73, 80, 136, 500, 5000, 50000}) {
            SCOPED_TRACE(std::string(c.tag) + ", limit " + std::to_string(limit));
            const PlanePicture p = picture(c, limit);
            const Outcome expected = referencePlane(p);
            for (bool detect : {true, false}) {
                SCOPED_TRACE(detect ? "cycle detection" : "no cycle detection");
                const bool before = vortexa::setCycleDetection(detect);
                forEveryEngine([&] { expectSame(expected, paintPlane(p)); });
                vortexa::setCycleDetection(before);
            }
        }
    }
}

struct NewtonCase {
    const char* tag;
    double centreX, centreY, size;
    int width, height;
};

const NewtonCase newtonCases[] = {
    {"start view (the origin is a pixel)", 192, 192, 140.159999999916, 384, 384},
    {"odd size", 191.5, 8.25, 140.159999999916, 383, 17},
    {"zoomed on a basin boundary", -2000, 900, 6000, 64, 48},
};

TEST(ParallelRender, NewtonPixelsMatchOneByOne) {
    for (const NewtonCase& c : newtonCases) {
        for (int limit : {1, 5, 30, 256, 500}) {
            SCOPED_TRACE(std::string(c.tag) + ", limit " + std::to_string(limit));
            const NewtonPicture p{{c.centreX, c.centreY, c.size}, c.width, c.height, limit};
            const Outcome expected = referenceNewton(p);
            forEveryEngine([&] { expectSame(expected, paintNewton(p)); });
        }
    }
}

// Faults end the render with the error of the first line that raised one,
// after the lines before it were reported.
TEST(ParallelRender, FaultsMatchOneByOne) {
    struct Case {
        const char* tag;
        PlanePicture plane;
        NewtonPicture newton;
    };
    const Case cases[] = {
        {"Julia constant near the top of the range overflows in the first steps",
         {-2, 2, -2, 2, 40, 30, true, 1e300, 0, 30, JuliaBase},
         {}},
        {"points from the second column on square beyond the range",
         {0, 1.5e308, -2, 2, 50, 8, false, 0, 0, 30, MandelbrotBase},
         {}},
        {"Newton with size constant 0", {}, {{10, 10, 0}, 30, 20, 30}},
        {"Newton with start values beyond the squares' range", {}, {{0, 0, 1e-200}, 30, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        if (c.newton.width > 0) {
            const Outcome expected = referenceNewton(c.newton);
            forEveryEngine([&] { expectSame(expected, paintNewton(c.newton)); });
        } else {
            const Outcome expected = referencePlane(c.plane);
            forEveryEngine([&] { expectSame(expected, paintPlane(c.plane)); });
        }
    }
}

// A band of rows painted on its own equals the same rows of the whole
// picture (the batch renderer paints bands).
TEST(ParallelRender, BandsEqualRowsOfTheWholePicture) {
    const PlanePicture plane{-0.7451, -0.7421, 0.1303, 0.1333,        97, 61, false,
                             0,       0,       500,    MandelbrotBase};
    const NewtonPicture newton{40, 30, 25, 97, 61, 100};
    const Outcome wholePlane = paintPlane(plane);
    const Outcome wholeNewton = paintNewton(newton);
    for (auto [begin, end] : {std::pair{0, 1}, {7, 19}, {60, 61}, {0, 61}}) {
        SCOPED_TRACE("rows " + std::to_string(begin) + " to " + std::to_string(end));
        Bitmap band(97, end - begin, Unpainted);
        vortexa::paintPlaneRows(plane, begin, end, {band.data(), 97, begin}, {});
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < 97; ++x)
                ASSERT_EQ(band.pixel(x, y - begin), wholePlane.bitmap.pixel(x, y)) << x << "," << y;
        vortexa::paintNewtonRows(newton, begin, end, {band.data(), 97, begin}, {});
        for (int y = begin; y < end; ++y)
            for (int x = 0; x < 97; ++x)
                ASSERT_EQ(band.pixel(x, y - begin), wholeNewton.bitmap.pixel(x, y))
                    << x << "," << y;
    }
}

// A paint or progress callback that throws, on any thread, ends the render
// with its exception on the calling thread once every helper has stopped:
// never std::terminate, never a wait for a unit nobody paints.
TEST(ParallelRender, CallbackExceptionsReachTheCaller) {
    enum class Thrower { Helper, Caller, Progress };
    struct Case {
        const char* tag;
        Thrower thrower;
    };
    const Case cases[] = {
        {"a helper thread's paint", Thrower::Helper},
        {"the calling thread's paint", Thrower::Caller},
        {"the progress callback", Thrower::Progress},
    };
    constexpr int Lines = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> helperThrew{false}, callerThrew{false};
        // One line a unit, so that the helper has units of its own.
        vortexa::LineWork work{Lines, 1 << 20, 1, std::vector<int>(Lines, 0), 2};
        auto paint = [&](int, int, bool) {
            const bool onCaller = std::this_thread::get_id() == caller;
            if (c.thrower == Thrower::Helper) {
                if (!onCaller) {
                    helperThrew = true;
                    throw std::runtime_error("thrown");
                }
                // The calling thread holds its first unit until the helper
                // has taken one and thrown.
                while (!helperThrew)
                    std::this_thread::yield();
            }
            if (c.thrower == Thrower::Caller) {
                if (onCaller) {
                    callerThrew = true;
                    throw std::runtime_error("thrown");
                }
                // A helper holds its unit until the calling thread has taken
                // one and thrown: a slow caller could find every unit taken.
                while (!callerThrew)
                    std::this_thread::yield();
            }
        };
        auto lineDone = [&](int line) {
            if (c.thrower == Thrower::Progress && line == Lines / 2)
                throw std::runtime_error("thrown");
        };
        try {
            vortexa::runLines(work, paint, lineDone);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "thrown");
        }
    }
}

// A helper thread that cannot be started (no room for its stack here) is an
// error the caller sees.
TEST(ParallelRenderDeathTest, ThreadThatCannotStartIsAnError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers start threads their own way";
#else
    EXPECT_EXIT(
        {
            pthread_attr_t attr;
            pthread_attr_init(&attr);
            pthread_attr_setstacksize(&attr, std::size_t(1) << 52);
            pthread_setattr_default_np(&attr);
            try {
                vortexa::runLines({64, 1 << 20, 1, std::vector<int>(64, 0), 4},
                                  [](int, int, bool) {}, {});
            } catch (const std::runtime_error& e) {
                std::_Exit(std::string(e.what()).starts_with("cannot start a render thread (") ? 0
                                                                                               : 3);
            }
            std::_Exit(4);
        },
        testing::ExitedWithCode(0), "");
#endif
}

// The kernels compare squared distances; the threshold must split the
// doubles exactly where the rounded square root crosses 1e-10.
TEST(ParallelRender, RootThresholdSplitsLikeTheSquareRoot) {
    const double t = vortexa::newtonRootDistanceSquared();
    for (double d : {std::nextafter(t, 0.0), t, std::nextafter(t, 1.0), 1e-20, 0.0, 1.0}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(d < t, std::sqrt(d) < 1e-10);
    }
}

} // namespace
