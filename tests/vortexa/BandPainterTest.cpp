// One painter per picture, its setup done once: any band it paints, in any
// order and on the picture's own thread count, is the band the one-pixel
// algorithm paints, faults and progress lines included.

#include "BandPainter.h"

#include "FloatGuard.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using core::Bitmap;
using vortexa::FractalPicture;
using vortexa::SetKind;

constexpr core::Colour Unpainted = 0x5A5A5A;

struct Band {
    Bitmap pixels;
    std::vector<int> lines;
    std::optional<core::FloatError::Kind> fault;
};

template <class Paint> Band paintBand(const FractalPicture& p, int begin, int end, Paint paint) {
    Band band{Bitmap(p.width, end - begin, Unpainted), {}, {}};
    try {
        paint(vortexa::PixelSink{band.pixels.data(), p.width, begin},
              [&](int line) { band.lines.push_back(line); });
    } catch (const core::FloatError& e) {
        band.fault = e.kind();
    }
    return band;
}

// The band as the one-pixel algorithm paints it when the picture is those
// rows alone: the plane's points accumulated down every column of the whole
// picture, Newton's start values computed again for every row; the flags
// checked after each line (a column of the band, or a row).
Band reference(const FractalPicture& p, int begin, int end) {
    Band band{Bitmap(p.width, end - begin, Unpainted), {}, {}};
    core::clearFloatFlags();
    auto lineDone = [&](int line) {
        band.fault = core::floatFault(core::raisedFloatFlags());
        if (!band.fault)
            band.lines.push_back(line);
        return !band.fault;
    };
    if (p.set == SetKind::Newton) {
        for (int y = begin; y < end; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const double re = (x - p.newton.CentreX) / p.newton.SizeConstant;
                const double im = (p.newton.CentreY - y) / p.newton.SizeConstant;
                band.pixels.setPixel(x, y - begin, vortexa::newtonColour(re, im, p.maxIterations));
            }
            if (!lineDone(y))
                break;
        }
        return band;
    }
    const bool julia = p.set == SetKind::Julia;
    const core::Colour base = julia ? vortexa::JuliaBase : vortexa::MandelbrotBase;
    const double stepX = vortexa::planeStepX(p.plane, p.width);
    const double stepY = vortexa::planeStepY(p.plane, p.height);
    double re = p.plane.XFrom;
    for (int x = 0; x < p.width; ++x) {
        double im = p.plane.YTo;
        for (int y = 0; y < p.height; ++y) {
            if (y >= begin && y < end) {
                const int n =
                    julia ? vortexa::escapeCount(re, im, p.juliaRe, p.juliaIm, p.maxIterations)
                          : vortexa::escapeCount(0, 0, re, im, p.maxIterations);
                band.pixels.setPixel(x, y - begin, vortexa::escapeColour(n, p.maxIterations, base));
            }
            im = im - stepY;
        }
        re = re + stepX;
        if (!lineDone(x))
            break;
    }
    return band;
}

FractalPicture picture(SetKind set, int width, int height, int limit) {
    FractalPicture p;
    p.set = set;
    p.width = width;
    p.height = height;
    p.maxIterations = limit;
    p.plane = {-2.5, -1.6, 1.1, 1.6};
    p.juliaRe = -0.4;
    p.juliaIm = 0.6;
    p.newton = {width / 2.0, height / 2.0, 20};
    return p;
}

struct Case {
    std::string tag;
    FractalPicture picture;
    bool faults = false;
};

std::vector<Case> cases() {
    std::vector<Case> rows = {
        {"Mandelbrot", picture(SetKind::Mandelbrot, 83, 47, 60)},
        {"Julia", picture(SetKind::Julia, 64, 40, 200)},
        {"Newton", picture(SetKind::Newton, 71, 45, 50)},
    };
    // The step between columns overflows: the grid's fault, owed by the
    // first column of every band.
    rows.push_back({"plane grid fault", picture(SetKind::Mandelbrot, 30, 20, 30), true});
    rows.back().picture.plane = {-1.7e308, -1, 1.7e308, 1};
    // The columns' start values overflow (the pixels then raise only an
    // invalid operation): the columns' fault, owed by the first row of
    // every band.
    rows.push_back({"Newton start fault", picture(SetKind::Newton, 30, 20, 30), true});
    rows.back().picture.newton = {-1e300, 0, 1e-10};
    return rows;
}

TEST(BandPainter, BandsOfOnePainterEqualBandsPaintedAlone) {
    for (Case& c : cases()) {
        FractalPicture& p = c.picture;
        p.threads = 3; // the picture's own count, whatever the default
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(reference(p, 0, p.height).fault.has_value(), c.faults);
        const auto painter = vortexa::makePainter(p);
        EXPECT_EQ(painter->lines(), p.set == SetKind::Newton ? p.height : p.width);
        // Bottom up, as a BMP file takes them, then a band again.
        for (auto [begin, end] : {std::pair{p.height - 7, p.height},
                                  {5, p.height - 7},
                                  {0, 5},
                                  {p.height - 7, p.height},
                                  {0, p.height}}) {
            SCOPED_TRACE("rows " + std::to_string(begin) + " to " + std::to_string(end));
            const Band reused = paintBand(p, begin, end, [&](const auto& sink, const auto& done) {
                painter->paintRows(begin, end, sink, done);
            });
            const Band expected = reference(p, begin, end);
            EXPECT_EQ(reused.fault, expected.fault);
            EXPECT_EQ(reused.lines, expected.lines);
            if (!expected.fault) { // else the reference stopped half-way
                EXPECT_TRUE(reused.pixels == expected.pixels);
            }
        }
    }
}

} // namespace
