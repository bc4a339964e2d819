// Colours of deep counts: classic as the shallow renderer paints, smooth
// palettes that keep their detail at deep limits.
#include "DeepColour.h"
#include "DeepRender.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

using namespace vortexa::deep;

TEST(DeepColour, ClassicIsTheShallowRenderersColour) {
    for (std::uint32_t limit : {1u, 7u, 30u, 255u, 256u, 500u, 120000u})
        for (std::uint32_t count : {0u, 1u, 5u, 8u, 29u, 255u}) {
            EXPECT_EQ(classicColour(count, limit, vortexa::SetKind::Mandelbrot),
                      vortexa::escapeColour(int(count), int(limit), vortexa::MandelbrotBase))
                << count << " of " << limit;
            EXPECT_EQ(classicColour(count, limit, vortexa::SetKind::Julia),
                      vortexa::escapeColour(int(count), int(limit), vortexa::JuliaBase));
        }
    EXPECT_EQ(classicColour(DeepBlack, 500, vortexa::SetKind::Mandelbrot), 0u);
}

TEST(DeepColour, AutomaticCycleShowsDetailAtDeepCounts) {
    // Counts of a deep picture: 10^5 and more, spread over a few thousand.
    std::vector<std::uint32_t> counts;
    for (std::uint32_t i = 0; i < 4000; ++i)
        counts.push_back(100000 + i * 3);
    counts.push_back(DeepBlack);
    const double cycle = autoCycleLength(vortexa::Palette::Fire, counts);
    EXPECT_NEAR(cycle, 0.9 * 12000 / AutoCycles, 100);
    // With the automatic cycle neighbouring counts differ by a shade and the
    // picture's range still spans many colours; with the palette's own cycle
    // of a few dozen steps, neighbours (3 steps apart) jump across it.
    auto largestStep = [&](double c) {
        int largest = 0;
        for (std::size_t i = 1; i + 1 < counts.size(); ++i) {
            const core::Colour a = cycledColour(vortexa::Palette::Fire, counts[i - 1], c, 100000);
            const core::Colour b = cycledColour(vortexa::Palette::Fire, counts[i], c, 100000);
            for (int shift : {0, 8, 16})
                largest =
                    std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
        }
        return largest;
    };
    EXPECT_LE(largestStep(cycle), 8);
    EXPECT_GE(largestStep(vortexa::paletteCycle(vortexa::Palette::Fire)), 60);
    std::set<core::Colour> colours;
    for (std::uint32_t c : counts)
        colours.insert(cycledColour(vortexa::Palette::Fire, c, cycle, 100000));
    EXPECT_GT(colours.size(), 200u);
    EXPECT_EQ(cycledColour(vortexa::Palette::Ocean, DeepBlack, cycle), 0u);
    // A shallow picture keeps the palette's own cycle.
    const std::vector<std::uint32_t> shallow = {1, 5, 9, 20, 30};
    EXPECT_EQ(autoCycleLength(vortexa::Palette::Rainbow, shallow),
              vortexa::paletteCycle(vortexa::Palette::Rainbow));
    EXPECT_EQ(cycledColour(vortexa::Palette::Rainbow, 17,
                           vortexa::paletteCycle(vortexa::Palette::Rainbow)),
              vortexa::paletteColour(vortexa::Palette::Rainbow, 17));
}
