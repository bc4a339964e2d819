// Render speed: the shipped renderers against the one-pixel-at-a-time
// algorithm on one thread, and against the bare vectorised step
// z := z^2 + c on every thread (the ceiling for the plane sets).
//
//   render_bench [--isa sse2|avx2|avx512] [--shifts A,B,...] [--only TEXT,...]
//                [size] [threads]
//       (default: the best instruction set, shifts 0,80,1056,2608, every
//       row, 1024 pixels and one thread per processor; --only keeps the rows
//       whose picture's name holds one of the texts, as "seahorse")
//
// Every Mandelbrot and Julia picture is timed with the cycle test and
// without it (setCycleDetection), with the kernels' frames moved down the
// stack by each shift in turn (setKernelStackShift): a figure that changes
// with the shift depends on where the kernels' arrays land, not on the
// code. Each column gives the median over the shifts and, in brackets, the
// lowest and highest.
//
// Iterations are the steps of z the one-by-one algorithm takes (blocks of
// eight count whole, the search inside the last block does not).

#include "Peak.h"

#include "Canvas.h"
#include "ParallelRender.h"
#include "RenderConstants.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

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

// ---- the one-by-one renderers ---------------------------------------------

// The steps escapeCount takes for a pixel with result n: the first block one
// by one, then whole blocks up to the one that ended the search.
long long planeSteps(int n, int limit) {
    constexpr long long B = vortexa::BlockSteps;
    if (n == vortexa::EscapeBlack)
        return limit <= B ? B : B * ((limit + B - 1) / B);
    return n <= B ? n : B * ((n + B - 1) / B);
}

long long scalarPlane(const vortexa::PlanePicture& p, core::Bitmap& bitmap) {
    long long steps = 0;
    const double stepX = vortexa::planeStepX(p.view, p.width);
    const double stepY = vortexa::planeStepY(p.view, p.height);
    double re = p.view.XFrom, im = p.view.YTo;
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            const int n = p.julia
                              ? vortexa::escapeCount(re, im, p.juliaRe, p.juliaIm, p.maxIterations)
                              : vortexa::escapeCount(0, 0, re, im, p.maxIterations);
            bitmap.setPixel(x, y, vortexa::escapeColour(n, p.maxIterations, p.base));
            steps += planeSteps(n, p.maxIterations);
            im = im - stepY;
        }
        re = re + stepX;
        im = p.view.YTo;
    }
    return steps;
}

void scalarNewton(const vortexa::NewtonPicture& p, core::Bitmap& bitmap) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            bitmap.setPixel(x, y,
                            vortexa::newtonColour((x - p.view.CentreX) / p.view.SizeConstant,
                                                  (p.view.CentreY - y) / p.view.SizeConstant,
                                                  p.maxIterations));
}

// The Newton steps of a picture (newtonColour does not tell them): the same
// step and root tests, only counted.
long long newtonSteps(const vortexa::NewtonPicture& p) {
    const double r = vortexa::NewtonRootIm;
    const double tolerance = vortexa::RootTolerance;
    long long steps = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            double a = (x - p.view.CentreX) / p.view.SizeConstant;
            double b = (p.view.CentreY - y) / p.view.SizeConstant;
            for (int i = 0; i < p.maxIterations; ++i) {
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
                if (std::sqrt((a - 1) * (a - 1) + b * b) < tolerance ||
                    std::sqrt((a + 0.5) * (a + 0.5) + (b - r) * (b - r)) < tolerance ||
                    std::sqrt((a + 0.5) * (a + 0.5) + (b + r) * (b + r)) < tolerance)
                    break;
            }
        }
    }
    return steps;
}

// ---- the ceiling ------------------------------------------------------------

// The ceiling on the instruction set the renderers use.
bench::PeakResult planePeak(std::int64_t steps) {
    switch (vortexa::activeInstructionSet()) {
    case vortexa::InstructionSet::Avx512:
        return bench::peakAvx512(steps);
    case vortexa::InstructionSet::Avx2:
        return bench::peakAvx2(steps);
    case vortexa::InstructionSet::Sse2:
        break;
    }
    return bench::peakSse2(steps);
}

// The bare step on every thread: `total` lane steps in all, as the seconds
// they took.
double peakTime(int threads, long long total) {
    const int lanes = planePeak(1).lanes;
    const std::int64_t steps = std::max<long long>(1, total / (std::int64_t(threads) * lanes));
    std::vector<std::thread> pool;
    std::vector<bench::PeakResult> results(threads);
    const auto start = Clock::now();
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] { results[i] = planePeak(steps); });
    for (std::thread& th : pool)
        th.join();
    const double t = seconds(Clock::now() - start);
    volatile double sink = 0; // keeps the checksums alive
    for (const auto& r : results)
        sink = sink + r.checksum;
    return t * double(total) / (double(steps) * threads * lanes);
}

// The shipped renderer with and without the cycle test, and the ceiling on
// the same work, taken in turns so that all see the machine at the same
// speed; the best of each.
struct Timed {
    double shipped = 1e300, noCycles = 1e300, ceiling = 1e300;
};
std::vector<int> stackShifts{0, 80, 1056, 2608};
std::vector<std::string> onlyRows; // empty: every row

bool rowWanted(const std::string& name) {
    return onlyRows.empty() || std::any_of(onlyRows.begin(), onlyRows.end(), [&](const auto& t) {
               return name.find(t) != std::string::npos;
           });
}
Timed timeInTurns(const std::function<void()>& run, bool withoutCycles, int threads,
                  long long steps) {
    Timed best;
    double total = 0;
    auto time = [&](double& slot, const std::function<void()>& f) {
        const auto start = Clock::now();
        f();
        const double t = seconds(Clock::now() - start);
        slot = std::min(slot, t);
        total += t;
    };
    for (int i = 0; i < 20 && (i < 3 || total < 0.6); ++i) {
        time(best.shipped, run);
        if (withoutCycles) {
            vortexa::setCycleDetection(false);
            time(best.noCycles, run);
            vortexa::setCycleDetection(true);
        }
        const double c = peakTime(threads, steps);
        best.ceiling = std::min(best.ceiling, c);
        total += c;
    }
    return best;
}

// The same at every stack shift.
std::vector<Timed> timeAtShifts(const std::function<void()>& run, bool withoutCycles, int threads,
                                long long steps) {
    std::vector<Timed> times;
    for (int shift : stackShifts) {
        vortexa::setKernelStackShift(shift);
        times.push_back(timeInTurns(run, withoutCycles, threads, steps));
    }
    vortexa::setKernelStackShift(0);
    return times;
}

// "median [lowest-highest]" of the values, each printed as `format` does.
std::string spread(std::vector<double> values, const char* format) {
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    auto shown = [format](double value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    std::string text = shown(median);
    if (n > 1)
        text += " [" + shown(values.front()) + "-" + shown(values.back()) + "]";
    return text;
}

struct Plane {
    const char* name;
    vortexa::PlaneView view;
    bool julia;
    double juliaRe, juliaIm;
    // Most pixels take many steps: measured as a share of the ceiling.
    // Elsewhere the cost per pixel, in bare steps, says more.
    bool stepDense;
};

// Shipped and one-by-one iterations per second and the speed-up; against
// the ceiling a share (shipped as fast as the bare step on the same steps is
// 100 %) or the cost of a pixel in bare steps; the same share without the
// cycle test and what the test gains (above 1: faster with it). The
// shipped figures are the median over the stack shifts.
void printHeader() {
    std::printf("%-26s %6s %9s %9s %8s %22s %22s %18s\n", "picture", "M", "shipped", "one-by-1",
                "speed-up", "vs ceiling", "no cycles", "cycles gain");
    std::printf("%-26s %6s %9s %9s %8s %22s %22s %18s\n", "", "", "it/s", "it/s", "", "", "", "");
}

void printRow(const char* name, int limit, long long steps, long long pixels, bool stepDense,
              double tScalar, const std::vector<Timed>& times, bool same) {
    std::vector<double> shipped, shippedShare, noCyclesShare, gain;
    const bool ceiling = times.front().ceiling < 1e300;
    const bool noCycles = times.front().noCycles < 1e300;
    // A share of the ceiling, or bare steps per pixel.
    auto vsCeiling = [&](const Timed& t, double tRun) {
        return stepDense ? 100 * t.ceiling / tRun
                         : tRun / t.ceiling * double(steps) / double(pixels);
    };
    for (const Timed& t : times) {
        shipped.push_back(t.shipped);
        if (ceiling)
            shippedShare.push_back(vsCeiling(t, t.shipped));
        if (ceiling && noCycles)
            noCyclesShare.push_back(vsCeiling(t, t.noCycles));
        if (noCycles)
            gain.push_back(t.noCycles / t.shipped);
    }
    std::sort(shipped.begin(), shipped.end());
    const double tShipped = shipped[shipped.size() / 2];
    const char* share = stepDense ? "%.0f%%" : "%.1f";
    std::printf("%-26s %6d %9.3g %9.3g %7.1fx %22s %22s %18s%s%s\n", name, limit, steps / tShipped,
                steps / tScalar, tScalar / tShipped, spread(shippedShare, share).c_str(),
                spread(noCyclesShare, share).c_str(), spread(gain, "%.2fx").c_str(),
                stepDense || !ceiling ? "" : " st/px", same ? "" : "  PIXELS DIFFER");
}

} // namespace

// "1,2,3" as numbers; empty when the text is not such a list.
std::vector<int> numberList(const std::string& text) {
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            return {};
        numbers.push_back(std::atoi(part.c_str()));
        at = comma + 1;
    }
    return numbers;
}

int main(int argc, char** argv) {
    std::vector<std::string> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--isa" || arg == "--shifts" || arg == "--only") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--only") {
                for (std::size_t at = 0; at <= value.size();) {
                    const std::size_t comma = std::min(value.find(',', at), value.size());
                    onlyRows.push_back(value.substr(at, comma - at));
                    at = comma + 1;
                }
                continue;
            }
            if (arg == "--shifts") {
                stackShifts = numberList(value);
                if (stackShifts.empty()) {
                    std::fprintf(stderr, "render_bench: bad shifts '%s'\n", value.c_str());
                    return 2;
                }
                continue;
            }
            bool known = false;
            // Named as instructionSetName names them, in any case and without the dash.
            auto plain = [](std::string name) {
                std::erase(name, '-');
                for (char& c : name)
                    c = char(std::tolower(static_cast<unsigned char>(c)));
                return name;
            };
            for (vortexa::InstructionSet set : vortexa::supportedInstructionSets())
                if (plain(value) == plain(vortexa::instructionSetName(set))) {
                    vortexa::forceInstructionSet(set);
                    known = true;
                }
            if (!known) {
                std::fprintf(stderr, "render_bench: no instruction set '%s' here\n", value.c_str());
                return 2;
            }
            continue;
        }
        numbers.push_back(arg);
    }
    const int size = numbers.size() > 0 ? std::atoi(numbers[0].c_str()) : 1024;
    const int threads = numbers.size() > 1 ? std::atoi(numbers[1].c_str()) : 0;
    // The one-by-one renderer takes minutes on the larger pictures at high
    // limits: those are a quarter of the size across.
    const int deepSize = std::max(1, size / 4);
    vortexa::setRenderThreads(threads);
    const int used = vortexa::renderThreads();
    std::printf("%d x %d pixels (%d x %d from M = 5000 on), %d threads, %s kernels\n", size, size,
                deepSize, deepSize, used,
                vortexa::instructionSetName(vortexa::activeInstructionSet()));
    std::string shifts;
    for (int shift : stackShifts) {
        if (!shifts.empty())
            shifts += ',';
        shifts += std::to_string(shift);
    }
    std::printf("ceiling: the bare step z := z^2 + c on every thread, timed in turns with\n"
                "each picture on as many steps as the one-by-one renderer takes;\n"
                "st/px: what a pixel costs, in bare steps; median [lowest-highest] over\n"
                "the kernels' stack shifts %s bytes\n\n",
                shifts.c_str());
    printHeader();

    const vortexa::PlaneView start{-2.5, -2.4, 2.3, 2.4};
    const Plane startView{"Mandelbrot, start view", start, false, 0, 0, false};
    const Plane boundary{"Mandelbrot, -0.75+0.1i", {-0.8, 0.05, -0.7, 0.15}, false, 0, 0, true};
    const Plane planes[] = {
        startView,
        boundary,
        {"Mandelbrot, seahorse", {-0.7451, 0.1303, -0.7421, 0.1333}, false, 0, 0, true},
        {"Julia, c = -0.76i", start, true, 0, -0.76, false},
        // A Julia set with an inside, where the steps outweigh the pixels.
        {"Julia, c = -0.123+0.745i", {-1.5, -1.5, 1.5, 1.5}, true, -0.123, 0.745, true},
    };
    auto plane = [&](const Plane& v, int limit, int side, bool stepDense) {
        if (!rowWanted(v.name))
            return;
        core::Bitmap shipped(side, side), scalar(side, side);
        const vortexa::PlanePicture p{
            v.view,    side,      side,  v.julia,
            v.juliaRe, v.juliaIm, limit, v.julia ? vortexa::JuliaBase : vortexa::MandelbrotBase};
        const auto begin = Clock::now();
        const long long steps = scalarPlane(p, scalar);
        const double tScalar = seconds(Clock::now() - begin);
        const std::vector<Timed> t = timeAtShifts(
            [&] {
                vortexa::paintPlaneRows(p, 0, side, {shipped.data(), side, 0}, {});
            },
            limit > 8 * vortexa::BlockSteps, used, steps);
        printRow(v.name, limit, steps, (long long)side * side, stepDense, tScalar, t,
                 shipped == scalar);
    };
    auto newton = [&](int limit) {
        if (!rowWanted("Newton, start view"))
            return;
        core::Bitmap shipped(size, size), scalar(size, size);
        // The start view's centre and size constant, scaled to the picture.
        const double s = size / 384.0;
        const vortexa::NewtonPicture p{
            {size / 2.0, size / 2.0, 140.159999999916 * s}, size, size, limit};
        const auto begin = Clock::now();
        scalarNewton(p, scalar);
        const double tScalar = seconds(Clock::now() - begin);
        Timed t;
        t.shipped = bestTime([&] {
            vortexa::paintNewtonRows(p, 0, size, {shipped.data(), size, 0}, {});
        });
        const std::vector<Timed> times{t};
        printRow("Newton, start view", limit, newtonSteps(p), (long long)size * size, false,
                 tScalar, times, shipped == scalar);
    };
    for (int limit : {500, 30}) {
        for (const Plane& v : planes)
            plane(v, limit, size, v.stepDense && limit == 500);
        newton(limit);
    }
    for (int limit : {5000, 50000}) {
        plane(startView, limit, deepSize, true);
        plane(boundary, limit, deepSize, true);
    }
}
