// The deep engine's speed at the six locations of a published deep-zoom
// benchmark (1024 x 1024, two threads by default), each against its
// published time, and a crop of each against the plain per-pixel MPFR
// renderer. Never run by the tests.
//
// Usage: deep_bench [--runs N] [--size N] [--threads N] [--only NAME]
//                   [--crop SIDE] [--no-mpfr] [--locations DIR] [--lanes N]
//                   [--colouring count|smooth|distance]
// The views are read from DIR/NAME.vtxd (default: bench/deep-locations, a
// copy of the shared benchmark files). --runs 0 leaves out the whole
// pictures; --crop sets the side of the plain renderer's centred crop
// (default 16, 2 for limits above 100,000: the plain renderer takes seconds
// per pixel there). --lanes N caps the pixels painted at a time in
// vector lanes (8, 4 or 0; the same counts), for comparison. --colouring
// smooth or distance paints each pixel's escape detail beside its count (the
// same work for both), for its cost next to count.
#include "DeepRender.h"
#include "DeepViewFile.h"
#include "MpfrRender.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vortexa::deep;

namespace {

struct Location {
    const char* name;
    double published; // seconds at 1024 x 1024, the suite's own figure
    long exactBits;   // for the plain renderer, when the view's own fall short
};

// The published times are in the suite's fast mode on at least four threads.
const Location Locations[] = {
    {"1e14", 7.56, 0},    {"1e50", 29.45, 0},  {"5e113", 10.62, 0},
    {"5e227", 268.21, 0}, {"4e533", 22.38, 0}, {"1e1086", 274.47, 4400},
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

DeepView readLocation(const std::string& dir, const std::string& name) {
    std::ifstream file(dir + "/" + name + ".vtxd", std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + dir + "/" + name + ".vtxd");
    std::stringstream bytes;
    bytes << file.rdbuf();
    return readDeepViewFile(bytes.str());
}

bool readCount(const char* text, int& out) {
    const char* end = text + std::char_traits<char>::length(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3, size = 1024, threads = 2, cropSide = 0, lanes = 8;
    bool mpfr = true;
    vortexa::EscapeColouring colouring = vortexa::EscapeColouring::Count;
    std::string only, dir = DEEP_LOCATIONS;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool value = i + 1 < argc;
        if (a == "--runs" && value && readCount(argv[i + 1], runs))
            ++i;
        else if (a == "--size" && value && readCount(argv[i + 1], size) && size > 0)
            ++i;
        else if (a == "--threads" && value && readCount(argv[i + 1], threads))
            ++i;
        else if (a == "--crop" && value && readCount(argv[i + 1], cropSide))
            ++i;
        else if (a == "--only" && value)
            only = argv[++i];
        else if (a == "--locations" && value)
            dir = argv[++i];
        else if (a == "--no-mpfr")
            mpfr = false;
        else if (a == "--lanes" && value && readCount(argv[i + 1], lanes))
            ++i;
        else if (a == "--colouring" && value && vortexa::colouringNamed(argv[i + 1]))
            colouring = *vortexa::colouringNamed(argv[++i]);
        else {
            std::fprintf(stderr, "usage: deep_bench [--runs N] [--size N] [--threads N] "
                                 "[--only NAME] [--crop SIDE] [--no-mpfr] [--locations DIR] "
                                 "[--lanes N] [--colouring count|smooth|distance]\n");
            return 2;
        }
    }
    std::printf("%d x %d, %d threads, %d runs (min / median / max), colouring %s; published: "
                "1024 x 1024, fast mode, 4+ threads\n",
                size, size, threads, runs, std::string(vortexa::colouringName(colouring)).c_str());
    // CPU seconds show the work apart from other processes sharing the cores.
    std::printf("%-6s %8s %8s %6s %9s %8s %22s %8s %9s %9s\n", "view", "ref [s]", "ref len",
                "B/step", "it/pixel", "skipped", "wall [s]", "CPU [s]", "published", "faster");
    DeepRun run;
    run.threads = threads;
    run.lanes = lanes;
    std::vector<std::uint32_t> counts(std::size_t(size) * std::size_t(size));
    std::vector<vortexa::EscapeDetail> details(
        colouring == vortexa::EscapeColouring::Count ? 0 : counts.size());
    try {
        for (const Location& l : Locations) {
            if ((!only.empty() && only != l.name) || runs < 1)
                continue;
            const DeepView view = readLocation(dir, l.name);
            std::vector<double> totals, refs, cpus;
            DeepStats stats;
            for (int r = 0; r < runs; ++r) {
                const auto start = std::chrono::steady_clock::now();
                const std::clock_t cpuStart = std::clock();
                const DeepScene scene(view, size, size);
                paintDeepCounts(scene, {0, 0, size, size}, counts.data(), size,
                                details.empty() ? nullptr : details.data(), size, run, &stats);
                totals.push_back(seconds(start));
                cpus.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
                refs.push_back(stats.referenceSeconds);
            }
            std::sort(totals.begin(), totals.end());
            std::sort(refs.begin(), refs.end());
            std::sort(cpus.begin(), cpus.end());
            char total[64];
            std::snprintf(total, sizeof total, "%.2f / %.2f / %.2f", totals.front(),
                          totals[totals.size() / 2], totals.back());
            const double pixels = double(size) * size;
            std::printf("%-6s %8.3f %8llu %6.1f %9.0f %7.1f%% %22s %8.2f %8.2fs %8.1fx\n", l.name,
                        refs[refs.size() / 2], (unsigned long long)stats.referenceLength,
                        double(stats.referenceBytes) / double(stats.referenceLength + 1),
                        double(stats.iterations) / pixels,
                        100.0 * double(stats.skipped) /
                            double(std::max<std::uint64_t>(1, stats.iterations)),
                        total, cpus[cpus.size() / 2], l.published,
                        l.published / totals[totals.size() / 2]);
        }
        if (mpfr) {
            // The plain renderer on a crop at the picture's centre against
            // the engine's counts there (differences are listed; the tests
            // hold them to exact arithmetic where it is stable).
            std::printf("\nplain MPFR renderer on a centred crop, %d threads\n", threads);
            for (const Location& l : Locations) {
                if (!only.empty() && only != l.name)
                    continue;
                const DeepView view = readLocation(dir, l.name);
                const int side = cropSide > 0 ? cropSide : view.limit > 100000 ? 2 : 16;
                const PixelRect crop{size / 2 - side / 2, size / 2 - side / 2, side, side};
                const auto start = std::chrono::steady_clock::now();
                const auto exactCounts =
                    exact::mpfrCounts(view, size, size, crop, threads, l.exactBits);
                const double plain = seconds(start) / (side * side);
                const DeepScene scene(view, size, size);
                std::vector<std::uint32_t> mine(std::size_t(side * side));
                paintDeepCounts(scene, crop, mine.data(), side, run);
                std::size_t same = 0;
                for (std::size_t i = 0; i < mine.size(); ++i) {
                    same += mine[i] == exactCounts[i];
                    if (mine[i] != exactCounts[i])
                        std::printf("  differs at %zu,%zu: engine %u, exact %u\n",
                                    i % std::size_t(side), i / std::size_t(side), mine[i],
                                    exactCounts[i]);
                }
                std::printf("%-6s %2d x %-2d  plain %10.1f ms/pixel  %zu of %zu counts equal\n",
                            l.name, side, side, plain * 1e3, same, mine.size());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deep_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
