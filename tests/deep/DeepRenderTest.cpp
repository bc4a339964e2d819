#include "DeepRender.h"
#include "MpfrRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace vortexa::deep;

namespace {

std::vector<std::uint32_t> engineCounts(const DeepView& view, int w, int h, PixelRect rect,
                                        int threads = 2, DeepStats* stats = nullptr) {
    const DeepScene scene(view, w, h);
    std::vector<std::uint32_t> out(std::size_t(rect.width) * std::size_t(rect.height), 7);
    EXPECT_TRUE(paintDeepCounts(
        scene, rect, out.data(), rect.width,
        [&] {
            DeepRun run;
            run.threads = threads;
            return run;
        }(),
        stats));
    return out;
}

void dump(const std::vector<std::uint32_t>& a, int w) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == DeepBlack)
            std::printf("   #");
        else
            std::printf("%4u", a[i] % 10000);
        if (int(i % std::size_t(w)) == w - 1)
            std::printf("\n");
    }
}

} // namespace

TEST(DeepDebug, Probe) {
    for (int p : {20, 40, 80}) {
        char guess[64];
        std::snprintf(guess, sizeof guess, "%.17g", -2 + 0.245 * std::pow(4.0, 3 - p));
        auto n = exact::findNucleus(guess, "0", p, 1200);
        std::printf("p %d re %.40s size %s\n", p, n.re.c_str(), n.size.c_str());
        DeepView v;
        v.re = n.re;
        v.im = "0";
        v.width = n.size;
        v.limit = 4000;
        const PixelRect r{0, 0, 24, 16};
        DeepStats st;
        auto e = engineCounts(v, 24, 16, r, 2, &st);
        auto m = exact::mpfrCounts(v, 24, 16, r);
        dump(e, 24);
        std::printf("--\n");
        dump(m, 24);
        std::printf("skipped %llu of %llu\n", (unsigned long long)st.skipped,
                    (unsigned long long)st.iterations);
    }
}
