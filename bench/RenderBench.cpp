// Render speed: the shipped renderers against the one-pixel-at-a-time
// algorithm on one thread, and against the bare vectorised step
// z := z^2 + c on every thread (the ceiling for the plane sets).
//
//   render_bench [size] [threads]     (default 1024 and one per processor)
//
// Iterations are the steps of z the one-by-one algorithm takes (blocks of
// eight count whole, the search inside the last block does not).

#include "vortexa/ParallelRender.h"

#include "core/Canvas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The best of a few runs, at least `minimum` seconds in all.
double bestTime(const std::function<void()>& run, double minimum = 0.3) {
    double best = 1e300, total = 0;
    for (int i = 0; i < 10 && (i < 2 || total < minimum); ++i) {
        const auto start = Clock::now();
        run();
        const double t = seconds(Clock::now() - start);
        best = std::min(best, t);
        total += t;
    }
    return best;
}

// ---- the one-by-one algorithm, counting its steps --------------------------

bool escaped(double a, double b) { return a * a + b * b > 4; }

void step(double& a, double& b, double cr, double ci) {
    const double re = a * a - b * b + cr;
    const double im = 2 * a * b + ci;
    a = re;
    b = im;
}

int escapeCount(double a, double b, double cr, double ci, int limit, long long& steps) {
    int n = 0;
    while (n < 8 && !escaped(a, b)) {
        step(a, b, cr, ci);
        ++n;
    }
    steps += n;
    if (n < 8 || escaped(a, b))
        return n;
    double keptRe = 0, keptIm = 0;
    while (n < limit && !escaped(a, b)) {
        step(a, b, cr, ci);
        keptRe = a;
        keptIm = b;
        for (int i = 0; i < 7; ++i)
            step(a, b, cr, ci);
        n += 8;
        steps += 8;
    }
    if (n >= limit)
        return -1;
    n -= 7;
    a = keptRe;
    b = keptIm;
    while (!escaped(a, b)) {
        step(a, b, cr, ci);
        ++n;
    }
    return n;
}

long long scalarPlane(const vortexa::PlanePicture& p, core::Bitmap& bitmap) {
    long long steps = 0;
    const double stepX = (p.xTo - p.xFrom) / p.width;
    const double stepY = (p.yTo - p.yFrom) / p.height;
    double re = p.xFrom, im = p.yTo;
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            const int n = p.julia ? escapeCount(re, im, p.juliaRe, p.juliaIm, p.maxIterations, steps)
                                  : escapeCount(0, 0, re, im, p.maxIterations, steps);
            const int value = int(p.base) - (255 / p.maxIterations) * n;
            bitmap.setPixel(x, y, n < 0 ? 0 : core::Colour(value) & 0xFFFFFF);
            im = im - stepY;
        }
        re = re + stepX;
        im = p.yTo;
    }
    return steps;
}

core::Colour newtonColour(double a, double b, int limit, long long& steps) {
    const double r = std::sqrt(3.0) * 0.5;
    int root = 0, n = 1;
    for (int i = 0; i < limit; ++i) {
        ++steps;
        if (!(a == 0 && b == 0)) {
            const double pr = (a * a * a - 3 * a * b * b) * 2 + 1;
            const double pi = (3 * b * a * a - b * b * b) * 2;
            const double dr = (a * a - b * b) * 3;
            const double di = 6 * a * b;
            const double re = (pr * dr + di * pi) / (dr * dr + di * di);
            const double im = (pi * dr - pr * di) / (dr * dr + di * di);
            a = re;
            b = im;
        }
        if (std::sqrt((a - 1) * (a - 1) + b * b) < 1e-10)
            root = 1;
        else if (std::sqrt((a + 0.5) * (a + 0.5) + (b - r) * (b - r)) < 1e-10)
            root = 2;
        else if (std::sqrt((a + 0.5) * (a + 0.5) + (b + r) * (b + r)) < 1e-10)
            root = 3;
        if (root)
            break;
        ++n;
    }
    if (!root)
        return 0;
    return core::Colour(std::min(256 - n * 256 / limit, 255)) << (8 * (root - 1));
}

long long scalarNewton(const vortexa::NewtonPicture& p, core::Bitmap& bitmap) {
    long long steps = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            bitmap.setPixel(x, y,
                            newtonColour((x - p.centreX) / p.sizeConstant,
                                         (p.centreY - y) / p.sizeConstant, p.maxIterations,
                                         steps));
    return steps;
}

// ---- the ceiling ------------------------------------------------------------

double peakRate(int threads) {
    const std::int64_t steps = 4'000'000;
    std::vector<std::thread> pool;
    std::vector<vortexa::PeakResult> results(threads);
    const double t = bestTime(
        [&] {
            for (int i = 0; i < threads; ++i)
                pool.emplace_back([&, i] { results[i] = vortexa::planePeak(steps); });
            for (std::thread& th : pool)
                th.join();
            pool.clear();
        },
        0.2);
    double lanes = 0;
    for (const auto& r : results)
        lanes += r.lanes + (r.checksum == 12345.678 ? 1 : 0); // keeps the checksum alive
    return lanes * double(steps) / t;
}

} // namespace

int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 1024;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 0;
    vortexa::setRenderThreads(threads);
    const int used = vortexa::renderThreads();
    std::printf("%d x %d pixels, %d threads, %s kernels\n", size, size, used,
                vortexa::instructionSetName(vortexa::activeInstructionSet()));
    const double peak = peakRate(used);
    std::printf("ceiling (bare step on every thread): %.3g iterations/s\n\n", peak);
    std::printf("%-26s %4s %14s %14s %9s %8s\n", "picture", "M", "shipped it/s", "one-by-one it/s",
                "speed-up", "ceiling");

    struct Plane {
        const char* name;
        double xFrom, xTo, yFrom, yTo;
        bool julia;
        double juliaRe, juliaIm;
        core::Colour base;
    };
    const Plane planes[] = {
        {"Mandelbrot, start view", -2.5, 2.3, -2.4, 2.4, false, 0, 0, 0xF020FF},
        {"Mandelbrot, boundary", -0.7451, -0.7421, 0.1303, 0.1333, false, 0, 0, 0xF020FF},
        {"Julia, c = -0.76i", -2.5, 2.3, -2.4, 2.4, true, 0, -0.76, 0xFF20FF},
    };
    core::Bitmap shipped(size, size), scalar(size, size);
    for (int limit : {500, 30}) {
        for (const Plane& v : planes) {
            const vortexa::PlanePicture p{v.xFrom, v.xTo,    v.yFrom,   v.yTo,   size, size,
                                          v.julia, v.juliaRe, v.juliaIm, limit,   v.base};
            const auto start = Clock::now();
            const long long steps = scalarPlane(p, scalar);
            const double tScalar = seconds(Clock::now() - start);
            const double tShipped = bestTime([&] {
                vortexa::paintPlaneRows(p, 0, size, {shipped.data(), size, 0}, {});
            });
            std::printf("%-26s %4d %14.3g %14.3g %8.1fx %7.0f%%%s\n", v.name, limit,
                        steps / tShipped, steps / tScalar, tScalar / tShipped,
                        100 * steps / tShipped / peak, shipped == scalar ? "" : "  PIXELS DIFFER");
        }
        const double s = size / 384.0;
        const vortexa::NewtonPicture p{size / 2.0, size / 2.0, 140.159999999916 * s, size, size,
                                       limit};
        const auto start = Clock::now();
        const long long steps = scalarNewton(p, scalar);
        const double tScalar = seconds(Clock::now() - start);
        const double tShipped =
            bestTime([&] { vortexa::paintNewtonRows(p, 0, size, {shipped.data(), size, 0}, {}); });
        std::printf("%-26s %4d %14.3g %14.3g %8.1fx %8s%s\n", "Newton, start view", limit,
                    steps / tShipped, steps / tScalar, tScalar / tShipped, "-",
                    shipped == scalar ? "" : "  PIXELS DIFFER");
    }
}
