/*
 * Checks the fractal renderers at two levels: whole pictures and the colour of single points. For
 * the Mandelbrot and Julia sets, a slow model recomputes each orbit and must agree with the
 * renderer in every pixel, including which late escapes turn black. Newton colours are checked
 * against fixed values and against a formula fed by a step count measured at run time. The
 * remaining tests cover progress reports, floating-point faults and the conversion of typed text
 * to an iteration limit.
 */
#include "Render.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using vortexa::EscapeBlack;
using vortexa::JuliaBase;
using vortexa::MandelbrotBase;
using vortexa::PlaneView;

struct Z {
    double re, im;
};

// Compares the squared distance, which avoids a square root. The test is strict: z = 2 gives
// exactly 4 and still counts as inside.
bool outside(Z z) {
    return z.re * z.re + z.im * z.im > 4;
}

// The escape count written the long way: the whole orbit first, then the
// tests the unrolled loop makes (each of z0..z8, then every eighth z while
// the count is below the limit), then the first escaped z inside the block
// whose end escaped.
int referenceCount(Z z0, Z c, int m) {
    std::vector<Z> orbit{z0};
    // Extends the orbit on demand up to index k. The value is returned as a copy, since a later
    // push_back may move the vector's storage.
    auto at = [&](int k) {
        while (int(orbit.size()) <= k) {
            const Z z = orbit.back();
            // The order of operations matters: another grouping could round differently and shift
            // a count near the boundary, which the exact picture comparison would report.
            orbit.push_back({z.re * z.re - z.im * z.im + c.re, 2 * z.re * z.im + c.im});
        }
        return orbit[k];
    };
    // These nine tests ignore the limit, so with m = 5 a point escaping at index 8 still returns 8
    // rather than black.
    for (int k = 0; k <= 8; ++k)
        if (outside(at(k)))
            return k;
    // With m = 30 the blocks end at 16, 24 and 32. Since 32 is not below 30, the last block is
    // never tested and 24 is the highest count that can be returned. For m up to 8 the loop does
    // not run at all.
    for (int k = 8; k < m;) {
        k += 8;
        if (k < m && outside(at(k))) {
            // The block ending at k starts at k - 7, so for k = 24 the search covers 17 to 24. It
            // must stop, because z at k is already known to be outside.
            int j = k - 7;
            while (!outside(at(j)))
                ++j;
            return j;
        }
        if (k >= m)
            break;
    }
    return EscapeBlack;
}

// A plane picture painted the long way, with the points accumulated from the
// top-left corner as the renderer does.
core::Bitmap referencePlane(const PlaneView& v, bool julia, Z c, int m, int w, int h) {
    core::Bitmap b(w, h);
    // The width is divided by w, not w - 1, so XTo itself is never sampled. The default view gives
    // 4.8 / 384 = 0.0125 per pixel.
    const double stepX = (v.XTo - v.XFrom) / w;
    const double stepY = (v.YTo - v.YFrom) / h;
    // Adding the step repeatedly gathers rounding errors that XFrom + x * stepX would not have.
    // The model needs the same errors to match every pixel.
    double re = v.XFrom;
    for (int x = 0; x < w; ++x) {
        double im = v.YTo;
        for (int y = 0; y < h; ++y) {
            // For Julia the pixel is the starting z and c is fixed; for Mandelbrot z starts at 0
            // and the pixel is c.
            const int n =
                julia ? referenceCount({re, im}, c, m) : referenceCount({0, 0}, {re, im}, m);
            const core::Colour base = julia ? JuliaBase : MandelbrotBase;
            // 255 / m is an integer division, so limits above 255 give step 0 and a single colour.
            // The subtraction runs over the whole colour value, so a large count borrows from the
            // next byte instead of stopping at 0.
            b.setPixel(x, y, n == EscapeBlack ? 0 : core::Colour(int(base) - (255 / m) * n));
            im = im - stepY;
        }
        re = re + stepX;
    }
    return b;
}

// The loops take their bounds from a alone, so b must have the same size.
int differingPixels(const core::Bitmap& a, const core::Bitmap& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The first real c above 1/4 (where Mandelbrot orbits escape slowly) whose
// escape index is `index`.
double mandelbrotPointEscapingAt(int index) {
    // The limit of 1000 keeps the indices asked for well away from the untested last block; with a
    // limit of 30, index 25 would come back as black and never be found.
    for (double d = 1e-4; d < 2; d += 1e-4)
        if (referenceCount({0, 0}, {0.25 + d, 0}, 1000) == index)
            return 0.25 + d;
    ADD_FAILURE() << "no point escapes at " << index;
    return 0;
}

TEST(Render, PlaneSetsMatchTheReferencePixelForPixel) {
    // The initialiser order is XFrom, YFrom, XTo, YTo: both lower bounds first, then both upper
    // ones.
    const PlaneView full{-2.5, -2.4, 2.3, 2.4};
    const PlaneView edge{-0.80, 0.05, -0.70, 0.15};
    const PlaneView seahorse{-0.7487, 0.0998, -0.7437, 0.1048};
    struct Row {
        const char* tag;
        PlaneView view;
        bool julia;
        Z c;
        int m, w, h;
    } rows[] = {
        {"default view, designed image", full, false, {}, 30, 384, 384},
        {"boundary detail, long limit", edge, false, {}, 200, 120, 90},
        {"deep detail, limit not a multiple of 8", seahorse, false, {}, 77, 100, 100},
        {"limit below 8", full, false, {}, 5, 97, 61},
        {"limit 1", full, false, {}, 1, 64, 64},
        {"limit 500", edge, false, {}, 500, 50, 40},
        {"Julia of the start-up constant", full, true, {0, -0.76}, 30, 128, 128},
        {"Julia, constant outside radius 2", full, true, {2.1, 0.4}, 40, 80, 80},
        {"Julia, dendrite", full, true, {0, 1}, 123, 90, 90},
    };
    // Several rows are not square, so exchanged width and height would show. The empty last
    // argument means that no progress is reported.
    for (const Row& r : rows) {
        core::Bitmap shipped(r.w, r.h);
        if (r.julia)
            vortexa::renderJulia(r.view, r.c.re, r.c.im, r.m, shipped, {});
        else
            vortexa::renderMandelbrot(r.view, r.m, shipped, {});
        EXPECT_EQ(differingPixels(shipped, referencePlane(r.view, r.julia, r.c, r.m, r.w, r.h)), 0)
            << r.tag;
    }
}

TEST(Render, EscapeColours) {
    // With a limit of 30, index 24 is the last that gets a colour and 25 the first that turns
    // black. Index 8 is the last one tested singly.
    const double escapesAt24 = mandelbrotPointEscapingAt(24);
    const double escapesAt25 = mandelbrotPointEscapingAt(25);
    const double escapesAt8 = mandelbrotPointEscapingAt(8);
    struct Row {
        const char* tag;
        Z z0, c;
        int m;
        core::Colour base, expected;
    } rows[] = {
        {"top-left default pixel escapes at once",
         {0, 0},
         {-2.5, 2.4},
         30,
         MandelbrotBase,
         0xF020F7},
        {"escape index 24 keeps red 63", {0, 0}, {escapesAt24, 0}, 30, MandelbrotBase, 0xF0203F},
        {"escape index 25 falls in the last block: black",
         {0, 0},
         {escapesAt25, 0},
         30,
         MandelbrotBase,
         0},
        {"limit 500: every escape has the base colour",
         {0, 0},
         {escapesAt24, 0},
         500,
         MandelbrotBase,
         MandelbrotBase},
        {"limit 500: inside is black", {0, 0}, {-0.1, 0.1}, 500, MandelbrotBase, 0},
        {"limit 1, escape index 2 borrows from green",
         {0, 0},
         {1.5, 0},
         1,
         MandelbrotBase,
         0xF01F01},
        {"limit 5, escape index 8", {0, 0}, {escapesAt8, 0}, 5, MandelbrotBase, 0xF01F67},
        {"Julia start outside radius 2", {3, 0}, {0, -0.76}, 30, JuliaBase, JuliaBase},
        {"|z| exactly 2 has not escaped", {2, 0}, {-2, 0}, 30, JuliaBase, 0},
    };
    // At limit 30 the step is 255 / 30 = 8, so index 24 takes away 192 and leaves 63, hex 3F, in
    // the low byte. At limit 1 the step is 255, and index 2 takes away 510, more than the low byte
    // holds.
    for (const Row& r : rows)
        EXPECT_EQ(vortexa::escapeColour(vortexa::escapeCount(r.z0.re, r.z0.im, r.c.re, r.c.im, r.m),
                                        r.m, r.base),
                  r.expected)
            << r.tag;
}

// The smallest limit that gives z a shade: one more than the steps z needs,
// since converging exactly at the limit gives the shade 0.
int firstShadedLimit(double re, double im) {
    for (int m = 1; m <= 100; ++m)
        if (vortexa::newtonColour(re, im, m) != 0)
            return m;
    ADD_FAILURE() << "no convergence";
    return 0;
}

TEST(Render, NewtonColours) {
    // z = 2 converges to 1 after a handful of steps.
    const int n = firstShadedLimit(2, 0) - 1;
    // Also stops the test if the search failed: it then returned 0, n is -1, and the rows below
    // would be meaningless.
    ASSERT_GT(n, 1);
    // The shade is 256 - n * 256 / m in integers. At m = n it is 0; at m = 30 a single step gives
    // 256 - 8 = 248, hex F8; at m = 300 a single step gives 256, which does not fit a byte and
    // becomes 255.
    struct Row {
        const char* tag;
        Z z;
        int m;
        core::Colour expected;
    } rows[] = {
        {"the origin stays put: black", {0, 0}, 30, 0},
        {"converging only at the last step: v = 0", {2, 0}, n, 0},
        {"one step more room: a shade of red",
         {2, 0},
         n + 1,
         core::Colour(256 - n * 256 / (n + 1))},
        {"first-step convergence above 256 is painted 255", {1 + 1e-12, 0}, 300, 0x0000FF},
        {"near the upper complex root: green", {-0.5, 0.8660254037844386}, 30, 0x00F800},
        {"near the lower complex root: blue", {-0.5, -0.8660254037844386}, 30, 0xF80000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(vortexa::newtonColour(r.z.re, r.z.im, r.m), r.expected) << r.tag;
}

TEST(Render, NewtonPictureAtTheDefaults) {
    core::Bitmap b(384, 384);
    // The arguments are the centre pixel and the pixels per unit. Pixel (100, 60) is therefore
    // about -0.66 + 0.94i, close to the upper complex root.
    vortexa::renderNewton({192, 192, 140.159999999916}, 30, b, {});
    EXPECT_EQ(b.pixel(192, 192), 0u) << "the origin";
    // Right of the origin on the real axis everything goes to 1: red only.
    for (int x = 200; x < 384; x += 23)
        EXPECT_EQ(b.pixel(x, 192) & 0xFFFF00, 0u) << x;
    EXPECT_NE(b.pixel(100, 60) & 0x00FF00, 0u) << "upper left: the upper complex root";
    EXPECT_NE(b.pixel(100, 320) & 0xFF0000, 0u) << "lower left: the lower complex root";
}

TEST(Render, ProgressEveryTenthColumnOrRow) {
    struct Row {
        const char* tag;
        bool newton;
        int w, h;
        std::vector<int> expected;
    } rows[] = {
        {"plane sets count columns", false, 384, 7, {}},
        {"Newton counts rows", true, 7, 384, {}},
        {"narrow image", false, 25, 3, {0, 40, 80}},
    };
    for (int x = 0; x < 384; x += 10)
        rows[0].expected.push_back(x * 100 / 384);
    // Copied only after row 0 has been filled. The Newton image swaps the two sizes, so its 384
    // rows must give the same percentages.
    rows[1].expected = rows[0].expected;
    for (const Row& r : rows) {
        std::vector<int> seen;
        core::Bitmap b(r.w, r.h);
        auto record = [&](int percent) { seen.push_back(percent); };
        if (r.newton)
            vortexa::renderNewton({3, 3, 2}, 5, b, record);
        else
            vortexa::renderMandelbrot({-2.5, -2.4, 2.3, 2.4}, 5, b, record);
        EXPECT_EQ(seen, r.expected) << r.tag;
    }
    // Literal values guard the formula used above: column 10 gives 1000 / 384 = 2 and the last
    // report, column 380, gives 98. No closing 100 is sent.
    EXPECT_EQ((std::vector<int>(rows[0].expected.begin(), rows[0].expected.begin() + 5)),
              (std::vector<int>{0, 2, 5, 7, 10}));
    EXPECT_EQ(rows[0].expected.back(), 98);
}

TEST(Render, FloatingPointFaultsAreRaised) {
    core::Bitmap b(20, 20);
    struct Row {
        const char* tag;
        std::function<void()> render;
        core::FloatError::Kind kind;
    } rows[] = {
        {"plane points beyond the double range when squared",
         [&] {
             // Squaring 1e300 would need 1e600, far beyond the double range of about 1.8e308.
             vortexa::renderMandelbrot({-1e300, -1e300, 1e300, 1e300}, 30, b, {});
         },
         core::FloatError::Overflow},
        {"Newton start values too large to cube",
         [&] {
             // Ten pixels from the centre divided by 1e-300 is about 1e301, which overflows as
             // soon as it is squared.
             vortexa::renderNewton({10, 10, 1e-300}, 30, b, {});
         },
         core::FloatError::Overflow},
    };
    for (const Row& r : rows) {
        try {
            r.render();
            ADD_FAILURE() << r.tag << ": no error";
        } catch (const core::FloatError& e) {
            EXPECT_EQ(e.kind(), r.kind) << r.tag;
        }
    }
    // An ordinary render leaves no fault behind.
    EXPECT_NO_THROW(vortexa::renderMandelbrot({-2.5, -2.4, 2.3, 2.4}, 30, b, {}));
    // Pixel (10, 10) is the origin, where the derivative in Newton's step is zero; that must not
    // surface as a fault either.
    EXPECT_NO_THROW(vortexa::renderNewton({10, 10, 5}, 30, b, {}));
}

TEST(Render, IterationLimitOfASpinText) {
    // Numbers out of range are clamped, but text that is not wholly a number that fits an int
    // becomes 1. So "501" gives 500 while "99999999999" and "12a" give 1.
    const std::pair<const char*, int> rows[] = {
        {"30", 30},   {"1", 1},           {"500", 500}, {"0", 1}, {"-7", 1},
        {"501", 500}, {"99999999999", 1}, {"abc", 1},   {"", 1},  {"12a", 1},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(vortexa::iterationLimit(text), expected) << '"' << text << '"';
}

} // namespace
