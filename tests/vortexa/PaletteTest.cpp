// Palettes and colourings: the threaded, vectorised renders colour the
// continuous escape count and light it by the distance and the relief exactly
// as a pixel-by-pixel reference does, the count has no jumps, and a deep
// limit keeps its detail.

#include "ParallelRender.h"

#include "BandPainter.h"

#include "FloatGuard.h"
#include "Palette.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using core::Bitmap;
using core::Colour;
using vortexa::ColourStyle;
using vortexa::EscapeColouring;
using vortexa::Palette;
using vortexa::PlanePicture;

// Every pixel one by one: the escape count, then the palette's colour of its
// continuous count (Classic is the program's own colouring), lit as the style
// asks.
Bitmap referencePicture(const PlanePicture& p) {
    Bitmap b(p.width, p.height);
    const double stepX = vortexa::planeStepX(p.view, p.width);
    const double stepY = vortexa::planeStepY(p.view, p.height);
    double re = p.view.XFrom;
    for (int x = 0; x < p.width; ++x) {
        double im = p.view.YTo;
        for (int y = 0; y < p.height; ++y) {
            const double z0Re = p.julia ? re : 0, z0Im = p.julia ? im : 0;
            const double cRe = p.julia ? p.juliaRe : re, cIm = p.julia ? p.juliaIm : im;
            const int n = vortexa::escapeCount(z0Re, z0Im, cRe, cIm, p.maxIterations);
            Colour c = vortexa::escapeColour(n, p.maxIterations, p.base);
            if (p.palette != Palette::Classic && n != vortexa::EscapeBlack)
                c = vortexa::paletteColour(p.palette,
                                           vortexa::smoothEscapeCount(z0Re, z0Im, cRe, cIm, n));
            if (p.style.needsDetail() && n != vortexa::EscapeBlack)
                c = vortexa::styledColour(
                    c, vortexa::escapeDetail(z0Re, z0Im, cRe, cIm, n, p.julia, stepX), p.style);
            b.setPixel(x, y, c);
            im = im - stepY;
        }
        re = re + stepX;
    }
    core::clearFloatFlags();
    return b;
}

Bitmap painted(const PlanePicture& p) {
    Bitmap b(p.width, p.height, 0x5A5A5A);
    vortexa::paintPlaneRows(p, 0, p.height, {b.data(), p.width, 0}, {});
    return b;
}

int differingPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

std::size_t distinctColours(const Bitmap& b) {
    return std::set<Colour>(b.data(), b.data() + std::size_t(b.width()) * b.height()).size();
}

PlanePicture mandelbrot(int width, int height, int limit, Palette palette) {
    return {{-2.5, -2.4, 2.3, 2.4},  width,  height, false, 0, 0, limit,
            vortexa::MandelbrotBase, palette};
}

TEST(Palette, RendersMatchThePixelByPixelReference) {
    struct Case {
        const char* tag;
        PlanePicture picture; // its limit and palette are varied
    };
    const Case cases[] = {
        {"Mandelbrot, start view, odd size", mandelbrot(37, 29, 30, Palette::Classic)},
        {"Mandelbrot, boundary",
         {{-0.7451, 0.1303, -0.7421, 0.1333}, 31, 23, false, 0, 0, 30, vortexa::MandelbrotBase}},
        {"Julia, rabbit, wide rows",
         {{-1.5, -0.1, 1.5, 0.1}, 130, 5, true, -0.123, 0.745, 30, vortexa::JuliaBase}},
        // Orbits step out of the disc and back in between two tests.
        {"Julia, |c| > 2", {{-2.05, -1, 2.05, 1}, 45, 32, true, -2.02, 0, 30, vortexa::JuliaBase}},
    };
    for (const Case& c : cases) {
        for (Palette palette : vortexa::Palettes) {
            for (int limit : {1, 7, 30, 256, 500, 3000}) {
                SCOPED_TRACE(std::string(c.tag) + ", " +
                             std::string(vortexa::paletteName(palette)) + ", limit " +
                             std::to_string(limit));
                PlanePicture p = c.picture;
                p.maxIterations = limit;
                p.palette = palette;
                const Bitmap expected = referencePicture(p);
                for (vortexa::InstructionSet set : vortexa::supportedInstructionSets()) {
                    vortexa::forceInstructionSet(set);
                    for (int threads : {1, 3}) {
                        vortexa::setRenderThreads(threads);
                        EXPECT_EQ(differingPixels(expected, painted(p)), 0)
                            << vortexa::instructionSetName(set) << ", " << threads << " threads";
                    }
                }
                vortexa::forceInstructionSet(std::nullopt);
                vortexa::setRenderThreads(0);
            }
        }
    }
}

// From a limit of 256 on the program's own colours give every escaping pixel
// the same shade; a palette keeps the picture's detail.
TEST(Palette, ADeepLimitKeepsItsDetail) {
    for (int limit : {256, 500, 5000}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(distinctColours(painted(mandelbrot(96, 96, limit, Palette::Classic))), 2u)
            << "the base colour and black";
        for (Palette palette : {Palette::Fire, Palette::Ocean, Palette::Rainbow})
            EXPECT_GT(distinctColours(painted(mandelbrot(96, 96, limit, palette))), 200u)
                << vortexa::paletteName(palette);
    }
}

// Along a line of points outside the set the escape count jumps by whole
// steps; the continuous count moves on in small steps across those jumps.
TEST(Palette, TheContinuousCountHasNoJumps) {
    struct Case {
        const char* tag;
        bool julia;
        double fromRe, fromIm, toRe, toIm; // the line's ends
        double cRe, cIm;                   // Julia's constant
    };
    const Case cases[] = {
        {"Mandelbrot, out along the real axis", false, 0.3, 0, 2.5, 0, 0, 0},
        {"Julia, out of the rabbit", true, 0.45, 0, 2.5, 0, -0.123, 0.745},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        constexpr int Points = 4000;
        int jumps = 0;
        double previous = 0;
        int previousCount = 0;
        for (int i = 0; i <= Points; ++i) {
            const double re = c.fromRe + (c.toRe - c.fromRe) * i / Points;
            const double im = c.fromIm + (c.toIm - c.fromIm) * i / Points;
            const double z0Re = c.julia ? re : 0, z0Im = c.julia ? im : 0;
            const double cRe = c.julia ? c.cRe : re, cIm = c.julia ? c.cIm : im;
            const int n = vortexa::escapeCount(z0Re, z0Im, cRe, cIm, 100000);
            ASSERT_NE(n, vortexa::EscapeBlack) << i;
            const double mu = vortexa::smoothEscapeCount(z0Re, z0Im, cRe, cIm, n);
            if (i > 0) {
                jumps += n != previousCount;
                EXPECT_LT(std::abs(mu - previous), 0.25 + 0.02 * previous) << "point " << i;
            }
            previous = mu;
            previousCount = n;
        }
        EXPECT_GT(jumps, 3) << "the line crosses several escape counts";
    }
}

TEST(Palette, ColoursRunRoundTheirCycleWithoutASeamOrBlack) {
    for (Palette palette : {Palette::Fire, Palette::Ocean, Palette::Rainbow}) {
        SCOPED_TRACE(std::string(vortexa::paletteName(palette)));
        Colour previous = vortexa::paletteColour(palette, 0);
        int largest = 0;
        for (int i = 1; i <= 20000; ++i) {
            const Colour c = vortexa::paletteColour(palette, i * 0.01);
            EXPECT_NE(c, core::clBlack);
            for (int shift : {0, 8, 16})
                largest = std::max(
                    largest, std::abs(int(c >> shift & 0xFF) - int(previous >> shift & 0xFF)));
            previous = c;
        }
        EXPECT_LE(largest, 12) << "the largest step of a channel";
        // A whole number of every palette's cycles on.
        EXPECT_EQ(vortexa::paletteColour(palette, 96 * 20000), vortexa::paletteColour(palette, 0));
    }
}

TEST(Palette, NamesAreLowerCaseAndReadBack) {
    std::set<std::string_view> names;
    for (Palette p : vortexa::Palettes) {
        names.insert(vortexa::paletteName(p));
        EXPECT_EQ(vortexa::paletteNamed(vortexa::paletteName(p)), p);
    }
    EXPECT_EQ(names, (std::set<std::string_view>{"classic", "fire", "ocean", "rainbow"}));
    for (const char* name : {"", "Fire", "fire ", "sepia"})
        EXPECT_EQ(vortexa::paletteNamed(name), std::nullopt) << "'" << name << "'";
}

// A render that faults stops at the same line under a palette: colouring
// adds no fault of its own.
TEST(Palette, FaultsAreTheRendersOwn) {
    PlanePicture p{{0, -2, 1.5e308, 2}, 50, 8, false, 0, 0, 30, vortexa::MandelbrotBase};
    std::vector<int> classicLines, paletteLines;
    std::optional<core::FloatError::Kind> classicFault, paletteFault;
    for (auto [palette, lines, fault] : {std::tuple{Palette::Classic, &classicLines, &classicFault},
                                         std::tuple{Palette::Fire, &paletteLines, &paletteFault}}) {
        p.palette = palette;
        Bitmap b(p.width, p.height);
        try {
            vortexa::paintPlaneRows(p, 0, p.height, {b.data(), p.width, 0},
                                    [lines](int line) { lines->push_back(line); });
        } catch (const core::FloatError& e) {
            *fault = e.kind();
        }
    }
    ASSERT_TRUE(classicFault.has_value());
    EXPECT_EQ(paletteFault, classicFault);
    EXPECT_EQ(paletteLines, classicLines);

    // Every pixel escapes before its first step, which would pass the
    // doubles' range: the render has no fault, and the continuous count
    // takes that step all the same.
    const PlanePicture far{{3, 3, 4, 4},  9, 9, true, 1e200, 0, 30, vortexa::JuliaBase,
                           Palette::Ocean};
    EXPECT_EQ(differingPixels(painted(far), referencePicture(far)), 0);
}

// Every colouring and the relief, over the palettes: the renders equal the
// reference on any thread count, and bands of one painter equal the whole
// picture. The shallow renderer's smooth colouring is its count's picture:
// its palettes already run on the continuous count.
TEST(Palette, ColouringsMatchThePixelByPixelReference) {
    const PlanePicture pictures[] = {
        {{-0.7451, 0.1303, -0.7421, 0.1333}, 31, 23, false, 0, 0, 300, vortexa::MandelbrotBase},
        {{-1.5, -0.3, 1.5, 0.3}, 40, 9, true, -0.123, 0.745, 200, vortexa::JuliaBase},
    };
    const ColourStyle styles[] = {{EscapeColouring::Smooth, std::nullopt},
                                  {EscapeColouring::Distance, std::nullopt},
                                  {EscapeColouring::Count, 135.0},
                                  {EscapeColouring::Distance, -30.0}};
    for (const PlanePicture& picture : pictures) {
        for (Palette palette : {Palette::Classic, Palette::Fire}) {
            PlanePicture count = picture;
            count.palette = palette;
            const Bitmap counted = painted(count);
            for (const ColourStyle& style : styles) {
                SCOPED_TRACE(std::string(picture.julia ? "Julia" : "Mandelbrot") + ", " +
                             std::string(vortexa::paletteName(palette)) + ", " +
                             std::string(vortexa::colouringName(style.colouring)) +
                             (style.shade ? ", shaded" : ""));
                PlanePicture p = count;
                p.style = style;
                const Bitmap expected = referencePicture(p);
                for (int threads : {1, 3}) {
                    vortexa::setRenderThreads(threads);
                    EXPECT_EQ(differingPixels(expected, painted(p)), 0) << threads << " threads";
                }
                vortexa::setRenderThreads(0);
                if (style == ColourStyle{EscapeColouring::Smooth, std::nullopt})
                    EXPECT_EQ(differingPixels(expected, counted), 0);
                else
                    EXPECT_GT(differingPixels(expected, counted), p.width * p.height / 4);

                vortexa::FractalPicture f;
                f.set = p.julia ? vortexa::SetKind::Julia : vortexa::SetKind::Mandelbrot;
                f.width = p.width;
                f.height = p.height;
                f.maxIterations = p.maxIterations;
                f.plane = p.view;
                f.juliaRe = p.juliaRe;
                f.juliaIm = p.juliaIm;
                f.palette = palette;
                f.style = style;
                const auto painter = vortexa::makePainter(f);
                Bitmap bands(p.width, p.height, 0x5A5A5A);
                for (auto [begin, end] : {std::pair{5, p.height}, {0, 2}, {2, 5}})
                    painter->paintRows(begin, end, {bands.data() + begin * p.width, p.width, begin},
                                       {});
                EXPECT_EQ(differingPixels(expected, bands), 0) << "in bands";
            }
        }
    }
}

// Lighting takes nothing from the render's faults: a styled render stops at
// the same line with the same fault.
TEST(Palette, ColouringsAddNoFault) {
    PlanePicture p{{0, -2, 1.5e308, 2}, 50, 8, false, 0, 0, 30, vortexa::MandelbrotBase};
    std::optional<core::FloatError::Kind> faults[2];
    std::vector<int> lines[2];
    for (int i = 0; i < 2; ++i) {
        p.style = i == 0 ? ColourStyle{} : ColourStyle{EscapeColouring::Distance, 135.0};
        Bitmap b(p.width, p.height);
        try {
            vortexa::paintPlaneRows(p, 0, p.height, {b.data(), p.width, 0},
                                    [&lines, i](int line) { lines[i].push_back(line); });
        } catch (const core::FloatError& e) {
            faults[i] = e.kind();
        }
    }
    ASSERT_TRUE(faults[0].has_value());
    EXPECT_EQ(faults[1], faults[0]);
    EXPECT_EQ(lines[1], lines[0]);
}

// The light a colour takes: full on the boundary and where the relief faces
// the light, less away from both; black stays black.
TEST(Palette, StyledColoursLightThePaletteColour) {
    const ColourStyle distance{EscapeColouring::Distance, std::nullopt};
    const ColourStyle fromRight{EscapeColouring::Count, 0.0};
    const ColourStyle fromTop{EscapeColouring::Smooth, 90.0};
    struct Case {
        const char* tag;
        Colour colour;
        vortexa::EscapeDetail detail;
        ColourStyle style;
        Colour expected;
    };
    const Case cases[] = {
        {"count, unlit", 0x80C0FF, {3.5, 100, 1, 0}, {}, 0x80C0FF},
        {"smooth, unlit",
         0x80C0FF,
         {3.5, 100, 1, 0},
         {EscapeColouring::Smooth, std::nullopt},
         0x80C0FF},
        {"on the boundary", 0x80C0FF, {3.5, 0, 0, 0}, distance, 0x80C0FF},
        {"four pixels off: five eighths", 0x80C0FF, {3.5, 4, 0, 0}, distance, 0x50789F},
        {"far off: a quarter", 0x80C0FF, {3.5, 1e9, 0, 0}, distance, 0x203040},
        {"facing the light", 0x80C0FF, {3.5, 1, 1, 0}, fromRight, 0x80C0FF},
        {"turned away", 0x80C0FF, {3.5, 1, -1, 0}, fromRight, 0x1A2633},
        {"sideways, or no normal", 0x80C0FF, {3.5, 1, 0, 1}, fromRight, 0x4D7399},
        {"from the top", 0x80C0FF, {3.5, 1, 0, 1}, fromTop, 0x80C0FF},
        {"black", 0x000000, {3.5, 0, 1, 0}, {EscapeColouring::Distance, 0.0}, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(vortexa::styledColour(c.colour, c.detail, c.style), c.expected);
    }
}

TEST(Palette, ColouringNamesReadBack) {
    for (EscapeColouring c : vortexa::EscapeColourings)
        EXPECT_EQ(vortexa::colouringNamed(vortexa::colouringName(c)), c);
    for (const char* name : {"", "Count", "distance ", "slope"})
        EXPECT_EQ(vortexa::colouringNamed(name), std::nullopt) << "'" << name << "'";
}

} // namespace
