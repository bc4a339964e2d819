// The deep engine's speed at the published benchmark locations (1024 x 1024,
// two threads by default), and against the plain per-pixel MPFR renderer on a
// crop. Never run by the tests.
//
// Usage: deep_bench [--runs N] [--size N] [--threads N] [--only NAME]
//                   [--crop SIDE] [--no-mpfr]
// --runs 0 leaves out the whole pictures; --crop sets the side of the plain
// renderer's crop (default 32, 4 for limits above 10,000).
#include "DeepRender.h"
#include "MpfrRender.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

using namespace vortexa::deep;

namespace {

struct Location {
    const char* name;
    const char* re;
    const char* im;
    const char* width;
    std::uint32_t limit;
    double published; // seconds, the suite's own figure
};

const Location Locations[] = {
    {"1e14", "-1.759817130804847813610825010561798238243999999999999999999800",
     "-0.012593310799749865383746631843264858450340000000000000000000", "4e-14", 4036, 7.56},
    {"1e50",
     "-0.04947002906310409375169222672735363011874571248822487931810494023264219477268690342799"
     "15499747594190000000000000000000",
     "-0.67478757584467536401139205313059765633477070682240348069799979479099834548451115142084"
     "99540310299999999999999999880",
     "4e-50", 263010, 29.45},
    {"4e533",
     "-1.769108330407477280892306243557778483560063911862340065077878834041892971598590808442346"
     "019908868202043757985397117440428151862078674609536134158424327579445927678293493358112333"
     "445291014142565932118624495970123204844421824353001868066369287727901987459220461426842090"
     "582178606291866663503534261191565880688006634728233063960400259650628721114525674474617782"
     "491596124839618269380451206162229194255407244353147355253412558206636728680544948343043687"
     "334876817161811548434128474621486997968757044320805797353787079320992599433404969124074043"
     "89999999999999999999998",
     "-0.009020688057072617600360935984947620112305584674123866889727919817129110000273070325734"
     "652748577260411641977284267953435586679185748062521452185618401720512375928279282840017325"
     "461435395900347333831678867372709608373937732035861376732233573306124188011779554347246727"
     "032292516900609906698962747844988602428404977018518490333180457529450252363392753154488987"
     "278181741626980443558895836087364851272299469096298326327508396224591600469344439018862266"
     "215051078424481599350178419410453543640423233428241935033928198320388056103242790716487136"
     "79999999999999999999998",
     "1e-533", 120000, 22.38},
};

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

DeepView viewOf(const Location& l) {
    DeepView v;
    v.re = l.re;
    v.im = l.im;
    v.width = l.width;
    v.limit = l.limit;
    return v;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3, size = 1024, threads = 2, cropSide = 0;
    bool mpfr = true;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--crop" && i + 1 < argc)
            cropSide = std::atoi(argv[++i]);
        else if (a == "--no-mpfr")
            mpfr = false;
        else {
            std::fprintf(stderr, "usage: deep_bench [--runs N] [--size N] [--threads N] "
                                 "[--only NAME] [--crop SIDE] [--no-mpfr]\n");
            return 2;
        }
    }
    std::printf("%d x %d, %d threads, %d runs (min / median / max)\n", size, size, threads, runs);
    // CPU seconds show the work apart from other processes sharing the cores.
    std::printf("%-6s %8s %8s %6s %9s %8s %22s %8s %8s %9s\n", "view", "ref [s]", "ref len",
                "B/step", "it/pixel", "skipped", "wall [s]", "CPU [s]", "ns/pixel", "published");
    DeepRun run;
    run.threads = threads;
    std::vector<std::uint32_t> counts(std::size_t(size) * std::size_t(size));
    for (const Location& l : Locations) {
        if ((!only.empty() && only != l.name) || runs < 1)
            continue;
        std::vector<double> totals, refs, cpus;
        DeepStats stats;
        for (int r = 0; r < runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const std::clock_t cpuStart = std::clock();
            const DeepScene scene(viewOf(l), size, size);
            paintDeepCounts(scene, {0, 0, size, size}, counts.data(), size, run, &stats);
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
        std::printf(
            "%-6s %8.3f %8llu %6.1f %9.0f %7.1f%% %22s %8.2f %8.0f %8.2fs\n", l.name,
            refs[refs.size() / 2], (unsigned long long)stats.referenceLength,
            double(stats.referenceBytes) / double(stats.referenceLength + 1),
            double(stats.iterations) / pixels,
            100.0 * double(stats.skipped) / double(std::max<std::uint64_t>(1, stats.iterations)),
            total, cpus[cpus.size() / 2], 1e9 * totals[totals.size() / 2] / pixels, l.published);
    }
    if (mpfr) {
        // The plain renderer on a crop at the picture's centre, against the
        // engine's time per pixel over the whole picture (orbit included) and
        // the engine's counts on the same crop.
        std::printf("\nplain MPFR renderer on a centred crop, %d threads\n", threads);
        for (const Location& l : Locations) {
            if (!only.empty() && only != l.name)
                continue;
            const int side = cropSide > 0 ? cropSide : l.limit > 10000 ? 4 : 32;
            const PixelRect crop{size / 2 - side / 2, size / 2 - side / 2, side, side};
            auto start = std::chrono::steady_clock::now();
            const auto exactCounts = exact::mpfrCounts(viewOf(l), size, size, crop, threads);
            const double plain = seconds(start) / (side * side);
            start = std::chrono::steady_clock::now();
            const DeepScene scene(viewOf(l), size, size);
            paintDeepCounts(scene, {0, 0, size, size}, counts.data(), size, run);
            const double engine = seconds(start) / (double(size) * size);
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
            std::printf("%-6s %2d x %-2d  plain %10.1f us/pixel  engine %8.2f us/pixel  %8.0fx  "
                        "%zu of %zu counts equal\n",
                        l.name, side, side, plain * 1e6, engine * 1e6, plain / engine, same,
                        mine.size());
        }
    }
    return 0;
}
